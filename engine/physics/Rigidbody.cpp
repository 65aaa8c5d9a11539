/*
 * Keeps a body's settings on the component and mirrors them into a Bullet body while it is in a
 * physics world. Enabling adds the runtime state to the world of the object's scene; disabling or
 * destroying takes it out. Setters store their value first, then have the world reapply the
 * settings or rebuild the body. Velocities set outside a world wait in the pending fields, while
 * forces and torques given there are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/BodyRuntime.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// The Bullet body of a Rigidbody that is in a world, made current; null otherwise.
btRigidBody* LiveBody(detail::BodyRuntime* state) {
    if (!state || !state->world) return nullptr;
    // Prepare comes before the body is read, so a body it creates or replaces is the one returned.
    // The result can still be null, and callers test for it.
    state->world->Prepare();
    return state->body.get();
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The runtime state is not copied, so two components never share a Bullet body. Velocities go
// through the getters, which gives the copy of a moving body its present motion.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      bodyMass(other.bodyMass),
      linearDrag(other.linearDrag),
      angularDamping(other.angularDamping),
      kinematic(other.kinematic),
      gravity(other.gravity),
      collisions(other.collisions),
      pendingVelocity(other.velocity()),
      pendingAngularVelocity(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    // The world is handed a raw pointer to the state, so it must let go before the unique_ptr
    // frees it.
    if (state && state->world) state->world->Remove(state.get());
}

void Rigidbody::OnEnable() {
    // Made on the first enable and reused by later ones.
    if (!state) state = std::make_unique<detail::BodyRuntime>(this);
    detail::PhysicsSystem::Get().WorldFor(gameObject()->scene()).Add(state.get());
}

void Rigidbody::OnDisable() {
    if (!state || !state->world) return;
    // Saved before Remove, while the body still carries its motion. A kinematic body leaves the
    // pending values as they were.
    if (state->body && !kinematic) {
        pendingVelocity = detail::FromBt(state->body->getLinearVelocity());
        pendingAngularVelocity = detail::FromBt(state->body->getAngularVelocity());
    }
    state->world->Remove(state.get());
}

void Rigidbody::Changed(bool rebuild) {
    // Outside a world the stored fields are enough.
    if (!state || !state->world) return;
    if (rebuild) {
        state->world->RebuildBodyNow(state.get());
    } else {
        state->world->Prepare();
        state->world->ApplyBodySettings(state.get());
    }
}

void Rigidbody::SetMass(float value) {
    // Bullet treats zero mass as static, so SetMass(0) stores 1e-7 instead.
    bodyMass = std::max(value, 1e-7f);
    Changed(true);
}

void Rigidbody::SetDrag(float value) {
    linearDrag = std::max(value, 0.0f);
    Changed(false);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDamping = std::max(value, 0.0f);
    Changed(false);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    // Set before the rebuild, which takes the owner's state as it is then.
    kinematic = value;
    if (!state || !state->world) return;
    state->world->RebuildBodyNow(state.get());
    if (!value && state->body) {
        state->body->setLinearVelocity(btVector3(0, 0, 0));
        state->body->setAngularVelocity(btVector3(0, 0, 0));
        state->body->activate(true);
    }
}

void Rigidbody::SetUseGravity(bool value) {
    gravity = value;
    Changed(false);
}

void Rigidbody::SetDetectCollisions(bool value) {
    collisions = value;
    Changed(false);
}

Vector3 Rigidbody::velocity() const {
    if (state && state->body) return detail::FromBt(state->body->getLinearVelocity());
    return pendingVelocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    // In a world, a kinematic body ignores the value and does not keep it as pending either.
    if (btRigidBody* body = LiveBody(state.get())) {
        if (kinematic) return;
        body->setLinearVelocity(detail::ToBt(value));
        // Bullet does not move a sleeping body, so the new velocity would otherwise wait until
        // something woke it.
        body->activate(true);
        return;
    }
    pendingVelocity = value;
}

Vector3 Rigidbody::angularVelocity() const {
    if (state && state->body) return detail::FromBt(state->body->getAngularVelocity());
    return pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (btRigidBody* body = LiveBody(state.get())) {
        if (kinematic) return;
        body->setAngularVelocity(detail::ToBt(value));
        body->activate(true);
        return;
    }
    pendingAngularVelocity = value;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // A Bullet body's origin is its centre of mass; without a body the object's position stands
    // in.
    if (btRigidBody* body = LiveBody(state.get())) return detail::FromBt(body->getCenterOfMassPosition());
    return transform()->position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = LiveBody(state.get());
    if (!body || kinematic) return;
    btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on
            // a mass of 2 becomes a force of 6. VelocityChange does the same with an impulse.
            body->applyCentralForce(f * bodyMass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * bodyMass);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* body = LiveBody(state.get());
    if (!body || kinematic) return;
    btVector3 f = detail::ToBt(force);
    // Bullet wants the offset from the centre of mass in world axes: a push at x = 5 with the
    // centre at x = 3 has an arm of 2.
    btVector3 arm = detail::ToBt(position) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * bodyMass, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(f * bodyMass, arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = LiveBody(state.get());
    if (!body || kinematic) return;
    btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Whatever the inertia: the change of angular velocity is given directly.
            btVector3 dw = mode == ForceMode::VelocityChange ? t : t * btScalar(Time::fixedDeltaTime());
            body->setAngularVelocity(body->getAngularVelocity() + dw);
            break;
        }
    }
    body->activate(true);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = LiveBody(state.get())) {
        if (!kinematic) body->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = LiveBody(state.get())) {
        if (kinematic) return;
        // Cleared first, so the body does not resume its old motion when a later force wakes it.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies never count as sleeping. This reads the body without preparing the world.
    return state && state->body && !kinematic && state->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
