/*
 * Freezes the player's animator on chosen frames of a pose clip from a button menu, or returns it
 * to standing. Awake binds the buttons only once the references are all there, which is why the
 * choices use the animator and the clip without testing them. Each pose choice settles the sit
 * offset as well as the animator, and sitOffsetApplied records whether the model is lowered.
 * Switching the component off undoes both the frozen speed and the offset.
 */
#include "game/character/PlayerPoseController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace {
const int kPoseState = engine::Animator::StringToHash("Base Layer.Take 001");
const int kStandState = engine::Animator::StringToHash("Base Layer.Locomotion_Stand");
const int kJump = engine::Animator::StringToHash("Jump");
const int kLand = engine::Animator::StringToHash("Land");
}  // namespace

void PlayerPoseController::AddRequiredComponents(engine::GameObject& go) {
    if (!go.GetComponent<engine::Animator>()) go.AddComponent<engine::Animator>();
}

void PlayerPoseController::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!sitOffsetTarget && transform()->childCount() > 0) sitOffsetTarget = transform()->GetChild(0);
    if (!animator || !poseClip || !emotesButton || !posesMenu || !idleButton || !tPoseButton ||
        !handsUpButton || !sitDownButton || !sitOffsetTarget) {
        engine::Log::Error(
            "Player pose system is missing an Animator, Take 001, or an existing pose UI reference.", this);
        enabled = false;
        return;
    }
    Bind(emotesButton.get(), &PlayerPoseController::TogglePosesMenu);
    Bind(idleButton.get(), &PlayerPoseController::SelectIdle);
    Bind(tPoseButton.get(), &PlayerPoseController::SelectTPose);
    Bind(handsUpButton.get(), &PlayerPoseController::SelectHandsUp);
    Bind(sitDownButton.get(), &PlayerPoseController::SelectSitDown);
}

// A choice that reaches a switched-off controller (the hider was caught, the match ended) does
// nothing: the body is a ragdoll by then and must not be posed or sunk into the floor.
void PlayerPoseController::Bind(engine::Button* button, void (PlayerPoseController::*choice)()) {
    auto handle = button->onClick.AddListener([this, choice] {
        if (isActiveAndEnabled()) (this->*choice)();
    });
    // Kept so that OnDestroy can remove the listener again; the lambda holds this and must not
    // outlive it.
    bindings.push_back({button, handle});
}

void PlayerPoseController::OnDestroy() {
    for (auto& binding : bindings)
        if (binding.button) binding.button->onClick.RemoveListener(binding.handle);
    bindings.clear();
}

void PlayerPoseController::Update() {
    if (emotesButton && !emotesButton->gameObject()->activeInHierarchy()) HideMenu();
}

void PlayerPoseController::OnDisable() {
    // A pose leaves the speed at 0, which would hold later animations still.
    if (animator) animator->speed = 1.0f;
    SetSitOffset(false);
    HideMenu();
}

void PlayerPoseController::HideMenu() {
    if (posesMenu && posesMenu->activeSelf()) posesMenu->SetActive(false);
}

void PlayerPoseController::TogglePosesMenu() {
    if (posesMenu) posesMenu->SetActive(!posesMenu->activeSelf());
}

void PlayerPoseController::SelectIdle() {
    SetSitOffset(false);
    animator->ResetTrigger(kJump);
    animator->ResetTrigger(kLand);
    animator->speed = 1.0f;
    animator->Play(kStandState, 0, 0.0f);
    // A step of zero time applies the new state at once instead of at the animator's next update.
    animator->Update(0.0f);
    if (engine::Trace::On()) engine::Trace::Emit("pose", {{"obj", gameObject()->name()}, {"pose", "idle"}});
}

void PlayerPoseController::SelectTPose() {
    SetSitOffset(false);
    ApplyPoseFrame(tPoseFrame, "t-pose");
}

void PlayerPoseController::SelectHandsUp() {
    SetSitOffset(false);
    ApplyPoseFrame(handsUpFrame, "hands-up");
}

void PlayerPoseController::SelectSitDown() {
    ApplyPoseFrame(sitDownFrame, "sit");
    SetSitOffset(true);
}

void PlayerPoseController::ApplyPoseFrame(int frame, const char* poseName) {
    // Frame 10 at 30 frames per second in a 2-second clip is 0.333 s, so Play gets 0.167. Negative
    // frames count as 0, frames past the end stop at the clip's length, and a clip of no length
    // gives 0 instead of a division by zero.
    const float rate = std::max(poseClip->frameRate, 1.0f);
    const float length = poseClip->length;
    const float clipTime =
        std::clamp(static_cast<float>(std::max(frame, 0)) / rate, 0.0f, std::max(length, 0.0f));
    const float normalized = length > 0.0f ? clipTime / length : 0.0f;
    // A trigger still set from a jump could start a transition away from the pose.
    animator->ResetTrigger(kJump);
    animator->ResetTrigger(kLand);
    animator->speed = 1.0f;
    animator->Play(kPoseState, 0, normalized);
    animator->Update(0.0f);
    // Comes last, because the frame has to be entered and evaluated before the animator is held.
    animator->speed = 0.0f;
    if (engine::Trace::On())
        engine::Trace::Emit("pose",
                            {{"obj", gameObject()->name()},
                             {"pose", poseName},
                             {"clipTime", std::round(static_cast<double>(clipTime) * 1000.0) / 1000.0}});
}

void PlayerPoseController::SetSitOffset(bool on) {
    // The offset is relative, so without this guard choosing sit twice would lower the model
    // twice. From a local y of 0 the default gives -1.12, and switching off adds 1.12 back.
    // sitPlayerYOffset must keep its value while applied, or the two do not cancel.
    if (on == sitOffsetApplied || !sitOffsetTarget) return;
    engine::Vector3 local = sitOffsetTarget->localPosition();
    local.y += on ? sitPlayerYOffset : -sitPlayerYOffset;
    sitOffsetTarget->SetLocalPosition(local);
    sitOffsetApplied = on;
}
