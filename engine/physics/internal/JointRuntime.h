#pragma once

// Engine-internal (includes Bullet): what the physics world keeps for one joint.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/physics/Joint.h"

namespace engine::detail {

class PhysicsWorld;
struct BodyRuntime;

struct JointRuntime {
    explicit JointRuntime(Joint* owner) : owner(owner) {}
    JointRuntime(const JointRuntime&) = delete;
    JointRuntime& operator=(const JointRuntime&) = delete;

    Joint* owner;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRuntime* bodyA = nullptr;
    BodyRuntime* bodyB = nullptr;
    bool dirty = true;
    // The joint's frame in each body's transform frame (unscaled), fixed when it first links
    // them; with no connected body, frameB is the frame in the world.
    bool framesKnown = false;
    ObjectHandle framedWith;  // the connected body the frames were taken against
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
};

}  // namespace engine::detail
