#pragma once

#include "engine/core/Scene.h"

namespace content {

// The match: the canvas with its screens and the match driver, the lobby and decision figures,
// the player's two characters, the AI hunter, the AI hiders, the waiting room and the effects.
void BuildGamePlayScene(engine::Scene& scene);

}  // namespace content
