#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content {

// The characters' animator controller ("Humanoid"), shared by every humanoid. Parameters: floats
// "Speed" (0 standing still, about 0.53 walking, 1 running; the crouch and crawl blends use the
// same 0..1) and "VerticalSpeed"; bools "IsGrounded" (true by default), "IsCrouching",
// "IsCrawling", "IsSitting" and "IsClimbing"; triggers "Jump" and "Land". One layer, "Base
// Layer", with the IK pass on: "Locomotion_Stand" (the default: idle, walk and run blended by
// "Speed"), "Locomotion_Crouch", "Locomotion_Crawl", "Jump" and "Land" (tagged likewise),
// "Climb", "Sit" and the pose state "Take 001", which only Play enters and which holds its
// frame until another Play.
std::shared_ptr<engine::AnimatorController> HumanoidController();

}  // namespace content
