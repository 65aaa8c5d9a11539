#pragma once

#include "engine/anim/IAnimationJobData.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The bones and goals of the hunter's arm constraint: the chain from the upper arm through the
// lower arm to the hand, the aim target the hand goes to and the hint the elbow bends towards.
// The rig layer reads the target and the hint from the scene at every evaluation.
class HunterTwoBoneIKData final : public engine::IAnimationJobData {
public:
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Transform> mid;
    engine::Ref<engine::Transform> tip;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hint;

    engine::Transform* Root() const { return root.get(); }
    void SetRoot(engine::Transform* value) { root = value; }
    engine::Transform* Mid() const { return mid.get(); }
    void SetMid(engine::Transform* value) { mid = value; }
    engine::Transform* Tip() const { return tip.get(); }
    void SetTip(engine::Transform* value) { tip = value; }
    engine::Transform* Target() const { return target.get(); }
    void SetTarget(engine::Transform* value) { target = value; }
    engine::Transform* Hint() const { return hint.get(); }
    void SetHint(engine::Transform* value) { hint = value; }

    // All five set, the tip at or below the mid bone and the mid bone at or below the root.
    bool IsValid() const override;
    void SetDefaultValues() override;
};
