#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's local Y axis around `center`. `height` includes both caps and is
// never less than twice the radius; the radius scales with the larger of the X and Z scales,
// the height with the Y scale.
class CapsuleCollider final : public Collider {
public:
    PLEXO_COMPONENT(CapsuleCollider, 0)

    Vector3 center() const { return capsuleCenter; }
    void SetCenter(Vector3 value);
    float radius() const { return capsuleRadius; }
    void SetRadius(float value);
    float height() const { return capsuleHeight; }
    void SetHeight(float value);

    ColliderKind kind() const override { return ColliderKind::Capsule; }

private:
    Vector3 capsuleCenter = Vector3::zero();
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
};

}  // namespace engine
