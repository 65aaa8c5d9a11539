#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vector3 value) {
    const auto next = value;
    // The same value again changes nothing: no shape rebuild.
    if (boxCenter == next) return;
    boxCenter = next;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    const auto next = Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    if (boxSize == next) return;
    boxSize = next;
    ShapeChanged();
}

}  // namespace engine
