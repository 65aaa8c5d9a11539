#pragma once

#include "engine/anim/FloatProperty.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator;
class IAnimationJobData;
class IWeightedAnimationJob;

// What the rig builder sees of every constraint below a rig: a weight from 0 to 1, its data's
// validity and the life cycle of its job. Game constraints derive from RigConstraint, which
// implements all of it over their job, data and binder types. A disabled constraint, or one on
// an inactive object, is skipped at evaluation: the pose passes through it.
class RigConstraintBase : public Behaviour {
public:
    float weight() const { return constraintWeight; }
    // Clamped to 0..1.
    void SetWeight(float value);

    virtual bool IsValid() const = 0;
    virtual IAnimationJobData& jobData() = 0;
    // The job of the last build, or null when the rig is not built.
    virtual IWeightedAnimationJob* job() = 0;

protected:
    RigConstraintBase() = default;
    RigConstraintBase(const RigConstraintBase& other) = default;

private:
    friend class RigBuilder;
    virtual void CreateJob(Animator& animator, FloatProperty weightProperty) = 0;
    virtual void UpdateJob() = 0;
    virtual void DestroyJob() = 0;

    float constraintWeight = 1.0f;
};

}  // namespace engine
