#include "engine/ui/touch/Joystick.h"

#include <algorithm>

namespace engine {

float Joystick::EffectiveRadius() const {
    if (radius > 0.0f) return radius;
    Rect r = ScreenRect();
    return std::min(std::abs(r.width), std::abs(r.height)) * 0.5f;
}

Vector2 Joystick::DeflectionAt(Vector2 point) const {
    float range = EffectiveRadius();
    if (!(range > 0.0f)) return Vector2::zero();
    Vector2 d = (point - ScreenRect().center()) / range;
    // Only beyond the rim is the value touched: inside it the game gets the exact ratio.
    if (d.sqrMagnitude() > 1.0f) d = d.normalized();
    return d;
}

}  // namespace engine
