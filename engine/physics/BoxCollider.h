#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local space (so scaled by its transform).
class BoxCollider final : public Collider {
public:
    PLEXO_COMPONENT(BoxCollider, 0)

    Vector3 center() const { return boxCenter; }
    void SetCenter(Vector3 value);
    Vector3 size() const { return boxSize; }
    void SetSize(Vector3 value);

    ColliderKind kind() const override { return ColliderKind::Box; }

private:
    Vector3 boxCenter = Vector3::zero();
    Vector3 boxSize = Vector3::one();
};

}  // namespace engine
