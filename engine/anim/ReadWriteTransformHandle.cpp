/*
 * Reads and writes transforms of the animated hierarchy through an index into the animation
 * stream. Bind decides which transforms may be written; after that the accessors check only that
 * the index still resolves. Setters act on the transform itself at once, so the order of jobs
 * matters: a later getter starts from what an earlier setter left.
 */
#include "engine/anim/ReadWriteTransformHandle.h"

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

ReadWriteTransformHandle ReadWriteTransformHandle::Bind(Animator& animator, Transform* transform) {
    // A missing transform gives an unbound handle without an error, and the test must come first
    // because the next check calls into the transform.
    if (!transform) return {};
    // Keeps constraints from moving objects that this animator does not animate.
    if (!transform->IsChildOf(animator.transform())) {
        Log::Error("Can't bind " + transform->gameObject()->name() +
                       " for writing: it is not part of the animated hierarchy of " +
                       animator.gameObject()->name() + ".",
                   &animator);
        // The index stays -1, so a caller can detect the refusal with IsValid.
        return {};
    }
    return {animator.animationStream().BindTransform(transform)};
}

bool ReadWriteTransformHandle::IsValid(const AnimationStream& stream) const {
    return stream.TransformAt(index) != nullptr;
}

Vector3 ReadWriteTransformHandle::GetLocalPosition(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->localPosition() : Vector3::zero();
}

void ReadWriteTransformHandle::SetLocalPosition(AnimationStream& stream, Vector3 position) const {
    // As in every setter here, a write through a handle that resolves to nothing is dropped
    // silently.
    if (Transform* t = stream.TransformAt(index)) t->SetLocalPosition(position);
}

Quaternion ReadWriteTransformHandle::GetLocalRotation(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->localRotation() : Quaternion::identity();
}

void ReadWriteTransformHandle::SetLocalRotation(AnimationStream& stream, const Quaternion& rotation) const {
    if (Transform* t = stream.TransformAt(index)) t->SetLocalRotation(rotation);
}

Vector3 ReadWriteTransformHandle::GetLocalScale(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->localScale() : Vector3::one();
}

void ReadWriteTransformHandle::SetLocalScale(AnimationStream& stream, Vector3 scale) const {
    if (Transform* t = stream.TransformAt(index)) t->SetLocalScale(scale);
}

Vector3 ReadWriteTransformHandle::GetPosition(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->position() : Vector3::zero();
}

void ReadWriteTransformHandle::SetPosition(AnimationStream& stream, Vector3 position) const {
    // Takes a world position, whereas SetLocalPosition takes one relative to the parent.
    if (Transform* t = stream.TransformAt(index)) t->SetPosition(position);
}

Quaternion ReadWriteTransformHandle::GetRotation(const AnimationStream& stream) const {
    Transform* t = stream.TransformAt(index);
    return t ? t->rotation() : Quaternion::identity();
}

void ReadWriteTransformHandle::SetRotation(AnimationStream& stream, const Quaternion& rotation) const {
    if (Transform* t = stream.TransformAt(index)) t->SetRotation(rotation);
}

}  // namespace engine
