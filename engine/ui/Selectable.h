#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEventHandler.h"

namespace engine {

class Graphic;
class RectTransform;

// The tints a selectable gives its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
};

// The base of the controls (button, slider, scroll bar, input field): it can be switched off for
// interaction, by itself or by a canvas group above it, and tints its target graphic for its
// state (normal, highlighted under the pointer, pressed, selected, disabled). The tint changes at
// once; there is no cross-fade. A selectable without a target graphic takes the graphic on its own
// object when it wakes.
class Selectable : public Behaviour, public PointerEventHandler {
public:
    static void AddRequiredComponents(GameObject& go);

    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactableValue; }
    void SetInteractable(bool value);
    // Its own switch, its enabled state and every canvas group above it.
    bool IsInteractable() const;

    // Set with the scene.
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    SelectionState currentSelectionState() const;
    bool IsPressed() const { return pressed; }
    bool IsHighlighted() const { return hovered; }
    // Makes it the event system's selected object.
    void Select();
    RectTransform* rectTransform() const;

    // Re-applies the tint for the current state (the UI system does so every frame).
    void ApplyTint();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

    // The event system calls these as the selected object changes.
    virtual void OnSelect() { selected = true; }
    virtual void OnDeselect() { selected = false; }

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool interactableValue = true;
    bool pressed = false;
    bool hovered = false;
    bool selected = false;
};

}  // namespace engine
