/*
 * Connects the two side buttons to the player's profile and animates the panel in. Awake resolves
 * what the scene left empty and adds the click listeners; enabling the panel then clears the
 * highlights and starts the entrance. A click stores the mode before it updates the highlights and
 * the Next button, while the entrance writes only scale, rotation and alpha, so the two don't
 * disturb each other. Stopping the sequence and writing the rest pose go together, so
 * half-finished values don't carry over into the next showing.
 */
#include "game/frontend/ModeSelection.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "game/frontend/PlayerProfile.h"

using engine::CanvasGroup;
using engine::Ease;
using engine::Transform;
using engine::Tween;
using engine::UITween;
using engine::Vector3;

void ModeSelection::Awake() {
    Transform* self = transform();
    // Exact, case-sensitive paths of direct children.
    if (!hiderMode && self->childCount() > 0) {
        if (Transform* t = self->Find("1")) hiderMode = t->GetComponent<engine::Button>();
    }
    if (!HunterMode && self->childCount() > 0) {
        if (Transform* t = self->Find("2")) HunterMode = t->GetComponent<engine::Button>();
    }
    auto objectAt = [self](const char* path) -> engine::GameObject* {
        Transform* t = self->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    if (!hiderHighlight) hiderHighlight = objectAt("1/Highlight");
    if (!hunterHighlight) hunterHighlight = objectAt("2/Highlight");
    if (!nextButton) nextButton = objectAt("Next button");
    if (!panelName) panelName = self->Find("Panel Name");
    // Order matters: the rects come from the buttons resolved above, and the canvas groups from
    // the rects. A missing button leaves both empty, and the animation then skips that part.
    hiderRect = hiderMode ? hiderMode->transform() : nullptr;
    hunterRect = HunterMode ? HunterMode->transform() : nullptr;
    panelNameCanvas = GetOrAddCanvasGroup(panelName.get());
    hiderCanvas = GetOrAddCanvasGroup(hiderRect.get());
    hunterCanvas = GetOrAddCanvasGroup(hunterRect.get());
    if (hiderMode) hiderListener = hiderMode->onClick.AddListener([this] { SelectHiderMode(); });
    if (HunterMode) hunterListener = HunterMode->onClick.AddListener([this] { SelectHunterMode(); });
}

void ModeSelection::OnDestroy() {
    if (hiderMode) hiderMode->onClick.RemoveListener(hiderListener);
    if (HunterMode) HunterMode->onClick.RemoveListener(hunterListener);
}

void ModeSelection::OnEnable() {
    // Only the display is cleared. The profile keeps the mode stored last, but Next stays hidden
    // until a side is picked again.
    ClearSelection();
    PlayEntranceAnimation();
}

void ModeSelection::OnDisable() {
    // The kill comes first, since a tween still running could overwrite the rest pose.
    KillEntrance();
    SetRestPose();
}

void ModeSelection::SelectHiderMode() {
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hider);
    SetSelection(true);
}

void ModeSelection::SelectHunterMode() {
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hunter);
    SetSelection(false);
}

void ModeSelection::SetSelection(bool hiderSelected) {
    if (hiderHighlight) hiderHighlight->SetActive(hiderSelected);
    if (hunterHighlight) hunterHighlight->SetActive(!hiderSelected);
    if (nextButton) nextButton->SetActive(true);
}

void ModeSelection::ClearSelection() {
    if (hiderHighlight) hiderHighlight->SetActive(false);
    if (hunterHighlight) hunterHighlight->SetActive(false);
    if (nextButton) nextButton->SetActive(false);
}

CanvasGroup* ModeSelection::GetOrAddCanvasGroup(Transform* target) {
    if (!target) return nullptr;
    if (auto* group = target->GetComponent<CanvasGroup>()) return group;
    return target->gameObject()->AddComponent<CanvasGroup>();
}

void ModeSelection::SetVisualState(Transform* target, CanvasGroup* canvasGroup, float scale, float rotation,
                                   float alpha) {
    if (target) {
        target->SetLocalScale(Vector3(scale, scale, scale));
        target->SetLocalRotation(engine::Quaternion::Euler(0, 0, rotation));
    }
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

// Adds one step to the sequence: the scale tween sets its length, and the joined rotation and fade
// start with it but end sooner. For 0.42 s the rotation takes 0.357 s and the fade about 0.302 s.
// Without a target or canvas group the step is left out.
void ModeSelection::AppendEntrance(Transform* target, CanvasGroup* canvasGroup, float duration, Ease ease) {
    if (!target || !canvasGroup) return;
    entranceSequence->Append(Tween::LocalScale(target, 1.0f, duration)->SetEase(ease));
    entranceSequence->Join(Tween::LocalRotationZ(target, 0.0f, 0.85f * duration)->SetEase(Ease::OutCubic));
    entranceSequence->Join(UITween::Alpha(engine::Ref<CanvasGroup>(canvasGroup), 1.0f, 0.72f * duration));
}

void ModeSelection::KillEntrance() {
    if (entranceSequence) entranceSequence->Kill(false);
    entranceSequence = nullptr;
}

void ModeSelection::SetRestPose() {
    SetVisualState(panelName.get(), panelNameCanvas.get(), 1.0f, 0.0f, 1.0f);
    SetVisualState(hiderRect.get(), hiderCanvas.get(), 1.0f, 0.0f, 1.0f);
    SetVisualState(hunterRect.get(), hunterCanvas.get(), 1.0f, 0.0f, 1.0f);
}

void ModeSelection::PlayEntranceAnimation() {
    KillEntrance();
    SetRestPose();
    // The start values are written before the sequence runs, so the parts stay transparent through
    // the delay instead of showing at full size first.
    SetVisualState(panelName.get(), panelNameCanvas.get(), 0.78f, 0.0f, 0.0f);
    SetVisualState(hiderRect.get(), hiderCanvas.get(), 0.86f, -3.0f, 0.0f);
    SetVisualState(hunterRect.get(), hunterCanvas.get(), 0.86f, 3.0f, 0.0f);

    entranceSequence = engine::Sequence::Create();
    entranceSequence->SetUpdate(true).SetDelay(std::max(0.0f, animationDelay));
    AppendEntrance(panelName.get(), panelNameCanvas.get(), 0.52f, Ease::OutBack);
    entranceSequence->AppendInterval(0.08f);
    AppendEntrance(hiderRect.get(), hiderCanvas.get(), 0.42f, Ease::OutBack);
    // The hunter button's tweens go in one after the other, each 0.28 s before the end so far.
    if (hunterRect && hunterCanvas) {
        // Measured from the end of the delay with all parts present, the steps so far end at 0.52
        // + 0.08 + 0.42 = 1.02 s. The scale thus runs from 0.74 to 1.16 s, the rotation from 0.88
        // to 1.26 s and the fade from 0.98 to 1.28 s. Each Insert reads the length left by the one
        // before it, so their order sets the timing.
        entranceSequence->Insert(entranceSequence->Duration() - 0.28f,
                                 Tween::LocalScale(hunterRect, 1.0f, 0.42f)->SetEase(Ease::OutBack));
        entranceSequence->Insert(entranceSequence->Duration() - 0.28f,
                                 Tween::LocalRotationZ(hunterRect, 0.0f, 0.38f)->SetEase(Ease::OutCubic));
        entranceSequence->Insert(entranceSequence->Duration() - 0.28f,
                                 UITween::Alpha(hunterCanvas, 1.0f, 0.30f));
    }
}
