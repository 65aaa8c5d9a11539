#pragma once

#include <type_traits>

#include "engine/anim/IAnimationJobData.h"
#include "engine/anim/IWeightedAnimationJob.h"

namespace engine {

class Animator;
class Component;

// Makes a constraint's job from its data when the rig is built and releases it when the rig is
// cleared. Create binds the job's handles through the animator; the job's weight is left to
// the rig builder. Update runs before every evaluation of the job; by default it does nothing.
template <class TJob, class TData>
class AnimationJobBinder {
    static_assert(std::is_base_of_v<IWeightedAnimationJob, TJob>, "a job implements IWeightedAnimationJob");
    static_assert(std::is_base_of_v<IAnimationJobData, TData>, "data implements IAnimationJobData");

public:
    virtual ~AnimationJobBinder() = default;

    virtual TJob Create(Animator& animator, TData& data, Component& component) = 0;
    virtual void Destroy(TJob& job) = 0;
    virtual void Update(TJob& job, TData& data) {
        (void)job;
        (void)data;
    }
};

}  // namespace engine
