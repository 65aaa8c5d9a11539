/*
 * Turns pointer positions and direct sets into one clamped value and shows it through anchors. A
 * press or drag is measured along the slider's axis as a 0..1 fraction and goes through
 * SetNormalizedValue and SetValue to Set, which stores it, moves the fill and handle, and then
 * notifies. Reads clamp again, so bounds edited later take effect without a new set.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Slider::axis() const {
    return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clamped(float v) const {
    // Ordering the bounds first lets a slider with minValue 10 and maxValue 0 still clamp to
    // 0..10.
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    // Compares after clamping: 1.5 on a 0..1 slider already at 1 raises no event. The anchors are
    // still refreshed, since the bounds or direction may have changed.
    if (next == value()) {
        current = next;
        UpdateVisuals();
        return;
    }
    current = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so the slider shows its start.
    if (minValue == maxValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue, maxValue, v));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        if (reversed()) {
            // With n = 0.25 a reversed fill spans 0.75..1, and the handle below sits at 0.75.
            lo[a] = 1.0f - n;
            hi[a] = 1.0f;
        } else {
            lo[a] = 0.0f;
            hi[a] = n;
        }
        if (lo != fill->anchorMin() || hi != fill->anchorMax()) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        float at = reversed() ? 1.0f - n : n;
        lo[a] = at;
        hi[a] = at;
        if (lo != handle->anchorMin() || hi != handle->anchorMax()) handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateFromPointer(Vector2 screenPosition) {
    RectTransform* area = nullptr;
    if (handleRect && handleRect->parentRect()) {
        area = handleRect->parentRect();
    } else if (fillRect && fillRect->parentRect()) {
        area = fillRect->parentRect();
    } else {
        area = rectTransform();
    }
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screenPosition, local)) return;
    Rect r = area->rect();
    int a = axis();
    float length = r.size()[a];
    if (length <= 0.0f) return;
    // In an area from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Positions past the ends clamp to them.
    float n = Mathf::Clamp01((local[a] - r.min()[a]) / length);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

bool Slider::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag || type == PointerEventType::Drag ||
           Selectable::HandlesPointerEvent(type);
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (!IsInteractable()) return;
    if (type == PointerEventType::PointerDown || type == PointerEventType::Drag)
        UpdateFromPointer(data.position);
    if (type == PointerEventType::InitializePotentialDrag) data.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value within the bounds without raising onValueChanged.
    current = Clamped(current);
    UpdateVisuals();
}

}  // namespace engine
