#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something the UI draws over its RectTransform's rectangle: the base of images and labels. It
// draws when its object is active, it is enabled and a canvas is above it; the pointer raycast
// finds it when `raycastTarget` is on (even at alpha 0).
//
// The colour it draws with is its own colour times the tint that a selectable (a button) sets on
// its target graphic, with the alpha of the canvas groups above it multiplied in.
class Graphic : public Behaviour {
public:
    static void AddRequiredComponents(GameObject& go);

    const Color& color() const { return colorValue; }
    void SetColor(const Color& value);

    // The tint a selectable applies (white when none does).
    const Color& tintColor() const { return tint; }
    void SetTintColor(const Color& value) { tint = value; }

    // Set with the scene.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above the object, or nullptr.
    Canvas* canvas() const;
    // The colour the renderer uses, before the canvas groups' alpha.
    Color drawColor() const { return colorValue * tint; }

    // Brings derived geometry up to date before raycasts and drawing (labels rebuild here).
    virtual void Rebuild() {}

protected:
    Graphic();
    Graphic(const Graphic& other) = default;

    virtual void OnColorChanged() {}

private:
    Color colorValue = Color::white();
    Color tint = Color::white();
};

}  // namespace engine
