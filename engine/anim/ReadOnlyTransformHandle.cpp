/*
 * Reads scene transforms through an index into the animation stream. Bind registers the transform
 * with the animator's stream, and each getter resolves the index again and asks the transform
 * itself, so no pose is cached here. The local getters are relative to the parent, the others to
 * the world.
 */
#include "engine/anim/ReadOnlyTransformHandle.h"

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

namespace engine {

// Unlike the read-write handle, accepts a transform outside the animator's hierarchy without an
// error.
ReadOnlyTransformHandle ReadOnlyTransformHandle::Bind(Animator& animator, Transform* transform) {
    return {animator.animationStream().BindTransform(transform)};
}

bool ReadOnlyTransformHandle::IsValid(const AnimationStream& stream) const {
    return stream.TransformAt(index) != nullptr;
}

Vector3 ReadOnlyTransformHandle::GetLocalPosition(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->localPosition() : Vector3::zero();
}

Quaternion ReadOnlyTransformHandle::GetLocalRotation(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->localRotation() : Quaternion::identity();
}

Vector3 ReadOnlyTransformHandle::GetLocalScale(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    // Falls back to one, not zero, since one is the scale that changes nothing.
    return t ? t->localScale() : Vector3::one();
}

Vector3 ReadOnlyTransformHandle::GetPosition(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->position() : Vector3::zero();
}

Quaternion ReadOnlyTransformHandle::GetRotation(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->rotation() : Quaternion::identity();
}

}  // namespace engine
