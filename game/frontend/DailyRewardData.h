#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The seven days of the daily reward as the scene lays them out, in day order: the icon shown once
// a day is claimed, and the button that claims it.
struct DailyRewardData {
    std::vector<engine::Ref<engine::GameObject>> receivedIcons;
    std::vector<engine::Ref<engine::Button>> claimButtons;
};
