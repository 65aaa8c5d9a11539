#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Screen points and UI rectangles on overlay canvases, where world units are screen pixels and
// there is no camera: a screen point is the line through (x, y) along +Z.
class RectTransformUtility {
public:
    // The point where the screen point's line meets the rectangle's plane, in the rectangle's
    // local space (origin at its pivot). False when the plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    // The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    // Whether the screen point falls inside the rectangle (lower and left edges included).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // A world point's screen position on an overlay canvas.
    static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return Vector2(worldPoint.x, worldPoint.y); }
};

}  // namespace engine
