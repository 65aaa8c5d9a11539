/*
 * Holds the settings common to joints and registers a runtime with the scene's physics world while
 * the joint is enabled. Setters store their value and then call Changed, which marks the runtime
 * and its world for an update.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointRuntime.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Joint::Joint() = default;

// The runtime is left out, so a copy starts unlinked and creates its own when enabled.
Joint::Joint(const Joint& other)
    : Component(other),
      connected(other.connected),
      jointAnchor(other.jointAnchor),
      jointAxis(other.jointAxis),
      collide(other.collide) {}

Joint::~Joint() {
    if (state && state->world) state->world->Remove(state.get());
}

void Joint::AddRequiredComponents(GameObject& object) {
    if (!object.GetComponent<Rigidbody>()) object.AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
    if (!state) state = std::make_unique<detail::JointRuntime>(this);
    detail::PhysicsSystem::Get().WorldFor(gameObject()->scene()).Add(state.get());
}

void Joint::OnDisable() {
    if (state && state->world) state->world->Remove(state.get());
}

void Joint::Changed(bool refreshFrames) {
    if (!state) return;
    // Anchor, axis and connected body define the frames, so changing them discards the known ones.
    // Limits and the collision setting pass false, which keeps the rest pose that angles are
    // measured from.
    if (refreshFrames) state->framesKnown = false;
    state->dirty = true;
    if (state->world) state->world->MarkStructureDirty();
}

Rigidbody* Joint::connectedBody() const {
    return connected.get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected = body;
    Changed(true);
}

void Joint::SetAnchor(Vector3 value) {
    jointAnchor = value;
    Changed(true);
}

void Joint::SetAxis(Vector3 value) {
    jointAxis = value;
    Changed(true);
}

void Joint::SetEnableCollision(bool value) {
    collide = value;
    Changed(false);
}

}  // namespace engine
