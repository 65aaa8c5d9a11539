/*
 * Runs the player's hunter: it finds what the camera's centre line meets, points the right arm at
 * it and fires projectiles toward it. Awake gathers the references and arm bones first, since
 * Start then applies the role and Update, Shoot and the IK pass build on them. Update refreshes
 * currentAimPoint for the IK pass, and Shoot casts the ray again before it fires. Role and combat
 * are separate switches: movement, buttons and crosshair need both, while the gun and the arm pose
 * follow the role alone. Button clicks and the desktop mouse end in Shoot, so one cooldown covers
 * them.
 */
#include "game/ai/PlayerHunterController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterProjectile.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplayNames.h"

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Bone = engine::HumanBodyBones;

namespace {

template <class F>
void ForEachObject(Transform* t, F& visit) {
    visit(t->gameObject());
    for (int i = 0; i < t->childCount(); ++i)
        ForEachObject(t->GetChild(i), visit);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// The aim event's point, to the centimetre.
nlohmann::json CentimetrePoint(Vector3 v) {
    // Widened to double before rounding, so the JSON shows a clean decimal: 1.23456 becomes 123
    // and then 1.23.
    auto r = [](float x) { return std::round(static_cast<double>(x) * 100.0) / 100.0; };
    return nlohmann::json::array({r(v.x), r(v.y), r(v.z)});
}

}  // namespace

void PlayerHunterController::AddRequiredComponents(GameObject& go) {
    if (!go.GetComponent<engine::Animator>()) go.AddComponent<engine::Animator>();
    if (!go.GetComponent<ThirdPersonController>()) go.AddComponent<ThirdPersonController>();
}

void PlayerHunterController::Awake() {
    ResolveReferences();
    // The second button and the crosshair are optional and not tested here. sceneCamera is found
    // last, so after a failure in this method it stays empty and Shoot, which tests it, does
    // nothing.
    if (!movementController || !animator || !gameplayCamera || !cameraTarget || !cameraPivot ||
        !shootButton) {
        engine::Log::Error(
            "Player Hunter requires its movement, aim rig, camera target/pivot, gameplay camera, and "
            "existing "
            "Shoot Button.",
            this);
        enabled = false;
        return;
    }
    // The arms are posed in the IK pass, which must run while the body is off screen too.
    animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    if (!CacheArmBones()) {
        engine::Log::Error("Player Hunter requires a complete Humanoid arm mapping.", this);
        enabled = false;
        return;
    }
    FindGun();
    sceneCamera = gameplayCamera->GetComponent<engine::Camera>();
    if (!sceneCamera) {
        engine::Log::Error("Player Hunter could not find the gameplay Camera.", this);
        enabled = false;
        return;
    }
    shootListener = shootButton->onClick.AddListener([this] { Shoot(); });
    // One button may fill both fields; it then gets a single listener, and OnDestroy makes the
    // same comparison.
    if (shootButtonRight && shootButtonRight.get() != shootButton.get())
        shootRightListener = shootButtonRight->onClick.AddListener([this] { Shoot(); });
    listenersAdded = true;
    ConfigureCursor();
}

// Fills only what the scene left empty, so references already set win. The walk through the loaded
// scenes is skipped when both buttons and the crosshair are known.
void PlayerHunterController::ResolveReferences() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!movementController) movementController = GetComponent<ThirdPersonController>();
    if (auto* refs = GetComponent<CameraRefrences>()) {
        if (!cameraTarget) cameraTarget = refs->cameraTarget;
        if (!cameraPivot) cameraPivot = refs->cameraPivot;
    }
    if (!gameplayCamera) gameplayCamera = engine::FindObjectOfType<ThirdPersonCamera>();
    if (shootButton && shootButtonRight && shootCursor) return;
    auto visit = [this](GameObject* go) {
        const std::string& name = go->name();
        // The first match in walk order wins. A matching object without a Button component leaves
        // the field empty, so the search goes on.
        if (!shootButton && engine::Names::EqualsIgnoreCase(name, GameplayNames::kShootButton)) {
            shootButton = go->GetComponent<engine::Button>();
        } else if (!shootButtonRight && name == GameplayNames::kShootButtonRight) {
            shootButtonRight = go->GetComponent<engine::Button>();
        } else if (!shootCursor &&
                   (name == GameplayNames::kShootCursor || name == GameplayNames::kShootCursorAlt)) {
            shootCursor = go;
        }
    };
    for (engine::Scene* scene : engine::Engine::Current().LoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i)
            ForEachObject(scene->GetRoot(i)->transform(), visit);
    }
}

bool PlayerHunterController::CacheArmBones() {
    engine::Animator* a = animator.get();
    rightUpperArm = a->GetBoneTransform(Bone::RightUpperArm);
    rightLowerArm = a->GetBoneTransform(Bone::RightLowerArm);
    rightHand = a->GetBoneTransform(Bone::RightHand);
    leftUpperArm = a->GetBoneTransform(Bone::LeftUpperArm);
    leftLowerArm = a->GetBoneTransform(Bone::LeftLowerArm);
    leftHand = a->GetBoneTransform(Bone::LeftHand);
    // The length is the sum of the two segments between the joints, for example 0.28 + 0.25 =
    // 0.53. It is measured once, in the pose at Awake, and the IK targets scale with it to fit the
    // character's size.
    if (rightUpperArm && rightLowerArm && rightHand) {
        rightArmLength = Vector3::Distance(rightUpperArm->position(), rightLowerArm->position()) +
                         Vector3::Distance(rightLowerArm->position(), rightHand->position());
    }
    if (leftUpperArm && leftLowerArm && leftHand) {
        leftArmLength = Vector3::Distance(leftUpperArm->position(), leftLowerArm->position()) +
                        Vector3::Distance(leftLowerArm->position(), leftHand->position());
    }
    return rightUpperArm && rightLowerArm && rightHand && leftUpperArm && leftLowerArm && leftHand;
}

void PlayerHunterController::FindGun() {
    // The search starts at the hand, so CacheArmBones must have run. A missing gun is only a
    // warning, because later uses test the reference.
    if (Transform* hand = rightHand.get())
        gunTransform = engine::Names::FindDeepContaining(hand, gunNameToken);
    if (!gunTransform)
        engine::Log::Warning("Player Hunter could not find its existing gun under the right hand.", this);
}

void PlayerHunterController::ConfigureCursor() {
    GameObject* cursor = shootCursor.get();
    if (!cursor) {
        engine::Log::Warning("Player Hunter could not find the existing Shoot Cursor/Curser.", this);
        return;
    }
    // Touches pass through the crosshair to the view and the controls below it.
    if (auto* graphic = cursor->GetComponent<engine::Graphic>()) graphic->raycastTarget = false;
}

void PlayerHunterController::OnEnable() {
    // The AI hunter's arm rig would fight the first-person pose for the same arm.
    if (auto* rig = GetComponent<HunterAimRig>()) {
        rig->enabled = false;
        engine::Destroy(rig);
    }
}

void PlayerHunterController::Start() {
    SetRoleActive(playerHunterActive);
}

// The gun stays in the hand while combat is off. Leaving the role returns before the camera and
// the other players, so their state is not touched then. Taking the role again repeats the camera
// setup, which levels the view and turns it to the body's heading.
void PlayerHunterController::SetRoleActive(bool active) {
    playerHunterActive = active;
    const bool on = active && combatEnabled;
    if (Transform* gun = gunTransform.get()) SetShown(gun->gameObject(), active);
    ApplyMovementAndControls(on);
    if (!active) return;
    if (ThirdPersonCamera* camera = gameplayCamera.get()) {
        if (cameraTarget && cameraPivot) camera->EnterFirstPersonMode(cameraTarget, cameraPivot);
    }
    if (disableOtherPlayerControllers) DisableOtherPlayerMovement();
}

void PlayerHunterController::SetCombatEnabled(bool active) {
    combatEnabled = active;
    ApplyMovementAndControls(playerHunterActive && active);
}

void PlayerHunterController::ApplyMovementAndControls(bool on) {
    if (ThirdPersonController* mover = movementController.get()) {
        mover->enabled = on;
        mover->faceCameraForward = on;
    }
    if (engine::Button* b = shootButton.get()) SetShown(b->gameObject(), on);
    if (engine::Button* b = shootButtonRight.get()) SetShown(b->gameObject(), on);
    SetShown(shootCursor.get(), on);
}

void PlayerHunterController::DisableOtherPlayerMovement() {
    for (ThirdPersonController* other : engine::FindObjectsOfType<ThirdPersonController>(true)) {
        // Compares both the component and the object, so this character is not frozen even if
        // movementController points elsewhere. Nothing in this class switches the others back on.
        if (other == movementController.get() || other->gameObject() == gameObject()) continue;
        other->enabled = false;
        if (auto* climbing = other->GetComponent<WallClimbController>()) climbing->enabled = false;
    }
}

void PlayerHunterController::Update() {
    if (!playerHunterActive) return;
    // Refreshed even while combat is off, so the right arm keeps following the view in the IK
    // pass.
    currentAimPoint = FindAimPoint().point;
    const bool ready = engine::Time::time() >= nextShotTime;
    // Comes before the combat test, so that switching combat off also makes the buttons stop
    // responding.
    for (engine::Button* b : {shootButton.get(), shootButtonRight.get()}) {
        if (b) b->SetInteractable(combatEnabled && ready);
    }
    if (!combatEnabled) return;
    if (engine::Application::isMobilePlatform()) return;
    if (!engine::VirtualInput::GetMouseButtonDown(0)) return;
    engine::EventSystem* events = engine::EventSystem::current();
    // A click on the UI, such as a Shoot button, is left to the UI; otherwise it would also count
    // as a shot into the scene.
    if (events && events->IsPointerOverGameObject()) return;
    Shoot();
}

float PlayerHunterController::ClampedAimDistance() const {
    return std::max(aimDistance, 1.0f);
}

// Takes the first hit, in CompareHits order, that does not belong to this character, or the point
// at full length when there is none. With hits on the character's own arm and then on a wall, the
// arm is skipped and the wall gives the point.
PlayerHunterController::AimResult PlayerHunterController::FindAimPoint() {
    AimResult result;
    engine::Camera* camera = sceneCamera.get();
    if (!camera) {
        // Without a camera the last point stands, so the aim does not jump to the origin.
        result.point = currentAimPoint;
        return result;
    }
    const Transform* cam = camera->transform();
    const Vector3 origin = cam->position();
    const Vector3 forward = cam->forward().normalized();
    const float distance = ClampedAimDistance();
    const int count =
        engine::Physics::RaycastNonAlloc(engine::Ray(origin, forward), aimHits, distance, aimCollisionMask,
                                         engine::QueryTriggerInteraction::Ignore);
    // The ray query promises no order, and the loop below stops at its first match. Only the
    // entries just written are sorted.
    std::sort(aimHits.begin(), aimHits.begin() + count, HunterProjectile::CompareHits);
    result.point = origin + forward * distance;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = aimHits[static_cast<size_t>(i)];
        const engine::Collider* collider = hit.collider.get();
        if (!collider || collider->transform()->IsChildOf(transform())) continue;
        result.point = hit.point;
        result.collider = hit.collider;
        break;
    }
    // The buffer holds references: let go of them until the next ray.
    for (int i = 0; i < count; ++i)
        aimHits[static_cast<size_t>(i)] = engine::RaycastHit{};
    return result;
}

// Lies 0.42 from the right hand along the line to the aim point. If the hand is within about 3 cm
// of that point (square below 0.001), the line has no usable direction and the camera's forward,
// or the body's, replaces it.
Vector3 PlayerHunterController::GetMuzzlePosition(Vector3 aimPoint) const {
    const Transform* hand = rightHand.get();
    const Vector3 base = hand ? hand->position() : transform()->position();
    Vector3 dir = aimPoint - base;
    if (dir.sqrMagnitude() < 0.001f) {
        const engine::Camera* camera = sceneCamera.get();
        dir = camera ? camera->transform()->forward() : transform()->forward();
    }
    return base + dir.normalized() * 0.42f;
}

void PlayerHunterController::Shoot() {
    engine::Camera* camera = sceneCamera.get();
    if (!playerHunterActive || !combatEnabled || !camera) return;
    if (engine::Time::time() < nextShotTime) return;
    // Cast anew instead of using Update's point, since a button click can arrive after the camera
    // or the target has moved.
    const AimResult aim = FindAimPoint();
    currentAimPoint = aim.point;
    const Vector3 muzzle = GetMuzzlePosition(currentAimPoint);
    // Runs from the muzzle, not from the camera, so the shot heads for the point under the
    // crosshair. When that point is 0.43 from the hand, only 0.01 is left; its square, 0.0001, is
    // below the limit and the camera's forward is used.
    Vector3 direction = currentAimPoint - muzzle;
    if (direction.sqrMagnitude() < 0.001f) direction = camera->transform()->forward();
    if (engine::Trace::On()) TraceAim(aim);
    HunterProjectile::Spawn(muzzle, direction, projectileSpeed, projectileRadius, projectileLifetime,
                            projectileColor, transform(), projectileCollisionMask);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGunShot();
    // A shot at 10.0 with a cooldown of 0.45 allows the next at 10.45. The floor of 0.05 holds
    // even for a zero or negative setting. A refused call returns earlier and does not push the
    // time on.
    nextShotTime = engine::Time::time() + std::max(shotCooldown, 0.05f);
}

void PlayerHunterController::TraceAim(const AimResult& aim) const {
    std::string hider;
    if (const engine::Collider* collider = aim.collider.get()) {
        // The collider may sit on a child object, so the hider is looked for up the parents. A
        // miss, or a hit on something else, leaves the name empty.
        if (auto* target = collider->gameObject()->GetComponentInParent<HiderTarget>(true))
            hider = target->gameObject()->name();
    }
    engine::Trace::Emit(
        "aim", {{"obj", gameObject()->name()}, {"at", CentimetrePoint(aim.point)}, {"hider", hider}});
}

void PlayerHunterController::OnAnimatorIK(int layer) {
    (void)layer;
    engine::Animator* a = animator.get();
    if (!a) return;
    // The weights are written before the early return below, so that giving up the role sets them
    // to 0 and hands the arms back to the animation.
    const float w = playerHunterActive ? 1.0f : 0.0f;
    a->SetIKPositionWeight(AvatarIKGoal::RightHand, w);
    a->SetIKRotationWeight(AvatarIKGoal::RightHand, w);
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, w);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
    a->SetIKHintPositionWeight(AvatarIKHint::RightElbow, w * elbowHintWeight);
    // With the default hint weight of 0.8 the left elbow gets 0.8 * 0.65 = 0.52, a looser pull
    // than the right one.
    a->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, w * elbowHintWeight * 0.65f);

    const engine::Camera* camera = sceneCamera.get();
    if (!playerHunterActive || !camera || !rightUpperArm || !leftUpperArm) return;
    const Transform* cam = camera->transform();
    // Taken from the camera and not from the shoulder, so the arm runs parallel to the view line.
    Vector3 d = currentAimPoint - cam->position();
    if (d.sqrMagnitude() < 0.001f) d = cam->forward();
    d = d.normalized();
    const float R = rightArmLength;
    const float L = leftArmLength;
    const Vector3 camRight = cam->right();
    const Vector3 camUp = cam->up();
    const Vector3 bodyForward = transform()->forward();
    const Vector3 bodyRight = transform()->right();
    const Vector3 down(0.0f, -1.0f, 0.0f);
    const Vector3 rightShoulder = rightUpperArm->position();
    const Vector3 leftShoulder = leftUpperArm->position();

    // A right arm of 0.6 with a reach of 0.9 puts the hand 0.54 from the shoulder along the aim,
    // then 0.036 down. A reach below 1 leaves the elbow some bend.
    a->SetIKPosition(AvatarIKGoal::RightHand, rightShoulder + d * (R * rightArmReach) - camUp * (R * 0.06f));
    a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::LookRotation(d, camUp));
    // The left arm hangs by the world's down and the body's axes, so pitching the view does not
    // lift it. Its elbow hint sits behind the shoulder and to the left.
    a->SetIKPosition(AvatarIKGoal::LeftHand,
                     leftShoulder + down * (L * offHandDownReach) + bodyForward * (L * 0.08f));
    a->SetIKHintPosition(AvatarIKHint::RightElbow,
                         rightShoulder + d * (R * 0.32f) + camRight * (R * 0.42f) - camUp * (R * 0.18f));
    a->SetIKHintPosition(AvatarIKHint::LeftElbow, leftShoulder + down * (L * 0.45f) -
                                                      bodyForward * (L * 0.16f) - bodyRight * (L * 0.08f));
}

void PlayerHunterController::OnDestroy() {
    // Awake sets the flag only once the listeners are added, so after a failed setup there is
    // nothing to remove.
    if (!listenersAdded) return;
    if (engine::Button* b = shootButton.get()) b->onClick.RemoveListener(shootListener);
    if (engine::Button* b = shootButtonRight.get()) {
        if (b != shootButton.get()) b->onClick.RemoveListener(shootRightListener);
    }
    listenersAdded = false;
}
