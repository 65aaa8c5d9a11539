#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;
class AnimationStream;
class Transform;

// A constraint's handle to a bone it may move: a plain index into the animator's stream, so a
// job holding it refers to no scene object. Bound to a transform at or below the animator's
// object; an unbound handle reads identity values and ignores writes.
struct ReadWriteTransformHandle {
    int index = -1;

    // Logs an error and gives an invalid handle for a transform outside the animator's hierarchy.
    static ReadWriteTransformHandle Bind(Animator& animator, Transform* transform);

    bool IsValid(const AnimationStream& stream) const;

    Vector3 GetLocalPosition(const AnimationStream& stream) const;
    void SetLocalPosition(AnimationStream& stream, Vector3 position) const;
    Quaternion GetLocalRotation(const AnimationStream& stream) const;
    void SetLocalRotation(AnimationStream& stream, const Quaternion& rotation) const;
    Vector3 GetLocalScale(const AnimationStream& stream) const;
    void SetLocalScale(AnimationStream& stream, Vector3 scale) const;
    Vector3 GetPosition(const AnimationStream& stream) const;
    void SetPosition(AnimationStream& stream, Vector3 position) const;
    Quaternion GetRotation(const AnimationStream& stream) const;
    void SetRotation(AnimationStream& stream, const Quaternion& rotation) const;
};

}  // namespace engine
