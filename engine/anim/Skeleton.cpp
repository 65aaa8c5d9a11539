/*
 * Maps humanoid roles to transforms, using the role's enum value as the index into the bone, rest
 * pose and name arrays alike. Mapping by name goes through SetBone, so each bone found also has
 * its rest pose recorded at that moment. CaptureRestPose repeats the recording later for the bones
 * still mapped.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Must follow the order of HumanBodyBones, since names are looked up by enum value.
constexpr std::array<std::string_view, kHumanBoneCount> kBoneNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// Tests a transform before its children and finishes one child's subtree before the next, so the
// first of several equal names wins.
Transform* FindByName(Transform* t, std::string_view name) {
    if (!t) return nullptr;
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i) {
        if (Transform* found = FindByName(t->GetChild(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

std::string_view Skeleton::BoneName(HumanBodyBones bone) {
    // The unsigned index makes one upper-bound test enough: a negative value would wrap to a huge
    // one.
    size_t i = Index(bone);
    return i < kBoneNames.size() ? kBoneNames[i] : std::string_view("LastBone");
}

Transform* Skeleton::GetBone(HumanBodyBones bone) const {
    size_t i = Index(bone);
    return i < bones.size() ? bones[i].get() : nullptr;
}

void Skeleton::SetBone(HumanBodyBones bone, Transform* transform) {
    size_t i = Index(bone);
    if (i >= bones.size()) return;
    // A null transform unmaps the role but leaves its recorded rest pose as it was.
    bones[i] = transform;
    if (transform) {
        restRotations[i] = transform->localRotation();
        restPositions[i] = transform->localPosition();
    }
}

bool Skeleton::MapBonesByName(Transform* root) {
    bool all = true;
    for (int b = 0; b < kHumanBoneCount; ++b) {
        Transform* found = FindByName(root, kBoneNames[static_cast<size_t>(b)]);
        if (found) {
            SetBone(static_cast<HumanBodyBones>(b), found);
        } else {
            all = false;
        }
    }
    return all;
}

bool Skeleton::isHuman() const {
    for (const auto& bone : bones) {
        if (!bone) return false;
    }
    return true;
}

void Skeleton::CaptureRestPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (Transform* t = bones[i].get()) {
            restRotations[i] = t->localRotation();
            restPositions[i] = t->localPosition();
        }
    }
}

}  // namespace engine
