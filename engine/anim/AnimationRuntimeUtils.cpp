/*
 * Gives constraint jobs their shared steps on top of stream handles. The two-bone solve reads
 * target, hint and limb from the stream, lets the solver work on a local copy of the chain and
 * writes back rotations only, so bone positions change just through their parents.
 */
#include "engine/anim/AnimationRuntimeUtils.h"

#include "engine/anim/AnimationStream.h"
#include "engine/anim/TwoBoneIK.h"

namespace engine {

void AnimationRuntimeUtils::PassThrough(AnimationStream& stream, ReadWriteTransformHandle handle) {
    if (!handle.IsValid(stream)) return;
    handle.SetLocalPosition(stream, handle.GetLocalPosition(stream));
    handle.SetLocalRotation(stream, handle.GetLocalRotation(stream));
    handle.SetLocalScale(stream, handle.GetLocalScale(stream));
}

void AnimationRuntimeUtils::SolveTwoBoneIK(AnimationStream& stream, ReadWriteTransformHandle root,
                                           ReadWriteTransformHandle mid, ReadWriteTransformHandle tip,
                                           ReadOnlyTransformHandle target, ReadOnlyTransformHandle hint,
                                           float positionWeight, float rotationWeight, float hintWeight,
                                           const AffineTransform& targetOffset) {
    if (!root.IsValid(stream) || !mid.IsValid(stream) || !tip.IsValid(stream) || !target.IsValid(stream))
        return;
    const Quaternion targetRotation = target.GetRotation(stream);
    TwoBoneGoal goal;
    // The offset is turned into the target's frame first: with a target turned 180 degrees about
    // y, an offset of (0, 0, 1) is added as (0, 0, -1).
    goal.targetPosition = target.GetPosition(stream) + targetRotation * targetOffset.translation;
    goal.targetRotation = targetRotation * targetOffset.rotation;
    goal.positionWeight = positionWeight;
    goal.rotationWeight = rotationWeight;
    // Without a valid hint the goal keeps its default hint fields.
    if (hint.IsValid(stream)) {
        goal.hintPosition = hint.GetPosition(stream);
        goal.hintWeight = hintWeight;
    }
    // Written as a negated comparison so that a NaN weight also counts as no pull, and the limb is
    // left unwritten.
    if (!(positionWeight > 0.0f) && !(rotationWeight > 0.0f)) return;

    TwoBoneChain chain{root.GetPosition(stream), mid.GetPosition(stream), tip.GetPosition(stream),
                       root.GetRotation(stream), mid.GetRotation(stream), tip.GetRotation(stream)};
    TwoBoneIK::Solve(chain, goal);
    // Parents go first: turning a parent afterwards would carry along a child whose world rotation
    // had already been set.
    root.SetRotation(stream, chain.rootRotation);
    mid.SetRotation(stream, chain.midRotation);
    tip.SetRotation(stream, chain.tipRotation);
}

}  // namespace engine
