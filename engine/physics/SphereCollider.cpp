/*
 * Stores the sphere's centre and radius, announcing a shape change only when a value differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(Vector3 value) {
    if (sphereCenter == value) return;
    sphereCenter = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    // A radius of -2 is kept as 2.
    const float next = std::fabs(value);
    if (sphereRadius == next) return;
    sphereRadius = next;
    ShapeChanged();
}

}  // namespace engine
