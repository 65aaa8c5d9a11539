#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (local space); the radius scales with the largest axis of the
// object's scale.
class SphereCollider final : public Collider {
public:
    PLEXO_COMPONENT(SphereCollider, 0)

    Vector3 center() const { return sphereCenter; }
    void SetCenter(Vector3 value);
    float radius() const { return sphereRadius; }
    void SetRadius(float value);

    ColliderKind kind() const override { return ColliderKind::Sphere; }

private:
    Vector3 sphereCenter = Vector3::zero();
    float sphereRadius = 0.5f;
};

}  // namespace engine
