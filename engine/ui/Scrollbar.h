#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A handle that slides along its track: `value` (0..1) is where it is, `size` (0..1) how much of
// the track it covers. Pressing the track moves the handle's centre to the pointer; dragging moves
// it with the pointer. With numberOfSteps above 1 the value snaps to that many even steps.
class Scrollbar : public Selectable {
public:
    PLEXO_COMPONENT(Scrollbar, 0)
    Scrollbar() = default;
    Scrollbar(const Scrollbar& other) = default;

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Set with the scene.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;

    float value() const { return current; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return handleSize; }
    void SetSize(float value);

    UIEvent<float> onValueChanged;

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Stepped(float value) const;
    void UpdateVisuals();
    void MoveHandleTo(Vector2 screenPosition);
    RectTransform* Track() const;
    int axis() const;
    bool reversed() const;

    float current = 0.0f;
    float handleSize = 0.2f;
    float grabOffset = 0.0f;  // from the handle's centre to the pointer along the axis, in track units
};

}  // namespace engine
