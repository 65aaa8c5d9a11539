#pragma once

// Engine-internal (includes Bullet): Bullet's dynamics world with the engine's rule for when a
// body comes to rest.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// A body comes to rest once its kinetic energy per kilogram has stayed under kSleepEnergy for
// Bullet's deactivation time (2 s); an island of bodies linked by joints and contacts falls asleep
// when all of them have. Bullet's own test holds the speed of the centre and the turning rate each
// under a fixed figure, which a small part never meets while it rests against a joint limit: a
// forearm that turns at 1 rad/s about its own length for one step moves its surface by a
// millimetre, but reads as turning ten times too fast, so a caught ragdoll never slept. (Kinematic
// bodies are not in this pass; the physics world puts them to sleep once they stand still.)
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    // What a body moving at 0.1 m/s without turning has, in J/kg.
    static constexpr btScalar kSleepEnergy = btScalar(0.005);

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Kinetic energy per kilogram, of moving and of turning; 0 for a body without mass.
    static btScalar EnergyPerKilogram(const btRigidBody& body);

protected:
    void updateActivationState(btScalar timeStep) override;
};

}  // namespace engine::detail
