#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace content {

struct HumanoidOptions {
    // A "Gun" object under the right hand, its barrel along the hand's +Z.
    bool gun = false;
    // The frozen ragdoll of AddHumanoidRagdoll on the bones.
    bool ragdoll = true;
};

// Object names of the humanoid that other code looks up.
inline constexpr const char* kHumanoidModelName = "Model";
inline constexpr const char* kHumanoidBodyName = "Body";
inline constexpr const char* kHumanoidGunName = "Gun";

// A character about 1.8 m tall standing at its object's origin and facing +Z:
//   <name>                the root: an Animator playing HumanoidController() and the Skeleton
//   └ "Model"             its first child, never animated (what a sit pose lowers)
//     ├ "Body"            a SkinnedMeshRenderer of HumanoidBodyMesh(): the body material in
//     │                   the colour, the visor material in slot 1
//     └ "Hips"            the skeleton: "Spine", "Chest", "Neck", "Head", "LeftUpperArm", ...
//                         (the humanoid bone names), with the gun under "RightHand" if asked
//                         and the frozen ragdoll's bodies, colliders and joints on the bones
// The animator runs the IK pass on its base layer and animates every frame wherever it is.
engine::GameObject* MakeHumanoid(const std::string& name, engine::Transform* parent, engine::Color colour,
                                 const HumanoidOptions& options = {});

}  // namespace content
