/*
 * Solves the arm at each evaluation, or passes its bones through unchanged.
 */
#include "game/ai/HunterTwoBoneIKJob.h"

#include "engine/anim/AnimationRuntimeUtils.h"

using engine::AnimationRuntimeUtils;

void HunterTwoBoneIKJob::ProcessAnimation(engine::AnimationStream& stream) {
    const float w = weight.Get(stream);
    if (w <= 0.0f) {
        AnimationRuntimeUtils::PassThrough(stream, root);
        AnimationRuntimeUtils::PassThrough(stream, mid);
        AnimationRuntimeUtils::PassThrough(stream, tip);
        return;
    }
    // At weight 0.8 both target weights are 0.8 and the hint's is 0.6; the identity transform adds
    // no offset to the target.
    AnimationRuntimeUtils::SolveTwoBoneIK(stream, root, mid, tip, target, hint, w, w, 0.75f * w,
                                          engine::AffineTransform::identity());
}

void HunterTwoBoneIKJob::ProcessRootMotion(engine::AnimationStream&) {}
