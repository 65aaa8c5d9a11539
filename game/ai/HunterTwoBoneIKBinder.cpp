/*
 * Turns the arm's scene transforms into stream handles once, so that the job needs no scene access
 * while it runs.
 */
#include "game/ai/HunterTwoBoneIKBinder.h"

using engine::ReadOnlyTransformHandle;
using engine::ReadWriteTransformHandle;

HunterTwoBoneIKJob HunterTwoBoneIKBinder::Create(engine::Animator& animator, HunterTwoBoneIKData& data,
                                                 engine::Component&) {
    HunterTwoBoneIKJob job;
    job.root = ReadWriteTransformHandle::Bind(animator, data.Root());
    job.mid = ReadWriteTransformHandle::Bind(animator, data.Mid());
    job.tip = ReadWriteTransformHandle::Bind(animator, data.Tip());
    job.target = ReadOnlyTransformHandle::Bind(animator, data.Target());
    job.hint = ReadOnlyTransformHandle::Bind(animator, data.Hint());
    return job;
}

// The job holds its handles by value and Create allocates nothing, so there is nothing to release.
void HunterTwoBoneIKBinder::Destroy(HunterTwoBoneIKJob&) {}
