#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;
class AnimationStream;
class Transform;

// A constraint's handle to a transform it only reads, such as a target or a hint: read from the
// scene at every evaluation, so moving the object moves what the constraint aims at. The
// transform may lie anywhere in the scene. An unbound handle reads identity values.
struct ReadOnlyTransformHandle {
    int index = -1;

    static ReadOnlyTransformHandle Bind(Animator& animator, Transform* transform);

    bool IsValid(const AnimationStream& stream) const;

    Vector3 GetLocalPosition(const AnimationStream& stream) const;
    Quaternion GetLocalRotation(const AnimationStream& stream) const;
    Vector3 GetLocalScale(const AnimationStream& stream) const;
    Vector3 GetPosition(const AnimationStream& stream) const;
    Quaternion GetRotation(const AnimationStream& stream) const;
};

}  // namespace engine
