#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// The bones of a humanoid that clips, the IK pass and game code address by role.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// A character's bones: a transform hierarchy (hips at its top) and the map from humanoid roles
// to its transforms. It sits on the animated object next to the Animator. The rest pose (each
// bone's local rotation and the hips' local position when the map was made) is what the
// animator falls back to for a bone that none of its clips keys.
class Skeleton final : public Component {
public:
    PLEXO_COMPONENT(Skeleton, 0)
    PLEXO_SINGLE_INSTANCE()

    // The bone's name as the humanoid map spells it ("Hips", "LeftUpperArm", ...).
    static std::string_view BoneName(HumanBodyBones bone);

    // Null for a bone that is not mapped (or was destroyed).
    Transform* GetBone(HumanBodyBones bone) const;
    // Maps a role to a transform and records that bone's current local pose as its rest pose.
    void SetBone(HumanBodyBones bone, Transform* transform);
    // Maps every role to the first transform below `root` (itself included, depth first) whose
    // name equals the role's name; returns whether every role was found. Roles not found are
    // left unmapped.
    bool MapBonesByName(Transform* root);
    // True when every role is mapped.
    bool isHuman() const;

    // Records the current local pose of every mapped bone as the rest pose.
    void CaptureRestPose();
    Quaternion restLocalRotation(HumanBodyBones bone) const { return restRotations[Index(bone)]; }
    Vector3 restLocalPosition(HumanBodyBones bone) const { return restPositions[Index(bone)]; }

private:
    static size_t Index(HumanBodyBones bone) { return static_cast<size_t>(bone); }

    std::array<Ref<Transform>, kHumanBoneCount> bones;
    std::array<Quaternion, kHumanBoneCount> restRotations{};
    std::array<Vector3, kHumanBoneCount> restPositions{};
};

}  // namespace engine
