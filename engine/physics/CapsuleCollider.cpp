#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    capsuleCenter = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    capsuleRadius = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    capsuleHeight = std::fabs(value);
    ShapeChanged();
}

}  // namespace engine
