/*
 * Each query builds on the one before: the world point on the rectangle's plane, that point in
 * local space, then the containment test against rect(). A false result from the plane step is
 * passed on.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    // Set before the checks, so a false return still leaves the screen point at z 0.
    worldPoint = Vector3(screenPoint, 0.0f);
    if (!rect) return false;
    Vector3 normal = rect->rotation() * Vector3::back();
    Vector3 onPlane = rect->position();
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction = Vector3::forward();
    float facing = Vector3::Dot(direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    // The normal's sign cancels out in the division, and t may be negative, so planes behind z 0
    // are hit too.
    float t = Vector3::Dot(onPlane - origin, normal) / facing;
    worldPoint = origin + direction * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    // This also catches a null `rect` before it is dereferenced below.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine
