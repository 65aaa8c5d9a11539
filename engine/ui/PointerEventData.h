#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

// A graphic under a screen point, with its place in the draw order (higher is nearer the top).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;  // index in the draw list
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What a pointer (the mouse, one finger, or a scripted click) is doing, as handed to the
// pointer-event handlers. Positions are screen pixels, origin bottom-left.
class PointerEventData {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kScriptedPointerId = -100;

    int pointerId = kMousePointerId;
    Vector2 position;
    Vector2 delta;          // movement since the last frame
    Vector2 pressPosition;  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the object the press hit, whether it took it or not
    Ref<GameObject> pointerDrag;      // the object being dragged, or to be dragged
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;  // unscaled time of the last click

    // A handler may mark the event as dealt with; the event system does not look at it.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
