#pragma once

// Engine-internal (includes Bullet): what the physics world keeps for one Rigidbody.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/WorldPoseWatcher.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

class PhysicsWorld;
struct ColliderRuntime;

// Watches its object's transform while it is in a world, as a collider does.
struct BodyRuntime final : WorldPoseWatcher {
    explicit BodyRuntime(Rigidbody* owner) : owner(owner) {}
    BodyRuntime(const BodyRuntime&) = delete;
    BodyRuntime& operator=(const BodyRuntime&) = delete;

    Rigidbody* owner;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;
    // The Bullet body's frame (its centre of mass and principal axes) in its transform's
    // unscaled frame.
    btTransform offset = btTransform::getIdentity();
    // The solid colliders that make its shape.
    std::vector<ColliderRuntime*> colliders;
    bool inDynamics = false;
    bool shapeDirty = true;
    bool dynamicShape = false;  // the shape was built for a dynamic body
    int layer = 0;
    uint64_t poseVersion = ~uint64_t(0);
    // Seconds of simulation since a kinematic body's transform last moved it.
    float stillFor = 0.0f;
    btTransform lastWritten = btTransform::getIdentity();
    int depth = 0;
    size_t order = 0;          // where it stands among its world's bodies
    bool listedStale = false;  // its world holds it among those whose transform went stale

private:
    void OnWorldPoseStale() override;
};

}  // namespace engine::detail
