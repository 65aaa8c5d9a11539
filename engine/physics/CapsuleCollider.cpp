/*
 * Stores a capsule's centre, radius and height, and calls ShapeChanged only when the value to be
 * stored differs from the current one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    const auto next = value;
    // The same value again changes nothing: no shape rebuild.
    if (capsuleCenter == next) return;
    capsuleCenter = next;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    // The sign is dropped before the comparison, so -0.5 on a radius of 0.5 changes nothing.
    const auto next = std::fabs(value);
    if (capsuleRadius == next) return;
    capsuleRadius = next;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    const auto next = std::fabs(value);
    if (capsuleHeight == next) return;
    capsuleHeight = next;
    ShapeChanged();
}

}  // namespace engine
