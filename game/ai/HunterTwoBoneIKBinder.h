#pragma once

#include "engine/anim/AnimationJobBinder.h"
#include "game/ai/HunterTwoBoneIKData.h"
#include "game/ai/HunterTwoBoneIKJob.h"

// Makes the arm job from the constraint's data when the rig is built: the three bones as
// handles the job may move, the target and hint as handles it only reads. The rig layer binds
// the weight.
class HunterTwoBoneIKBinder final
    : public engine::AnimationJobBinder<HunterTwoBoneIKJob, HunterTwoBoneIKData> {
public:
    HunterTwoBoneIKJob Create(engine::Animator& animator, HunterTwoBoneIKData& data,
                              engine::Component& component) override;
    void Destroy(HunterTwoBoneIKJob& job) override;
};
