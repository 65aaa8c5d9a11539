#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue that the pointer sets by pressing or dragging along the
// slider. The fill rectangle's anchors stretch from the start to the value, and the handle's
// anchors sit at the value. Pointer positions are read against the handle's parent rectangle (or
// the fill's, or the slider's own when it has neither).
class Slider : public Selectable {
public:
    PLEXO_COMPONENT(Slider, 0)
    Slider() = default;
    Slider(const Slider& other) = default;

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Set with the scene.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    // Always within minValue..maxValue, also after they change.
    float value() const { return Clamped(current); }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    UIEvent<float> onValueChanged;

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screenPosition);
    int axis() const;
    bool reversed() const;

    float current = 0.0f;
};

}  // namespace engine
