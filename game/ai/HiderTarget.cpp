/*
 * Tracks one catchable hider from enable to catch and keeps a process-wide count of those still in
 * play. Awake fills in missing references and puts the child ragdoll bodies to sleep, and Update
 * turns position changes into a smoothed speed. Catch is the one-way step: it drops the count,
 * changes the look, plays the effect, wakes the ragdoll and then raises the shared event. The
 * enable and disable hooks and Catch all change the count through one per-object flag, so a hider
 * is never counted or removed twice.
 */
#include "game/ai/HiderTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "game/character/PlayerPoseController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/painting/HexaSetter.h"
#include "game/painting/SelfPaintingController.h"

using engine::Vector3;

namespace {
int& Count() {
    static int count = 0;
    return count;
}
}  // namespace

int HiderTarget::RemainingActiveCount() {
    return Count();
}

engine::Event<HiderTarget*>& HiderTarget::KnockedDown() {
    // Allocated once and never deleted, so the event stays usable while other static objects are
    // being destroyed at exit.
    static auto* event = new engine::Event<HiderTarget*>();
    return *event;
}

void HiderTarget::ResetActiveCount() {
    KnockedDown().Clear();
    Count() = 0;
}

int HiderTarget::BaseColorId() {
    static const int id = engine::Shader::PropertyToID("_BaseColor");
    return id;
}
int HiderTarget::ColorId() {
    static const int id = engine::Shader::PropertyToID("_Color");
    return id;
}
int HiderTarget::SolidPaintColorId() {
    static const int id = engine::Shader::PropertyToID("_SolidPaintColor");
    return id;
}
int HiderTarget::SolidPaintCoverageId() {
    static const int id = engine::Shader::PropertyToID("_SolidPaintCoverage");
    return id;
}

engine::Bounds HiderTarget::PerceptionBounds() const {
    // The collider is preferred, then the renderer; the fixed box around a point one metre up
    // serves only when both are missing.
    if (sensingCollider) return sensingCollider->bounds();
    if (targetRenderer) return targetRenderer->bounds();
    return engine::Bounds(transform()->position() + Vector3::up(), Vector3(0.7f, 2.0f, 0.7f));
}

engine::Vector3 HiderTarget::AimPoint() const {
    Vector3 point =
        sensingCollider ? sensingCollider->bounds().center : transform()->position() + Vector3::up();
    return point + Vector3::up() * aimHeightOffset;
}

void HiderTarget::Awake() {
    // The renderer has to be resolved before the collider, because a capsule made here takes its
    // size from the renderer's bounds.
    if (!targetRenderer) targetRenderer = GetComponentInChildren<engine::Renderer>(true);
    if (!sensingCollider) sensingCollider = GetComponent<engine::Collider>();
    if (!sensingCollider) sensingCollider = CreateSensingCollider();
    if (!characterAnimator) characterAnimator = GetComponent<engine::Animator>();
    ResolveDieParticle();
    if (dieParticle) {
        dieParticle->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        dieParticle->Clear(true);
    }
    PrepareRagdoll();
    // Without this seed the first Update would measure the distance from the default position and
    // report a false burst of speed.
    previousPosition = transform()->position();
}

engine::Collider* HiderTarget::CreateSensingCollider() {
    auto* capsule = gameObject()->AddComponent<engine::CapsuleCollider>();
    capsule->SetIsTrigger(false);
    if (!targetRenderer) {
        capsule->SetCenter(Vector3(0, 1, 0));
        capsule->SetHeight(2.0f);
        capsule->SetRadius(0.35f);
        return capsule;
    }
    engine::Bounds b = targetRenderer->bounds();
    Vector3 scale = transform()->lossyScale();
    // The bounds are in world units and the capsule's sizes are local, hence the division by
    // scale. The absolute value handles mirrored objects and the floor prevents division by zero.
    float sx = std::max(std::abs(scale.x), 0.001f);
    float sy = std::max(std::abs(scale.y), 0.001f);
    float sz = std::max(std::abs(scale.z), 0.001f);
    capsule->SetCenter(transform()->InverseTransformPoint(b.center));
    capsule->SetHeight(std::max(0.5f, 2.0f * b.extents.y / sy));
    float radius = std::max(b.extents.x / sx, b.extents.z / sz) * 0.65f;
    // With extents (0.4, 0.9, 0.3) at scale 1 the height is 1.8 and the radius 0.4 * 0.65 = 0.26,
    // well under the cap of 0.81. The cap cannot undercut the 0.2 minimum, since the smallest
    // height, 0.5, still allows 0.225.
    radius = std::min(std::max(radius, 0.2f), 0.45f * capsule->height());
    capsule->SetRadius(radius);
    return capsule;
}

void HiderTarget::ResolveDieParticle() {
    if (dieParticle) return;
    for (auto* effect : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (effect->gameObject()->name() == "Die Particle") {
            dieParticle = effect;
            return;
        }
    }
}

void HiderTarget::PrepareRagdoll() {
    for (auto* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
        // A body on the hider's own object is not a ragdoll part and keeps its settings.
        if (body->gameObject() == gameObject()) continue;
        if (!body->isKinematic()) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetDetectCollisions(false);
        for (auto* collider : body->gameObject()->GetComponents<engine::Collider>()) {
            // Only colliders that sit on a ragdoll body's own object are switched off and
            // remembered; ActivateRagdoll enables exactly this list again.
            collider->enabled = false;
            ragdollColliders.emplace_back(collider);
        }
        ragdollBodies.emplace_back(body);
    }
    if (ragdollBodies.empty())
        engine::Log::Warning(
            "HiderTarget could not find any child ragdoll rigidbodies. Create the ragdoll on this character "
            "before testing.",
            this);
}

void HiderTarget::OnEnable() {
    // A caught hider that is enabled again must not return to the count.
    if (caught || registeredAsActive) return;
    registeredAsActive = true;
    ++Count();
}

void HiderTarget::OnDisable() {
    UnregisterActive();
}

void HiderTarget::UnregisterActive() {
    if (!registeredAsActive) return;
    registeredAsActive = false;
    // ResetActiveCount can zero the count while a hider still holds its flag; the clamp keeps that
    // hider's later removal from going below zero.
    Count() = std::max(0, Count() - 1);
}

void HiderTarget::Update() {
    // The floor keeps the division below finite when the time step is zero.
    float dt = std::max(engine::Time::deltaTime(), 0.0001f);
    Vector3 position = transform()->position();
    float raw = Vector3::Distance(previousPosition, position) / dt;
    // Exponential smoothing whose response depends on elapsed time rather than on the number of
    // frames. At dt = 0.02, k is about 0.148, so a hider starting from rest at 5 m/s reads about
    // 0.74 after one frame.
    float k = std::clamp(1.0f - std::exp(-8.0f * dt), 0.0f, 1.0f);
    motionSpeed += k * (raw - motionSpeed);
    previousPosition = position;
}

bool HiderTarget::Catch(const Vector3& hitPoint, const Vector3& impactDirection) {
    if (caught) return false;
    // Set before anything else runs, so a second Catch made from an event listener returns false.
    // The count also drops before the event, which lets listeners read the new total.
    caught = true;
    UnregisterActive();
    // First in the trace, so that what the catch sets off (a climber let go, the match's
    // knock-down) reads after it.
    if (engine::Trace::On())
        engine::Trace::Emit("caught", {{"obj", gameObject()->name()}, {"remaining", RemainingActiveCount()}});
    ApplyCaughtLook();
    PlayDieParticle();
    ActivateRagdoll(hitPoint, impactDirection);
    if (KnockedDown().Count() > 0) KnockedDown().Invoke(this);
    return true;
}

bool HiderTarget::Catch() {
    // The zero direction makes ActivateRagdoll return before its impulse, so the body simply
    // collapses.
    return Catch(AimPoint(), Vector3::zero());
}

void HiderTarget::ApplyCaughtLook() {
    if (selfPaintingController) selfPaintingController->SetEliminatedWhite();
    // Both controllers are updated when both are present; the property-block fallback runs only
    // when neither is.
    if (solidColorController)
        solidColorController->SetColor(caughtColor);
    else if (!selfPaintingController)
        ApplyFallbackColor();
}

void HiderTarget::ApplyFallbackColor() {
    if (!targetRenderer) return;
    engine::MaterialPropertyBlock block;
    // Reading the current block first preserves the renderer's other overrides when it is written
    // back.
    targetRenderer->GetPropertyBlock(block);
    block.SetColor(BaseColorId(), caughtColor);
    block.SetColor(ColorId(), caughtColor);
    block.SetColor(SolidPaintColorId(), caughtColor);
    block.SetFloat(SolidPaintCoverageId(), 1.0f);
    targetRenderer->SetPropertyBlock(block);
}

void HiderTarget::PlayDieParticle() {
    ResolveDieParticle();
    if (!dieParticle) return;
    if (!dieParticle->gameObject()->activeSelf()) dieParticle->gameObject()->SetActive(true);
    dieParticle->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    dieParticle->Clear(true);
    dieParticle->Play(true);
}

void HiderTarget::ActivateRagdoll(const Vector3& hitPoint, const Vector3& impactDirection) {
    // Movement and animation are switched off before the bodies turn dynamic, otherwise they would
    // keep driving the same transforms as the physics.
    DisableCharacterControl();
    if (characterAnimator) characterAnimator->enabled = false;
    if (sensingCollider) sensingCollider->enabled = false;
    for (auto& collider : ragdollColliders)
        if (collider) collider->enabled = true;
    for (auto& body : ragdollBodies) {
        if (!body) continue;
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetDetectCollisions(true);
        body->WakeUp();
    }
    // The threshold is on squared length, so directions shorter than 0.01 count as no push and are
    // never normalized.
    if (ragdollBodies.empty() || impactDirection.sqrMagnitude() < 0.0001f) return;
    engine::Rigidbody* closest = FindClosestRagdollBody(hitPoint);
    if (!closest) return;
    // The direction's length has no effect. With the default forces, (0, 0, 2) gives an impulse of
    // (0, 0.65, 3.5).
    Vector3 impulse =
        impactDirection.normalized() * ragdollImpactForce + Vector3::up() * ragdollUpwardImpulse;
    closest->AddForceAtPosition(impulse, hitPoint, engine::ForceMode::Impulse);
}

void HiderTarget::DisableCharacterControl() {
    if (auto* locomotion = GetComponent<ThirdPersonController>()) locomotion->enabled = false;
    if (auto* climbing = GetComponent<WallClimbController>()) climbing->enabled = false;
    if (auto* poses = GetComponent<PlayerPoseController>()) poses->enabled = false;
    if (auto* mover = GetComponent<engine::CharacterController>()) mover->enabled = false;
    // The agent is stopped and its path dropped while it is still enabled; one that is already
    // disabled is left alone.
    if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && agent->enabled) {
        agent->SetIsStopped(true);
        agent->ResetPath();
        agent->enabled = false;
    }
}

engine::Rigidbody* HiderTarget::FindClosestRagdollBody(const Vector3& hitPoint) const {
    engine::Rigidbody* best = nullptr;
    float bestDistance = engine::Mathf::Infinity;
    for (const auto& body : ragdollBodies) {
        if (!body) continue;
        // Squared distances order the same way as real ones, so no root is needed. The result is
        // null when no listed body is still alive.
        float d = (body->worldCenterOfMass() - hitPoint).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = body.get();
        }
    }
    return best;
}
