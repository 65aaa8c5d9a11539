#pragma once

#include "engine/anim/FloatProperty.h"
#include "engine/anim/IWeightedAnimationJob.h"
#include "engine/anim/ReadOnlyTransformHandle.h"
#include "engine/anim/ReadWriteTransformHandle.h"

// The arm solve inside the animation evaluation: a plain record of stream handles, so it holds
// no scene object and allocates nothing. At weight 0 the arm keeps its animated pose; above it
// the hand goes to the target by the weight and the elbow bends towards the hint by three
// quarters of it.
class HunterTwoBoneIKJob final : public engine::IWeightedAnimationJob {
public:
    engine::ReadWriteTransformHandle root;
    engine::ReadWriteTransformHandle mid;
    engine::ReadWriteTransformHandle tip;
    engine::ReadOnlyTransformHandle target;
    engine::ReadOnlyTransformHandle hint;
    engine::FloatProperty weight;

    engine::FloatProperty jobWeight() const override { return weight; }
    void SetJobWeight(engine::FloatProperty value) override { weight = value; }
    void ProcessAnimation(engine::AnimationStream& stream) override;
    void ProcessRootMotion(engine::AnimationStream& stream) override;
};
