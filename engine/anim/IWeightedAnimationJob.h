#pragma once

#include "engine/anim/FloatProperty.h"

namespace engine {

class AnimationStream;

// The per-evaluation step of a rig constraint. A job is a value made by its binder from the
// constraint's data: it holds stream handles only, never scene objects, and the rig builder
// binds its weight to the constraint's weight times its rig's weight.
class IWeightedAnimationJob {
public:
    virtual ~IWeightedAnimationJob() = default;

    virtual FloatProperty jobWeight() const = 0;
    virtual void SetJobWeight(FloatProperty weight) = 0;

    // Runs first in every evaluation, for jobs that move the root.
    virtual void ProcessRootMotion(AnimationStream& stream) = 0;
    // Reads and writes the pose through the job's handles.
    virtual void ProcessAnimation(AnimationStream& stream) = 0;

protected:
    IWeightedAnimationJob() = default;
    IWeightedAnimationJob(const IWeightedAnimationJob&) = default;
    IWeightedAnimationJob& operator=(const IWeightedAnimationJob&) = default;
};

}  // namespace engine
