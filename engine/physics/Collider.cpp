/*
 * Ties a collider component to its runtime in the physics world of its scene. The runtime is made
 * on the first enable and kept through later disables, which only take it out of the world.
 * Setters flag it through ShapeChanged, while direct queries prepare the world first and then
 * compute the shape afresh.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ColliderRuntime.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::EnabledSwitch& Collider::EnabledSwitch::operator=(bool on) {
    owner->SetEnabledSelf(on);
    return *this;
}

Collider::EnabledSwitch::operator bool() const {
    return owner->IsEnabledSelf();
}

Collider::Collider() = default;

// The runtime is not copied, so a clone gets its own when enabled; its `enabled` switch points at
// the clone as well.
Collider::Collider(const Collider& other) : Component(other), trigger(other.trigger) {}

Collider::~Collider() {
    // The world was given a raw pointer, so the runtime must leave it before `state` frees it.
    if (state && state->world) state->world->Remove(state.get());
}

void Collider::SetIsTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!state) return;
    state->settingsChanged = true;
    if (state->world) state->world->MarkSyncNeeded();
}

void Collider::OnEnable() {
    if (!state) state = std::make_unique<detail::ColliderRuntime>(this);
    detail::PhysicsSystem::Get().WorldFor(gameObject()->scene()).Add(state.get());
}

void Collider::OnDisable() {
    if (state && state->world) state->world->Remove(state.get());
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled() || !state || !state->world) return Bounds();
    state->world->Prepare();
    detail::WorldShape shape;
    state->ComputeWorldShape(shape);
    return shape.bounds;
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!isActiveAndEnabled() || !state || !state->world) return false;
    // Written as a negation so that a NaN distance also misses.
    if (!(maxDistance > 0.0f) || ray.direction == Vector3::zero()) return false;
    state->world->Prepare();
    detail::WorldShape shape;
    state->ComputeWorldShape(shape);
    return state->Raycast(shape, ray.origin, ray.direction, std::min(maxDistance, 1e6f), hit);
}

}  // namespace engine
