#pragma once

#include <optional>
#include <type_traits>

#include "engine/anim/AnimationJobBinder.h"
#include "engine/anim/RigConstraintBase.h"

namespace engine {

// The generic constraint component over a job, its data and its binder: a game constraint is
// `class MyConstraint final : public RigConstraint<MyJob, MyData, MyBinder>` with its own
// PLEXO_COMPONENT line and nothing else. The data starts from its defaults; the job exists from
// the rig's build to its clear (or to the constraint's destruction). A copy has no job.
template <class TJob, class TData, class TBinder>
class RigConstraint : public RigConstraintBase {
    static_assert(std::is_base_of_v<AnimationJobBinder<TJob, TData>, TBinder>,
                  "the binder derives from AnimationJobBinder<TJob, TData>");

public:
    TData data;

    bool IsValid() const override { return data.IsValid(); }
    IAnimationJobData& jobData() override { return data; }
    IWeightedAnimationJob* job() override { return builtJob ? &*builtJob : nullptr; }

protected:
    RigConstraint() { data.SetDefaultValues(); }
    RigConstraint(const RigConstraint& other)
        : RigConstraintBase(other), data(other.data), binder(other.binder) {}

    void OnDestroy() override { DestroyJob(); }

private:
    void CreateJob(Animator& animator, FloatProperty weightProperty) override {
        DestroyJob();
        builtJob.emplace(binder.Create(animator, data, *this));
        builtJob->SetJobWeight(weightProperty);
    }
    void UpdateJob() override {
        if (builtJob) binder.Update(*builtJob, data);
    }
    void DestroyJob() override {
        if (!builtJob) return;
        binder.Destroy(*builtJob);
        builtJob.reset();
    }

    TBinder binder;
    std::optional<TJob> builtJob;
};

}  // namespace engine
