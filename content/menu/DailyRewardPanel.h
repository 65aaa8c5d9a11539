#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace content {

// The daily reward inside the menu's "DailyReward" pop-up (`panel`, its window `window`): the
// days "Day 1" to "Day 7" with their received icons, the countdown, the already-claimed note and
// the claim popup with "Claim Button" and "Claim 2x Button"; and the countdown on the menu's
// "Daily Reward Button", whose label pulses only while a reward is ready.
void BuildDailyRewardPanel(engine::GameObject* panel, engine::Transform* window, engine::Button* menuButton);

}  // namespace content
