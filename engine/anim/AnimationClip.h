#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct RotationKey {
    float time = 0.0f;  // seconds
    Quaternion value;
};

struct PositionKey {
    float time = 0.0f;  // seconds
    Vector3 value;
};

// A named piece of humanoid animation, shared by the states that play it: keyframes of the
// bones' local rotations and of the root's (the hips') local position, with its frame rate and
// length. Sampling between two keys interpolates (spherically for rotations, linearly for the
// position); before the first key and after the last the nearest key holds. A bone without keys
// is not animated by the clip.
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float frameRate, float length)
        : name(std::move(name)), frameRate(frameRate), length(length) {}

    std::string name;
    float frameRate = 30.0f;  // frames a second
    float length = 0.0f;      // seconds; adding a key later than it extends it

    // The time in seconds of a frame number, clamped to the clip (a frame rate below 1 counts as 1).
    float TimeOfFrame(float frame) const;

    // Adds or replaces (same time) a key, keeping keys in time order.
    void AddRotationKey(HumanBodyBones bone, float time, const Quaternion& value);
    void AddRootPositionKey(float time, const Vector3& value);
    // The same at a frame number (frame / frameRate seconds).
    void AddRotationKeyAtFrame(HumanBodyBones bone, float frame, const Quaternion& value);
    void AddRootPositionKeyAtFrame(float frame, const Vector3& value);

    bool AnimatesBone(HumanBodyBones bone) const;
    bool AnimatesRootPosition() const { return !rootPositionKeys.empty(); }
    const std::vector<RotationKey>& RotationKeys(HumanBodyBones bone) const;
    const std::vector<PositionKey>& RootPositionKeys() const { return rootPositionKeys; }

    // False (and `out` untouched) when the clip has no keys for it.
    bool SampleRotation(HumanBodyBones bone, float time, Quaternion& out) const;
    bool SampleRootPosition(float time, Vector3& out) const;

private:
    void Extend(float time);

    std::array<std::vector<RotationKey>, kHumanBoneCount> rotationCurves;
    std::vector<PositionKey> rootPositionKeys;
};

}  // namespace engine
