#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

// The main menu's medium-rectangle screen "First M-Rec Screen" under `canvas`: a backdrop, the
// "Middle" group with the cycling picture "Target" and the "Next button", and its DelayMRec with
// three sprites to cycle. Made inactive: the menu's flow opens it.
engine::GameObject* BuildFirstMRecScreen(engine::Transform* canvas);

}  // namespace content
