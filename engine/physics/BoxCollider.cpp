#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vector3 value) {
    boxCenter = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    boxSize = Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    ShapeChanged();
}

}  // namespace engine
