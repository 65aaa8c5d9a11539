/*
 * Keeps a value from 0 to 1 in step with the anchors of a handle. Pointer presses and drags become
 * a value in MoveHandleTo, go through Set, which snaps and stores it, and come back out as anchors
 * in UpdateVisuals. Both conversions must stay exact inverses, or the handle would drift from the
 * pointer.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Scrollbar::axis() const {
    return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
}

bool Scrollbar::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Scrollbar::Stepped(float v) const {
    v = Mathf::Clamp01(v);
    // With 5 steps there are 4 gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. A count of 1 or less
    // leaves the value continuous and avoids dividing by zero.
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    float next = Stepped(v);
    // Compared after snapping, so a drag within one step raises no event.
    if (next == current) {
        UpdateVisuals();
        return;
    }
    current = next;
    // The handle is moved before listeners run, so they find it in its new place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(current);
}

void Scrollbar::SetSize(float v) {
    handleSize = Mathf::Clamp01(v);
    UpdateVisuals();
}

RectTransform* Scrollbar::Track() const {
    if (handleRect && handleRect->parentRect()) return handleRect->parentRect();
    return rectTransform();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    int a = axis();
    // Value 0.25 with size 0.2 starts at 0.25 * 0.8 = 0.2; reversed, at 1 - 0.2 - 0.2 = 0.6.
    float start = current * (1.0f - handleSize);
    if (reversed()) start = 1.0f - start - handleSize;
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = start;
    hi[a] = start + handleSize;
    if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
}

void Scrollbar::MoveHandleTo(Vector2 screenPosition) {
    RectTransform* track = Track();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screenPosition, local)) return;
    Rect r = track->rect();
    int a = axis();
    float length = r.size()[a];
    float room = length * (1.0f - handleSize);
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // room.
    if (room <= 0.0f) return;
    // Where the handle's lower edge goes, as a fraction of the room it can move in.
    float centre = (local[a] - r.min()[a]) / length - grabOffset;
    // Length 100, size 0.2, pointer at 60, no grab offset: (0.6 - 0.1) * 100 / 80 = 0.625, which
    // UpdateVisuals turns back into a start of 0.5. Results outside 0 to 1 are clamped by Stepped.
    float lowerEdge = (centre - handleSize * 0.5f) * length / room;
    SetValue(reversed() ? 1.0f - lowerEdge : lowerEdge);
}

bool Scrollbar::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::InitializePotentialDrag || Selectable::HandlesPointerEvent(type);
}

void Scrollbar::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (!IsInteractable()) return;
    if (type == PointerEventType::PointerDown) {
        // Cleared on each press, so a press on the bare track centres the handle on the pointer.
        grabOffset = 0.0f;
        RectTransform* track = Track();
        RectTransform* handle = handleRect.get();
        Vector2 local;
        if (track && handle && RectTransformUtility::RectangleContainsScreenPoint(handle, data.position) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, local)) {
            // Grabbed by the handle: it keeps its place under the pointer.
            Rect r = track->rect();
            int a = axis();
            float length = r.size()[a];
            float handleCentre = (handle->anchorMin()[a] + handle->anchorMax()[a]) * 0.5f;
            if (length > 0.0f) grabOffset = (local[a] - r.min()[a]) / length - handleCentre;
        } else {
            MoveHandleTo(data.position);
        }
    } else if (type == PointerEventType::Drag) {
        MoveHandleTo(data.position);
    }
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
