/*
 * Keeps one camera takeover going across frames. Update watches whether a hunt is on and shows or
 * hides the button, while LateUpdate moves the scene camera as long as an override is active. A
 * click or the end of the hunt goes through SetSpectating, which on the way in saves the player's
 * view and switches the gameplay camera off, and in both directions starts a timed flight. The
 * return flight reads that saved view, so BeginCameraOverride has to succeed before any flight
 * starts. The reported state is not stored: it follows from the override, spectating and
 * transition flags.
 */
#include "game/ai/HunterSpectateController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "game/ai/HunterBrain.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/GameplayNames.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Depth first, an object before its children, so the first match in hierarchy order wins. A
// matching name without a Button does not end the search: its children are still tried.
engine::Button* FindButtonBelow(Transform* t) {
    const std::string& name = t->gameObject()->name();
    if (engine::Names::EqualsIgnoreCase(name, GameplayNames::kSpectateButton) ||
        engine::Names::EqualsIgnoreCase(name, GameplayNames::kSpectateButtonAlt)) {
        if (auto* button = t->gameObject()->GetComponent<engine::Button>()) return button;
    }
    for (int i = 0; i < t->childCount(); ++i) {
        if (engine::Button* found = FindButtonBelow(t->GetChild(i))) return found;
    }
    return nullptr;
}

// Here the name alone decides, and `t` itself can be the match.
GameObject* FindNamedBelow(Transform* t, const char* wanted) {
    if (engine::Names::EqualsIgnoreCase(t->gameObject()->name(), wanted)) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i) {
        if (GameObject* found = FindNamedBelow(t->GetChild(i), wanted)) return found;
    }
    return nullptr;
}

}  // namespace

const char* HunterSpectateController::StateName(ViewState state) {
    switch (state) {
        case ViewState::Idle:
            return "idle";
        case ViewState::FlyingToHunter:
            return "flying to the hunter";
        case ViewState::Following:
            return "following";
        case ViewState::FlyingBack:
            return "flying back";
    }
    return "idle";
}

// The override flag is tested first because the other two only mean something while the camera is
// held. Held but no longer spectating is the return flight.
HunterSpectateController::ViewState HunterSpectateController::State() const {
    if (!cameraOverrideActive) return ViewState::Idle;
    if (isSpectating) return transitionActive ? ViewState::FlyingToHunter : ViewState::Following;
    return ViewState::FlyingBack;
}

// A missing required reference disables the component and returns before the listener is added.
// The overlay is optional and only costs a warning.
void HunterSpectateController::Awake() {
    ResolveReferences();
    if (!spectateButton || !gameplayCamera || !hunterBrain) {
        engine::Log::Error(
            "Hunter spectating requires the existing Spectate Button, Third Person Camera, and HunterBrain.",
            this);
        enabled = false;
        return;
    }
    sceneCamera = gameplayCamera->GetComponent<engine::Camera>();
    if (!sceneCamera) {
        engine::Log::Error("Hunter spectating could not find the gameplay Camera.", this);
        enabled = false;
        return;
    }
    if (!overlayImage) {
        engine::Log::Warning(
            "Hunter spectating could not find 'Overlay Image' under MainCanvas. Save that existing UI object "
            "with "
            "this exact name to enable the overlay.",
            this);
    }
    // The lambda captures `this`, so the handle is kept for OnDestroy to remove it before the
    // object is gone.
    toggleListener = spectateButton->onClick.AddListener([this] { ToggleSpectating(); });
    listenerAdded = true;
    SetOverlayShown(false);
    SetLabel("Spectate");
    spectateButton->gameObject()->SetActive(false);
}

// Fills only empty references, so those set in the scene win. The button comes before its label,
// which is looked up beneath it.
void HunterSpectateController::ResolveReferences() {
    if (!hunterBrain) hunterBrain = engine::FindObjectOfType<HunterBrain>();
    if (!gameplayCamera) gameplayCamera = engine::FindObjectOfType<ThirdPersonCamera>();
    if (!spectateButton) spectateButton = FindButtonBelow(transform());
    if (!spectateText && spectateButton)
        spectateText = spectateButton->GetComponentInChildren<engine::Text>(true);
    if (!overlayImage) overlayImage = FindNamedBelow(transform(), GameplayNames::kOverlayImage);
}

bool HunterSpectateController::HunterIsHunting() const {
    const HunterBrain* brain = hunterBrain.get();
    // A hunter switched off mid-hunt no longer runs its brain, so nothing else would end the hunt.
    if (!brain || !brain->gameObject()->activeInHierarchy()) return false;
    return brain->startHunting && brain->State() != HunterBrain::HunterState::Dormant &&
           !brain->HuntComplete();
}

// Asks again about the hunt, since a click can come after the hunt ended but before Update has
// hidden the button.
void HunterSpectateController::ToggleSpectating() {
    if (!HunterIsHunting()) return;
    SetSpectating(!isSpectating);
}

void HunterSpectateController::Update() {
    const bool hunting = HunterIsHunting();
    // Acts only on the frame the answer changes. A hunt that ends while watched starts the flight
    // back and hides the button in the same frame.
    if (hunting == huntWasActive) return;
    huntWasActive = hunting;
    if (!hunting && isSpectating) SetSpectating(false);
    if (engine::Button* button = spectateButton.get()) button->gameObject()->SetActive(hunting);
}

void HunterSpectateController::SetSpectating(bool spectate) {
    // Both conditions are needed: repeating the current mode while the camera is held would
    // restart the flight.
    if (spectate == isSpectating && cameraOverrideActive) return;
    if (spectate) {
        // A camera that cannot be taken over leaves the view as it is: showing Cancel over the
        // player's own view would tell them they are watching when they are not.
        if (!BeginCameraOverride()) {
            isSpectating = false;
            SetLabel("Spectate");
            SetOverlayShown(false);
            TraceStateChange();
            return;
        }
        isSpectating = true;
        SetLabel("Cancel");
        SetOverlayShown(true);
        BeginTransition();
    } else if (cameraOverrideActive) {
        isSpectating = false;
        SetLabel("Spectate");
        SetOverlayShown(false);
        BeginTransition();
    } else {
        SetLabel("Spectate");
        SetOverlayShown(false);
        isSpectating = false;
    }
    TraceStateChange();
}

bool HunterSpectateController::BeginCameraOverride() {
    // Reversing during the flight back comes through here with the camera still held. Saving again
    // would record the gameplay camera as disabled, and it would stay off after the return.
    if (cameraOverrideActive) return true;
    ThirdPersonCamera* camera = gameplayCamera.get();
    engine::Camera* scene = sceneCamera.get();
    if (!camera || !scene) return false;
    Transform* target = camera->target.get();
    Transform* pivot = camera->pivot.get();
    if (!target || !pivot) {
        engine::Log::Error("The Third Person Camera is missing its player target or pivot.", camera);
        return false;
    }
    // Kept relative to the player, who may move meanwhile: an offset of (0, 1.6, 0) taken at x =
    // 10 puts the pivot above x = 12 if the player has gone there.
    savedPlayerPivotOffset = pivot->position() - target->position();
    savedPlayerPivotRotation = pivot->rotation();
    if (camera->firstPersonMode) {
        // Zero doubles as the first-person mark that GetDesiredCameraPose tests for.
        savedPlayerDistance = 0.0f;
    } else {
        savedPlayerDistance =
            engine::Mathf::Clamp(Vector3::Distance(scene->transform()->position(), pivot->position()),
                                 camera->minDistance, camera->maxDistance);
    }
    gameplayCameraWasEnabled = camera->enabled;
    camera->enabled = false;
    cameraOverrideActive = true;
    return true;
}

// Starts from wherever the camera is now, so turning round in mid-flight does not jump. The new
// flight takes the full duration again.
void HunterSpectateController::BeginTransition() {
    if (engine::Camera* scene = sceneCamera.get()) {
        transitionStartPosition = scene->transform()->position();
        transitionStartRotation = scene->transform()->rotation();
    }
    transitionElapsed = 0.0f;
    transitionActive = true;
}

void HunterSpectateController::LateUpdate() {
    engine::Camera* scene = sceneCamera.get();
    if (!cameraOverrideActive || !scene) return;
    Transform* cam = scene->transform();
    const float dt = engine::Time::unscaledDeltaTime();
    // Worked out anew each frame, so a flight ends on a hunter or player who moved during it.
    const Pose desired = GetDesiredCameraPose(isSpectating);
    if (transitionActive) {
        transitionElapsed += dt;
        // The floor of 0.05 keeps a zero duration from dividing by zero.
        const float t = engine::Mathf::Clamp01(transitionElapsed / std::max(transitionDuration, 0.05f));
        // Eases in and out: 0.175 s into a 0.7 s flight t is 0.25 and s about 0.156. At t = 1 s is
        // exactly 1, so the flight lands on the desired pose.
        const float s = t * t * (3.0f - 2.0f * t);
        cam->SetPositionAndRotation(Vector3::LerpUnclamped(transitionStartPosition, desired.position, s),
                                    Quaternion::SlerpUnclamped(transitionStartRotation, desired.rotation, s));
        if (t >= 1.0f) {
            transitionActive = false;
            // Only the return flight hands the camera back. This precedes the trace so that the
            // state already reads idle.
            if (!isSpectating) FinishReturnToPlayer();
            TraceStateChange();
        }
    } else if (isSpectating) {
        // Exponential smoothing that does not depend on frame rate: at sharpness 7 one step of
        // 1/30 s covers about 0.21 of the gap, the same as two steps of 1/60 s. The share stays
        // below 1, so it cannot overshoot.
        const float a = 1.0f - std::exp(-std::max(followSharpness, 0.1f) * dt);
        cam->SetPositionAndRotation(Vector3::LerpUnclamped(cam->position(), desired.position, a),
                                    Quaternion::SlerpUnclamped(cam->rotation(), desired.rotation, a));
    }
}

HunterSpectateController::Pose HunterSpectateController::GetDesiredCameraPose(bool hunterView) const {
    Pose pose;
    const engine::Camera* scene = sceneCamera.get();
    pose.rotation = scene ? scene->transform()->rotation() : Quaternion::identity();
    Vector3 focus;
    Vector3 desired;
    bool firstPerson = false;
    if (hunterView) {
        const HunterBrain* brain = hunterBrain.get();
        // With the hunter gone the camera holds its present pose.
        if (!brain) return scene ? Pose{scene->transform()->position(), pose.rotation} : pose;
        const Transform* hunter = brain->transform();
        focus = hunter->position() + Vector3::up() * focusHeight;
        // With the default values the camera sits 4.5 m behind the hunter and 2.5 m above its
        // position, 1.35 for the focus plus 1.15.
        desired = focus - hunter->forward() * followDistance + Vector3::up() * cameraHeight;
    } else {
        const ThirdPersonCamera* camera = gameplayCamera.get();
        const Transform* target = camera ? camera->target.get() : nullptr;
        focus = (target ? target->position() : Vector3::zero()) + savedPlayerPivotOffset;
        if (savedPlayerDistance <= 0.001f) {
            firstPerson = true;
            desired = focus + (camera ? camera->GetFirstPersonWorldOffset(savedPlayerPivotRotation)
                                      : Vector3::zero());
        } else {
            desired = focus - (savedPlayerPivotRotation * Vector3::forward()) * savedPlayerDistance;
        }
    }
    pose.position = ResolveCameraCollision(focus, desired);
    if (firstPerson) {
        pose.rotation = savedPlayerPivotRotation;
    } else {
        // Aimed from the position after the collision test, so a camera pulled in still looks at
        // the focus. Within 1 cm of it there is no usable direction, and the current rotation
        // stays.
        const Vector3 toFocus = focus - pose.position;
        if (toFocus.sqrMagnitude() > 0.0001f)
            pose.rotation = Quaternion::LookRotation(toFocus, Vector3::up());
    }
    return pose;
}

Vector3 HunterSpectateController::ResolveCameraCollision(Vector3 focusPoint, Vector3 desiredPosition) const {
    const Vector3 offset = desiredPosition - focusPoint;
    const float distance = offset.magnitude();
    const ThirdPersonCamera* camera = gameplayCamera.get();
    // Too short an offset has no direction to divide out.
    if (distance <= 0.001f || !camera) return desiredPosition;
    const Vector3 direction = offset / distance;
    engine::RaycastHit hit;
    // Stops 0.1 m before the hit but no nearer than 0.15 m to the focus: a hit at 2 m gives 1.9 m,
    // one at 0.2 m gives 0.15 m.
    if (engine::Physics::SphereCast(focusPoint, camera->collisionRadius, direction, hit, distance,
                                    camera->collisionMask, engine::QueryTriggerInteraction::Ignore))
        return focusPoint + direction * std::max(hit.distance - 0.1f, 0.15f);
    return desiredPosition;
}

// Puts the pivot back at the saved view before the gameplay camera is switched on, so that it
// resumes from there. The override ends even if that camera is gone, and its earlier enabled state
// is restored, whichever it was.
void HunterSpectateController::FinishReturnToPlayer() {
    ThirdPersonCamera* camera = gameplayCamera.get();
    if (camera) {
        Transform* target = camera->target.get();
        Transform* pivot = camera->pivot.get();
        if (target && pivot)
            pivot->SetPositionAndRotation(target->position() + savedPlayerPivotOffset,
                                          savedPlayerPivotRotation);
    }
    cameraOverrideActive = false;
    if (camera) camera->enabled = gameplayCameraWasEnabled;
}

void HunterSpectateController::SetLabel(const char* text) {
    if (engine::Text* label = spectateText.get()) label->SetText(text);
}

void HunterSpectateController::SetOverlayShown(bool shown) {
    GameObject* overlay = overlayImage.get();
    if (!overlay) return;
    // It lies over the spectate button: it must never take the button's clicks.
    if (auto* graphic = overlay->GetComponent<engine::Graphic>()) graphic->raycastTarget = false;
    overlay->SetActive(shown);
}

void HunterSpectateController::TraceStateChange() {
    const ViewState now = State();
    if (now == tracedState) return;
    // Recorded even with tracing off, so switching it on later reports only new changes.
    tracedState = now;
    if (engine::Trace::On()) engine::Trace::Emit("spectate", {{"state", StateName(now)}});
}

void HunterSpectateController::OnDestroy() {
    if (listenerAdded) {
        if (engine::Button* button = spectateButton.get()) button->onClick.RemoveListener(toggleListener);
        listenerAdded = false;
    }
    // Destroyed while holding the camera: the gameplay camera gets its enabled state back at once,
    // without a flight.
    if (cameraOverrideActive) {
        if (ThirdPersonCamera* camera = gameplayCamera.get()) camera->enabled = gameplayCameraWasEnabled;
    }
}
