#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/anim/RigBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class HunterTwoBoneIKConstraint;

// Raises the AI hunter's right arm and points the gun in its hand at a world point, through a
// small rig it builds below the hunter: an aim target for the hand, an elbow hint and a two-bone
// constraint on the arm whose weight blends towards 0 or 1. Runs before the brain, so it applies
// the aim the brain set in the frame before.
class HunterAimRig final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterAimRig, -80)
    PLEXO_SINGLE_INSTANCE()

    // Points the arm at `worldAimPoint`; raised while `aiming`, lowered (still pointing) otherwise.
    void SetAiming(bool aiming, engine::Vector3 worldAimPoint);
    // Shows or hides the gun held in the right hand, when there is one.
    void SetGunVisible(bool visible);
    // Where a shot at `aimPoint` leaves the gun: 0.42 m from the right hand towards the aim
    // point, never past it.
    engine::Vector3 GetMuzzlePosition(engine::Vector3 aimPoint) const;
    bool IsReady() const { return ready; }

    // Set with the scene.
    float poseBlendSpeed = 5.0f;       // constraint weight per second, at least 0.1
    std::string gunNameToken = "Gun";  // part of the gun object's name, any case
    float armReach = 0.92f;            // share of the arm's length at which the hand target sits

    // What the rig built, for the brain and for tests.
    HunterTwoBoneIKConstraint* ArmConstraint() const;
    engine::Transform* HandTarget() const { return handTarget.get(); }
    engine::Transform* ElbowHint() const { return elbowHint.get(); }
    engine::Transform* Gun() const { return gunTransform.get(); }
    engine::Vector3 CurrentAimPoint() const { return currentAimPoint; }
    float ArmLength() const { return armLength; }
    float DesiredWeight() const { return desiredWeight; }  // 1 while aiming, 0 lowered

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindGun();
    void BuildShootingRig();
    engine::Routine BuildGraphNextFrame();
    void StepWeight();
    void PlaceTargetAndHint();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RigBuilder> rigBuilder;
    engine::Ref<engine::Rig> shootingRig;
    engine::Ref<HunterTwoBoneIKConstraint> armConstraint;
    engine::Ref<engine::Transform> upperArm, lowerArm, rightHand;
    engine::Ref<engine::Transform> handTarget, elbowHint;
    engine::Ref<engine::Transform> gunTransform;
    float desiredWeight = 0.0f;
    float armLength = 0.0f;
    engine::Vector3 currentAimPoint;
    bool ready = false;
};
