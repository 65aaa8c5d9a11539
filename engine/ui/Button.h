#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control that raises onClick when the pointer is pressed and released on it, or when Press()
// is called, while it is active and interactable.
class Button : public Selectable {
public:
    PLEXO_COMPONENT(Button, 0)
    Button() = default;
    Button(const Button& other) = default;

    UIEvent<> onClick;

    // Clicks it as the pointer would (nothing when it is inactive or not interactable).
    void Press();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine
