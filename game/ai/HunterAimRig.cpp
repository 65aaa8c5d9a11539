/*
 * Builds an arm rig once and then drives it every frame. Awake finds the bones and creates the rig
 * objects, Start waits a frame before building the animation graph, and Update does nothing until
 * that build has succeeded. SetAiming only stores a point and a wanted weight; a later Update
 * turns them into movement of the constraint's weight, target and hint.
 */
#include "game/ai/HunterAimRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/ai/HunterTwoBoneIKConstraint.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Bone = engine::HumanBodyBones;

namespace {

Transform* ChildAtOrigin(const char* name, Transform* parent) {
    Transform* t = engine::GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    return t;
}

}  // namespace

HunterTwoBoneIKConstraint* HunterAimRig::ArmConstraint() const {
    return armConstraint.get();
}

void HunterAimRig::Awake() {
    animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.get()) {
        upperArm = a->GetBoneTransform(Bone::RightUpperArm);
        lowerArm = a->GetBoneTransform(Bone::RightLowerArm);
        rightHand = a->GetBoneTransform(Bone::RightHand);
    }
    // FindGun searches below rightHand, so the bone lookup has to come first. Hiding the gun
    // before the bone check keeps it hidden even when the rig is then disabled.
    FindGun();
    SetGunVisible(false);
    if (!upperArm || !lowerArm || !rightHand) {
        engine::Log::Error("Hunter shooting rig requires a Humanoid right arm on the Hunter Animator.", this);
        enabled = false;
        return;
    }
    BuildShootingRig();
}

void HunterAimRig::FindGun() {
    if (Transform* hand = rightHand.get())
        gunTransform = engine::Names::FindDeepContaining(hand, gunNameToken);
    // A missing gun costs only this warning: SetGunVisible then does nothing, and the muzzle is
    // worked out from the hand.
    if (!gunTransform)
        engine::Log::Warning("HunterAimRig could not find the existing Gun under the right hand.", this);
}

void HunterAimRig::BuildShootingRig() {
    Transform* rigRoot = ChildAtOrigin("Hunter Shooting Rig", transform());
    shootingRig = rigRoot->gameObject()->AddComponent<engine::Rig>();
    handTarget = ChildAtOrigin("Right Hand Aim Target", rigRoot);
    elbowHint = ChildAtOrigin("Right Elbow Hint", rigRoot);
    Transform* ik = ChildAtOrigin("Right Arm Shooting IK", rigRoot);
    armConstraint = ik->gameObject()->AddComponent<HunterTwoBoneIKConstraint>();
    HunterTwoBoneIKData& data = armConstraint->data;
    data.SetRoot(upperArm.get());
    data.SetMid(lowerArm.get());
    data.SetTip(rightHand.get());
    data.SetTarget(handTarget.get());
    data.SetHint(elbowHint.get());
    // Starts equal to desiredWeight, so the arm keeps its animated pose until SetAiming asks for
    // more.
    armConstraint->SetWeight(0.0f);

    // Upper arm plus forearm, measured once: bones 0.28 m and 0.26 m apart give 0.54 m.
    armLength = Vector3::Distance(upperArm->position(), lowerArm->position()) +
                Vector3::Distance(lowerArm->position(), rightHand->position());
    currentAimPoint = transform()->position() + transform()->forward() * 5.0f + Vector3::up() * 1.25f;

    rigBuilder = GetComponent<engine::RigBuilder>();
    // A builder already on the object is reused, and the new layer is appended after its existing
    // ones.
    if (!rigBuilder) rigBuilder = gameObject()->AddComponent<engine::RigBuilder>();
    rigBuilder->layers.emplace_back(shootingRig.get(), true);
}

void HunterAimRig::Start() {
    StartRoutine(BuildGraphNextFrame());
}

engine::Routine HunterAimRig::BuildGraphNextFrame() {
    co_await engine::NextFrame();
    engine::Animator* a = animator.get();
    engine::RigBuilder* builder = rigBuilder.get();
    if (!a || !builder) co_return;
    // The bools follow the rebind and precede the zero-length update, so the animator is evaluated
    // standing on the ground before the graph is built.
    a->Rebind();
    a->SetBool("IsGrounded", true);
    a->SetBool("IsCrouching", false);
    a->SetBool("IsCrawling", false);
    a->Update(0.0f);
    ready = builder->Build();
    if (!ready) engine::Log::Error("Building the hunter shooting rig's animation graph failed.", this);
}

void HunterAimRig::Update() {
    if (!ready) return;
    StepWeight();
    PlaceTargetAndHint();
}

void HunterAimRig::StepWeight() {
    HunterTwoBoneIKConstraint* constraint = armConstraint.get();
    if (!constraint) return;
    float w = constraint->weight();
    const float step = std::max(poseBlendSpeed, 0.1f) * engine::Time::deltaTime();
    // Snapping within one step prevents overshoot and jitter around the goal. At speed 5 and a
    // 0.02 s frame the step is 0.1, so a full raise takes about ten frames.
    if (std::fabs(desiredWeight - w) <= step)
        w = desiredWeight;
    else
        w += desiredWeight > w ? step : -step;
    constraint->SetWeight(w);
}

void HunterAimRig::PlaceTargetAndHint() {
    Transform* shoulder = upperArm.get();
    Transform* target = handTarget.get();
    Transform* hint = elbowHint.get();
    if (!shoulder || !target || !hint) return;
    const Vector3 s = shoulder->position();
    Vector3 dir = currentAimPoint - s;
    // An aim point on the shoulder itself gives no direction, so the body's forward stands in.
    if (dir.sqrMagnitude() < 0.001f) dir = transform()->forward();
    dir = dir.normalized();
    // The distance depends on the arm, not on how far the aim point is: 0.54 m at a reach of 0.92
    // puts the hand about 0.50 m out, which leaves the elbow slightly bent.
    target->SetPositionAndRotation(s + dir * (armLength * armReach),
                                   Quaternion::LookRotation(dir, Vector3::up()));

    // Left of the aim seen from above, so the elbow drops out to the side of the raised arm.
    const Vector3 cross = Vector3::Cross(dir, Vector3::up());
    const Vector3 side = cross.sqrMagnitude() < 0.001f ? transform()->right() : cross.normalized();
    hint->SetPosition(s + side * (0.45f * armLength) - Vector3::up() * (0.15f * armLength));
}

void HunterAimRig::SetAiming(bool aiming, Vector3 worldAimPoint) {
    currentAimPoint = worldAimPoint;
    desiredWeight = aiming ? 1.0f : 0.0f;
}

void HunterAimRig::SetGunVisible(bool visible) {
    if (Transform* gun = gunTransform.get()) gun->gameObject()->SetActive(visible);
}

Vector3 HunterAimRig::GetMuzzlePosition(Vector3 aimPoint) const {
    const Transform* hand = rightHand.get();
    const Vector3 base = hand ? hand->position() : transform()->position() + Vector3::up() * 1.35f;
    Vector3 dir = aimPoint - base;
    if (dir.sqrMagnitude() < 0.001f) dir = transform()->forward();
    // A muzzle past the aim point would send the shot back towards the hunter: an aim closer
    // than the barrel's length leaves from the aim point itself.
    const float reach = std::min(0.42f, dir.magnitude());
    // With the aim point 0.2 m from the hand, reach is 0.2 and the result is the aim point.
    return base + dir.normalized() * reach;
}

void HunterAimRig::OnDestroy() {
    if (engine::RigBuilder* builder = rigBuilder.get()) builder->Clear();
}
