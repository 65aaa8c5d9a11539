#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// A screen-space overlay that UI graphics draw on. A root canvas (one with no canvas above it)
// covers the screen: its RectTransform is driven to the screen rectangle divided by the scale
// factor and scaled back up by it, so world units on it are screen pixels (origin bottom-left).
// Root canvases draw and take the pointer by sortingOrder (higher on top), then in hierarchy
// order; a nested canvas belongs to the canvas above it unless it overrides the sorting.
//
// The scale factor is either a constant or, with ScaleWithScreenSize, the one that maps the
// reference resolution onto the screen, blending between matching the width (0) and the height
// (1) in log space.
class Canvas : public Behaviour {
public:
    PLEXO_COMPONENT(Canvas, 0)
    static void AddRequiredComponents(GameObject& go);
    Canvas();

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Set with the scene.
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only: sort on their own
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactorValue = 1.0f;                // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};  // ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;              // ScaleWithScreenSize: 0 width, 1 height

    // The effective scale factor (a nested canvas uses its root's).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The canvas at the top of this one's chain of canvases (itself for a root).
    Canvas* rootCanvas() const;
    // True for a root canvas and a nested one with overrideSorting: it sorts on its own.
    bool SortsOnItsOwn() const;
    // The sorting order that places this canvas's graphics.
    int renderOrder() const;

    RectTransform* rectTransform() const;

    // Drives a root canvas's rectangle to the screen. The UI system calls it every frame and
    // when the screen changes.
    void DriveToScreen();
    // Lays out and rebuilds every canvas now, instead of at the next frame.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Canvas* ParentCanvas() const;
};

}  // namespace engine
