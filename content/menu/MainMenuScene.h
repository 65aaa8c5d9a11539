#pragma once

#include "engine/core/Scene.h"

namespace content {

// "MainMenu": the main view with the profile, coins and the menu's buttons, the settings, exit,
// profile and daily-reward pop-ups, the flow of the medium-rectangle screen and the side
// selection to the loading panel and the match, and the first-launch profile wizard.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace content
