/*
 * Tracks pressed, hovered and selected flags and turns them, with the interactable checks, into
 * one state that picks the tint of the target graphic. Pointer events and the enable and disable
 * hooks change the flags and then call ApplyTint. Derived controls that override these hooks
 * should call the base versions, or flags, registration and tint fall out of step.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Selectable::AddRequiredComponents(GameObject& go) {
    if (!RectTransform::Of(go.transform())) go.AddComponent<RectTransform>();
}

// The pressed, hovered and selected flags are left out, so a copy starts idle even if its source
// is in use.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      PointerEventHandler(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      interactableValue(other.interactableValue) {}

RectTransform* Selectable::rectTransform() const {
    return RectTransform::Of(transform());
}

void Selectable::SetInteractable(bool value) {
    if (value == interactableValue) return;
    interactableValue = value;
    // Drops a press in progress, so that switching interaction back on does not show the control
    // as pressed.
    if (!value) pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactableValue || !isActiveAndEnabled()) return false;
    return CanvasGroup::EffectOn(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority. A press also selects, so after release the control shows Selected
    // rather than Highlighted, even with the pointer still over it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (selected) return SelectionState::Selected;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetTintColor(c * colors.colorMultiplier);
}

bool Selectable::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerEnter || type == PointerEventType::PointerExit;
}

void Selectable::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    (void)data;
    switch (type) {
        case PointerEventType::PointerDown:
            // Only the press depends on being interactable. Release, enter and exit are recorded
            // regardless, so the flags are right when interaction returns.
            if (IsInteractable()) {
                pressed = true;
                Select();
            }
            break;
        case PointerEventType::PointerUp:
        case PointerEventType::Cancel:
            pressed = false;
            break;
        case PointerEventType::PointerEnter:
            hovered = true;
            break;
        case PointerEventType::PointerExit:
            hovered = false;
            break;
        default:
            break;
    }
    ApplyTint();
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins over the one found on the object.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UISystem::Get().Add(this);
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed = false;
    hovered = false;
    // Uses Find with a null check, unlike OnEnable, so disabling also works when there is no UI
    // system.
    if (UISystem* ui = UISystem::Find()) ui->Remove(this);
    ApplyTint();
}

}  // namespace engine
