#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(Vector3 value) {
    sphereCenter = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    sphereRadius = std::fabs(value);
    ShapeChanged();
}

}  // namespace engine
