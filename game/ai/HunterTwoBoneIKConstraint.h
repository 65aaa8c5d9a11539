#pragma once

#include "engine/anim/RigConstraint.h"
#include "game/ai/HunterTwoBoneIKBinder.h"
#include "game/ai/HunterTwoBoneIKData.h"
#include "game/ai/HunterTwoBoneIKJob.h"

// The hunter's arm constraint in the scene: its weight, its data and its job come from the rig
// layer's generic constraint.
class HunterTwoBoneIKConstraint final
    : public engine::RigConstraint<HunterTwoBoneIKJob, HunterTwoBoneIKData, HunterTwoBoneIKBinder> {
public:
    PLEXO_COMPONENT(HunterTwoBoneIKConstraint, 0)
    PLEXO_SINGLE_INSTANCE()
};
