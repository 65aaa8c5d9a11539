/*
 * Turns a PointerClick into Press, which checks the button's state first, and leaves the other
 * pointer events to Selectable; a click is not passed on to it.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

bool Button::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesPointerEvent(type);
}

void Button::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type == PointerEventType::PointerClick) {
        Press();
        return;
    }
    Selectable::OnPointerEvent(type, data);
}

}  // namespace engine
