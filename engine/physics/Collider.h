#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderRuntime;
class PhysicsWorld;
}  // namespace detail

enum class ColliderKind { Box, Sphere, Capsule, Mesh, CharacterController };

// A shape that rays, sweeps and overlaps meet and that rigid bodies collide with. It takes the
// layer of its object and its pose from its transform (before every step and every query). A
// collider on the same object as a Rigidbody, or below one, moves with that body; every other
// solid collider is static scenery. A trigger is met by queries that ask for triggers only and
// never blocks bodies.
class Collider : public Component {
public:
    // Reads and assigns like a bool; a change applies to the physics world at once.
    class EnabledSwitch {
    public:
        explicit EnabledSwitch(Collider* owner) : owner(owner) {}
        EnabledSwitch(const EnabledSwitch&) = delete;
        EnabledSwitch& operator=(const EnabledSwitch&) = delete;
        EnabledSwitch& operator=(bool on);
        operator bool() const;

    private:
        Collider* owner;
    };

    ~Collider() override;

    EnabledSwitch enabled{this};

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);

    // World-space box around the shape as its transform is now; empty (all zero) while the
    // collider is disabled or its object inactive.
    Bounds bounds() const;

    // The body this collider moves with: the nearest Rigidbody on its object or above it.
    Rigidbody* attachedRigidbody() const;

    // The ray against this collider alone (layers and the trigger rule do not apply), with its
    // transform as it is at the call. Misses when the collider is disabled or contains the ray's
    // origin, and on the back faces of a mesh.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual ColliderKind kind() const = 0;

    // Engine use.
    detail::ColliderRuntime* runtime() const { return state.get(); }

protected:
    Collider();
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // Subclasses call this when a setter changed the shape.
    void ShapeChanged();

private:
    bool trigger = false;
    std::unique_ptr<detail::ColliderRuntime> state;
};

}  // namespace engine
