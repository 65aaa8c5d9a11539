#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/internal/BodyRuntime.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/JointRuntime.h"
#include "engine/physics/internal/PhysicsSystem.h"

namespace engine::detail {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Seconds a kinematic body stands still before it sleeps: Bullet's deactivation time.
constexpr float kKinematicRestTime = 2.0f;

// Changes whenever the transform or one of its ancestors changes its local pose or parent.
uint64_t ChainVersion(const Transform* t) {
    return t->worldVersion();
}

btTransform PoseOf(const Transform* t) {
    return ToBt(t->position(), t->rotation());
}

int DepthOf(const Transform* t) {
    int depth = 0;
    for (t = t->parent(); t; t = t->parent())
        ++depth;
    return depth;
}

// Whether two poses are the same but for rounding: within 0.1 mm and 0.1 mrad. Poses read back from
// the hierarchy differ from the ones written by a few float steps; the turn between them is
// measured by the vector part of the rotation from one to the other, since the cosine (a dot
// product near 1) cannot tell such turns from noise.
bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-8f) return false;
    btQuaternion turn = a.getRotation().inverse() * b.getRotation();
    btScalar halfSine2 = turn.x() * turn.x() + turn.y() * turn.y() + turn.z() * turn.z();
    return halfSine2 <= btScalar(2.5e-9);
}

// Bullet's damping is the share of velocity lost per second; the engine's drag is a rate.
btScalar DampingOf(float drag) {
    return drag <= 0.0f ? btScalar(0) : btScalar(1.0f - std::exp(-drag));
}

class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsSystem& system) : system(system) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return system.LayersCollide(a->getUserIndex(), b->getUserIndex());
    }

private:
    const PhysicsSystem& system;
};

class RemoveFilteredPairs final : public btOverlapCallback {
public:
    explicit RemoveFilteredPairs(const btOverlapFilterCallback& filter) : filter(filter) {}
    bool processOverlap(btBroadphasePair& pair) override {
        return !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }

private:
    const btOverlapFilterCallback& filter;
};

struct ControllerSweepResult final : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        point = result.m_hitPointLocal;
        return m_closestHitFraction;
    }
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    explicit DeepestContact(const btCollisionObject* probe) : probe(probe) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d < depth) {
            depth = d;
            // The normal points from the second object to the first.
            normal = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
    const btCollisionObject* probe;
    btScalar depth = 0;
    btVector3 normal{0, 0, 0};
};

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSystem& system, Scene* scene)
    : system(system),
      owningScene(scene),
      sceneHandle(scene ? static_cast<Object*>(scene)->handle() : ObjectHandle{}) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // Box against box goes through GJK like every other pair of convex shapes. Bullet's own box-box
    // test keeps no contact from one step to the next and only reports boxes that overlap, so a box
    // resting on a box loses its contact each time it has been pushed clear, drops and lands
    // again: a caught ragdoll's foot never came to rest on a floor.
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            configuration->getCollisionAlgorithmCreateFunc(
                                                CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE));
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                               configuration.get());
    // Static colliders' bounds are refreshed when they move (SyncCollider), not on every step.
    dynamics->setForceUpdateAllAabbs(false);
    layerFilter = std::make_unique<LayerFilter>(system);
    dynamics->getPairCache()->setOverlapFilterCallback(layerFilter.get());
    appliedGravity = system.gravity;
    appliedMatrixVersion = system.matrixVersion;
    dynamics->setGravity(ToBt(appliedGravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components leave their world when they are disabled; anything still here is let go.
    for (auto* j : joints) {
        DestroyConstraint(j);
        j->world = nullptr;
    }
    for (auto* b : bodies) {
        RemoveBodyFromDynamics(b);
        b->world = nullptr;
        b->Watch(nullptr);
        b->listedStale = false;
    }
    for (auto* c : colliders) {
        RemoveStatic(c);
        c->world = nullptr;
        c->leaf = nullptr;
        c->Watch(nullptr);
        c->listedStale = false;
    }
}

bool PhysicsWorld::SceneGone() const {
    return Object::Resolve(sceneHandle) == nullptr;
}

// ---- membership

void PhysicsWorld::Add(ColliderRuntime* c) {
    c->world = this;
    c->order = colliders.size();
    colliders.push_back(c);
    c->Watch(c->owner->transform());
    // The stale lists grow with the lists they come from, not in a frame of their own.
    if (staleColliders.capacity() < colliders.capacity()) {
        staleColliders.reserve(colliders.capacity());
        staleCollidersInOrder.reserve(colliders.capacity());
    }
    c->RefreshMesh();
    c->ComputeWorldShape(c->shape);
    if (c->BulletShapeStale()) c->RebuildBulletShape();
    c->settingsChanged = false;
    const Transform* t = c->owner->transform();
    c->poseVersion = ChainVersion(t);
    c->layer = c->owner->gameObject()->layer();
    c->object.setUserIndex(c->layer);
    c->object.setWorldTransform(ToBt(c->shape.shapePosition, c->shape.shapeRotation));
    c->leaf =
        queryTree.insert(btDbvtVolume::FromMM(ToBt(c->shape.bounds.min()), ToBt(c->shape.bounds.max())), c);
    structureDirty = true;
}

void PhysicsWorld::Remove(ColliderRuntime* c) {
    RemoveStatic(c);
    if (c->body) {
        std::erase(c->body->colliders, c);
        DropBodyShape(c->body);
        c->body = nullptr;
    }
    if (c->leaf) queryTree.remove(c->leaf);
    c->leaf = nullptr;
    std::erase(colliders, c);
    for (size_t i = c->order; i < colliders.size(); ++i)
        colliders[i]->order = i;
    if (c->listedStale) std::erase(staleColliders, c);
    c->listedStale = false;
    c->Watch(nullptr);
    c->world = nullptr;
    structureDirty = true;
}

void PhysicsWorld::Add(BodyRuntime* b) {
    b->world = this;
    b->order = bodies.size();
    bodies.push_back(b);
    b->Watch(b->owner->transform());
    if (staleBodies.capacity() < bodies.capacity()) {
        staleBodies.reserve(bodies.capacity());
        staleBodiesInOrder.reserve(bodies.capacity());
    }
    b->shapeDirty = true;
    b->layer = b->owner->gameObject()->layer();
    structureDirty = true;
}

void PhysicsWorld::Remove(BodyRuntime* b) {
    for (auto* j : joints) {
        if (j->bodyA == b || j->bodyB == b) {
            DestroyConstraint(j);
            j->dirty = true;
        }
    }
    RemoveBodyFromDynamics(b);
    for (auto* c : b->colliders)
        c->body = nullptr;
    b->colliders.clear();
    b->body.reset();
    b->compound.reset();
    std::erase(bodies, b);
    for (size_t i = b->order; i < bodies.size(); ++i)
        bodies[i]->order = i;
    if (b->listedStale) std::erase(staleBodies, b);
    b->listedStale = false;
    b->Watch(nullptr);
    b->world = nullptr;
    structureDirty = true;
}

void PhysicsWorld::Add(JointRuntime* j) {
    j->world = this;
    joints.push_back(j);
    j->dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Remove(JointRuntime* j) {
    DestroyConstraint(j);
    std::erase(joints, j);
    j->world = nullptr;
}

// ---- bringing the world up to date

void PhysicsWorld::Prepare() {
    if (preparing) return;
    // Queries come many to a frame; between them, usually nothing has moved. Every step below
    // would then find each body and collider as it left it.
    const uint64_t changes = Transform::SceneChangeCount();
    if (!syncNeeded && !structureDirty && changes == preparedAtChange &&
        appliedMatrixVersion == system.matrixVersion)
        return;
    // When only world poses changed since a pass looked at everything, what can have moved is what
    // heard its transform go stale.
    const bool posesOnly = !syncNeeded && !structureDirty && appliedMatrixVersion == system.matrixVersion &&
                           Transform::StructureChangeCount() == walkedAtStructure;
    syncNeeded = false;
    preparedAtChange = changes;
    preparing = true;
    if (posesOnly) {
        SyncStaleOnly();
    } else {
        // This pass looks at every body and collider, the stale ones among them.
        walkedAtStructure = Transform::StructureChangeCount();
        ForgetStale();
        if (structureDirty || appliedMatrixVersion != system.matrixVersion || !SyncMovedOnly()) {
            Migrate();
            if (appliedMatrixVersion != system.matrixVersion) ApplyLayerMatrix();
            if (structureDirty) ResolveStructure();
            for (auto* b : bodies) {
                if (BodyMoved(b, b->owner->gameObject())) SyncBody(b);
            }
            for (auto* c : colliders) {
                if (ColliderMoved(c, c->owner->gameObject())) SyncCollider(c);
            }
        }
    }
    if (structureDirty) ResolveStructure();
    preparing = false;
}

void PhysicsWorld::NoteStale(ColliderRuntime* c) {
    if (c->listedStale) return;
    c->listedStale = true;
    staleColliders.push_back(c);
}

void PhysicsWorld::NoteStale(BodyRuntime* b) {
    if (b->listedStale) return;
    b->listedStale = true;
    staleBodies.push_back(b);
}

void PhysicsWorld::ForgetStale() {
    for (auto* b : staleBodies)
        b->listedStale = false;
    for (auto* c : staleColliders)
        c->listedStale = false;
    staleBodies.clear();
    staleColliders.clear();
}

// Whether a body or collider moved or changed layer since it was synced: the cheap test that spares
// the full sync of everything that stood still.
bool PhysicsWorld::BodyMoved(const BodyRuntime* b, const GameObject* go) {
    return go->layer() != b->layer || (ChainVersion(go->transform()) != b->poseVersion && b->body);
}

bool PhysicsWorld::ColliderMoved(const ColliderRuntime* c, const GameObject* go) {
    return c->settingsChanged || go->layer() != c->layer || ChainVersion(go->transform()) != c->poseVersion;
}

bool PhysicsWorld::SyncMovedOnly() {
    // The usual pass: nothing changed scene and the structure stands, so one walk finds what moved
    // (and whether anything is leaving) before any of it is synced. An object leaving for another
    // scene sends the pass the long way, which moves it first.
    movedBodies.clear();
    movedColliders.clear();
    for (auto* j : joints) {
        if (j->owner->gameObject()->scene() != owningScene) return false;
    }
    for (auto* b : bodies) {
        const GameObject* go = b->owner->gameObject();
        if (go->scene() != owningScene) return false;
        if (BodyMoved(b, go)) movedBodies.push_back(b);
    }
    for (auto* c : colliders) {
        const GameObject* go = c->owner->gameObject();
        if (go->scene() != owningScene) return false;
        if (ColliderMoved(c, go)) movedColliders.push_back(c);
    }
    for (auto* b : movedBodies)
        SyncBody(b);
    for (auto* c : movedColliders)
        SyncCollider(c);
    return true;
}

void PhysicsWorld::SyncStaleOnly() {
    // The same tests and syncs as SyncMovedOnly, on the same bodies and colliders in the same order:
    // no object changed scene or layer, and any that moved heard its transform go stale.
    staleBodiesInOrder.swap(staleBodies);
    staleCollidersInOrder.swap(staleColliders);
    std::sort(staleBodiesInOrder.begin(), staleBodiesInOrder.end(),
              [](const BodyRuntime* x, const BodyRuntime* y) { return x->order < y->order; });
    std::sort(staleCollidersInOrder.begin(), staleCollidersInOrder.end(),
              [](const ColliderRuntime* x, const ColliderRuntime* y) { return x->order < y->order; });
    movedBodies.clear();
    movedColliders.clear();
    for (auto* b : staleBodiesInOrder) {
        b->listedStale = false;
        if (BodyMoved(b, b->owner->gameObject())) movedBodies.push_back(b);
    }
    for (auto* c : staleCollidersInOrder) {
        c->listedStale = false;
        if (ColliderMoved(c, c->owner->gameObject())) movedColliders.push_back(c);
    }
    staleBodiesInOrder.clear();
    staleCollidersInOrder.clear();
    for (auto* b : movedBodies)
        SyncBody(b);
    for (auto* c : movedColliders)
        SyncCollider(c);
}

void PhysicsWorld::Migrate() {
    // DontDestroyOnLoad moves objects into another scene, and with them into its world.
    movingColliders.clear();
    movingBodies.clear();
    movingJoints.clear();
    for (auto* c : colliders) {
        if (c->owner->gameObject()->scene() != owningScene) movingColliders.push_back(c);
    }
    for (auto* b : bodies) {
        if (b->owner->gameObject()->scene() != owningScene) movingBodies.push_back(b);
    }
    for (auto* j : joints) {
        if (j->owner->gameObject()->scene() != owningScene) movingJoints.push_back(j);
    }
    for (auto* j : movingJoints) {
        Remove(j);
        system.WorldFor(j->owner->gameObject()->scene()).Add(j);
    }
    for (auto* b : movingBodies) {
        Remove(b);
        system.WorldFor(b->owner->gameObject()->scene()).Add(b);
    }
    for (auto* c : movingColliders) {
        Remove(c);
        system.WorldFor(c->owner->gameObject()->scene()).Add(c);
    }
}

void PhysicsWorld::ApplyLayerMatrix() {
    appliedMatrixVersion = system.matrixVersion;
    RemoveFilteredPairs remover(*layerFilter);
    dynamics->getPairCache()->processAllOverlappingPairs(&remover, dispatcher.get());
}

namespace {

Rigidbody* ParentRigidbodyOf(ColliderRuntime* c) {
    const uint64_t version = Engine::Current().HierarchyVersion();
    if (c->parentRigidbodyVersion != version || (c->parentRigidbody && c->parentRigidbody->IsDestroying())) {
        c->parentRigidbody = c->owner->gameObject()->GetComponentInParent<Rigidbody>();
        c->parentRigidbodyVersion = version;
    }
    return c->parentRigidbody;
}

}  // namespace

void PhysicsWorld::ResolveStructure() {
    structureDirty = false;
    for (auto* c : colliders) {
        BodyRuntime* want = nullptr;
        if (c->Solid() && c->shape.kind != ColliderKind::CharacterController) {
            Rigidbody* rb = ParentRigidbodyOf(c);
            if (rb && rb->runtime() && rb->runtime()->world == this) want = rb->runtime();
        }
        if (want != c->body) {
            if (c->body) {
                std::erase(c->body->colliders, c);
                c->body->shapeDirty = true;
            }
            if (want) {
                want->colliders.push_back(c);
                want->shapeDirty = true;
            }
            c->body = want;
        }
        bool isStatic = !want && c->Solid();
        if (isStatic && !c->inDynamics) AddStatic(c);
        if (!isStatic && c->inDynamics) RemoveStatic(c);
    }
    for (auto* b : bodies) {
        if (b->shapeDirty) RebuildBody(b);
    }
    for (auto* j : joints) {
        if (j->dirty) RebuildJoint(j);
    }
}

void PhysicsWorld::SyncBody(BodyRuntime* b) {
    const Transform* t = b->owner->transform();
    int layer = b->owner->gameObject()->layer();
    if (layer != b->layer) {
        b->layer = layer;
        if (b->body) {
            b->body->setUserIndex(layer);
            if (b->inDynamics) {
                RemoveBodyFromDynamics(b);
                AddBodyToDynamics(b);
            }
        }
    }
    uint64_t v = ChainVersion(t);
    if (v == b->poseVersion || !b->body) return;
    b->poseVersion = v;
    // A kinematic body follows its transform; a dynamic one whose transform was set from outside
    // is moved there, keeping its velocity.
    btTransform pose = PoseOf(t) * b->offset;
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->updateInertiaTensor();
    b->body->activate(true);
    b->stillFor = 0.0f;
}

void PhysicsWorld::SyncCollider(ColliderRuntime* c) {
    const Transform* t = c->owner->transform();
    int layer = c->owner->gameObject()->layer();
    if (layer != c->layer) {
        c->layer = layer;
        c->object.setUserIndex(layer);
        if (c->inDynamics) {
            RemoveStatic(c);
            AddStatic(c);
        }
        if (c->body) {
            c->body->shapeDirty = true;
            structureDirty = true;
        }
    }
    uint64_t v = ChainVersion(t);
    if (v == c->poseVersion && !c->settingsChanged) return;
    c->poseVersion = v;
    bool settings = c->settingsChanged;
    c->settingsChanged = false;
    bool wasSolid = c->Solid();
    // The old shapes are let go by the dynamics world before they are rebuilt; the static object
    // and the body take the new ones when the structure is resolved.
    auto letGo = [&] {
        RemoveStatic(c);
        if (c->body) DropBodyShape(c->body);
        structureDirty = true;
    };
    if (settings && c->MeshStale()) {
        letGo();
        c->RefreshMesh();
    }
    c->ComputeWorldShape(c->shape);
    bool replaced = c->BulletShapeStale();
    if (replaced) {
        letGo();
        c->RebuildBulletShape();
    }
    c->object.setWorldTransform(ToBt(c->shape.shapePosition, c->shape.shapeRotation));
    if (c->inDynamics) dynamics->updateSingleAabb(&c->object);
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(c->shape.bounds.min()), ToBt(c->shape.bounds.max()));
    queryTree.update(c->leaf, volume);
    if (settings || replaced || wasSolid != c->Solid()) {
        if (c->body) c->body->shapeDirty = true;
        structureDirty = true;
    } else if (c->body) {
        // A collider that moved against its body (an animated child) reshapes the body.
        btTransform relative = PoseOf(c->body->owner->transform()).inverse() *
                               ToBt(c->shape.shapePosition, c->shape.shapeRotation);
        if (!SamePose(relative, c->relativeToBody)) {
            c->body->shapeDirty = true;
            structureDirty = true;
        }
    }
}

void PhysicsWorld::AddStatic(ColliderRuntime* c) {
    if (c->inDynamics || !c->bulletShape()) return;
    c->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c->object.setUserIndex(c->layer);
    dynamics->addCollisionObject(&c->object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Asleep, a static object is left out of the per-step bounds pass; its bounds get the contact
    // margin here and again whenever it moves.
    c->object.setActivationState(ISLAND_SLEEPING);
    dynamics->updateSingleAabb(&c->object);
    c->inDynamics = true;
}

void PhysicsWorld::RemoveStatic(ColliderRuntime* c) {
    if (!c->inDynamics) return;
    dynamics->removeCollisionObject(&c->object);
    c->inDynamics = false;
}

void PhysicsWorld::AddBodyToDynamics(BodyRuntime* b) {
    if (b->inDynamics || !b->body) return;
    const Rigidbody& rb = *b->owner;
    int group = rb.isKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    int mask = rb.isKinematic() ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                                : btBroadphaseProxy::AllFilter;
    if (!rb.detectCollisions()) mask = 0;
    b->body->setUserIndex(b->layer);
    dynamics->addRigidBody(b->body.get(), group, mask);
    b->inDynamics = true;
}

void PhysicsWorld::DropBodyShape(BodyRuntime* b) {
    b->shapeDirty = true;
    structureDirty = true;
    if (!b->body) return;
    for (auto* j : joints) {
        if (j->bodyA == b || j->bodyB == b) {
            DestroyConstraint(j);
            j->dirty = true;
        }
    }
    RemoveBodyFromDynamics(b);
    b->body->setCollisionShape(&b->emptyShape);
    b->compound.reset();
}

void PhysicsWorld::RemoveBodyFromDynamics(BodyRuntime* b) {
    if (!b->inDynamics) return;
    dynamics->removeRigidBody(b->body.get());
    b->inDynamics = false;
}

// ---- bodies

void PhysicsWorld::RebuildBodyNow(BodyRuntime* b) {
    Prepare();
    b->shapeDirty = true;
    ResolveStructure();
}

void PhysicsWorld::RebuildBody(BodyRuntime* b) {
    b->shapeDirty = false;
    Rigidbody& rb = *b->owner;
    const bool dynamic = !rb.isKinematic();
    for (auto* j : joints) {
        if (!j->constraint || j->bodyA == b || j->bodyB == b) {
            DestroyConstraint(j);
            j->dirty = true;
        }
    }
    RemoveBodyFromDynamics(b);

    std::sort(b->colliders.begin(), b->colliders.end(),
              [](const ColliderRuntime* x, const ColliderRuntime* y) {
                  return x->owner->CreationOrder() < y->owner->CreationOrder();
              });
    parts.clear();
    for (auto* c : b->colliders) {
        if (!c->Solid()) continue;
        if (dynamic && c->shape.kind == ColliderKind::Mesh) {
            Log::Warning(
                "A mesh collider can't be part of a dynamic body; it is left out of the body's shape.",
                c->owner);
            continue;
        }
        parts.push_back(c);
    }
    const Transform* t = rb.transform();
    btTransform bodyPose = PoseOf(t);
    btTransform toBody = bodyPose.inverse();
    for (auto* c : parts)
        c->relativeToBody = toBody * ToBt(c->shape.shapePosition, c->shape.shapeRotation);

    const btScalar mass = btScalar(rb.mass());
    btVector3 inertia(0, 0, 0);
    btTransform offset = btTransform::getIdentity();
    btCollisionShape* shape = &b->emptyShape;
    std::unique_ptr<btCompoundShape> compound;
    if (parts.size() == 1) {
        shape = parts[0]->bulletShape();
        offset = parts[0]->relativeToBody;
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
    } else if (parts.size() > 1) {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        for (auto* c : parts)
            compound->addChildShape(c->relativeToBody, c->bulletShape());
        if (dynamic) {
            // The centre of mass and principal axes of the parts, each weighed by its volume.
            btAlignedObjectArray<btScalar> masses;
            masses.resize(static_cast<int>(parts.size()));
            float total = 0.0f;
            for (auto* c : parts)
                total += c->Volume();
            for (size_t i = 0; i < parts.size(); ++i) {
                float share = total > 0.0f ? parts[i]->Volume() / total : 1.0f / float(parts.size());
                masses[static_cast<int>(i)] = mass * share;
            }
            btTransform principal;
            compound->calculatePrincipalAxisTransform(masses.size() ? &masses[0] : nullptr, principal,
                                                      inertia);
            btTransform toPrincipal = principal.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, toPrincipal * parts[static_cast<size_t>(i)]->relativeToBody,
                                               false);
            compound->recalculateLocalAabb();
            offset = principal;
        }
        shape = compound.get();
    } else if (dynamic) {
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    }

    if (!b->body) {
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0, nullptr, shape,
                                                      dynamic ? inertia : btVector3(0, 0, 0));
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(b);
        if (dynamic) {
            b->body->setLinearVelocity(ToBt(rb.velocity()));
            b->body->setAngularVelocity(ToBt(rb.angularVelocity()));
        }
    } else {
        b->body->setCollisionShape(shape);
        b->body->setMassProps(dynamic ? mass : 0, dynamic ? inertia : btVector3(0, 0, 0));
    }
    b->compound = std::move(compound);
    b->offset = offset;

    int flags = b->body->getCollisionFlags();
    flags = dynamic ? (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT)
                    : (flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->body->setCollisionFlags(flags);
    btTransform pose = bodyPose * offset;
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    if (dynamic) {
        if (!b->dynamicShape) {
            b->body->forceActivationState(ACTIVE_TAG);
            b->body->setDeactivationTime(0);
        }
        b->body->activate(true);
    } else {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        // Awake while its transform moves it (SyncBody wakes it), asleep once it has stood still
        // (RestKinematicBodies): a sleeping kinematic body costs a step nothing and no longer keeps
        // what rests on it awake.
        b->body->forceActivationState(ACTIVE_TAG);
        b->stillFor = 0.0f;
    }
    b->body->updateInertiaTensor();
    b->dynamicShape = dynamic;
    b->poseVersion = ChainVersion(t);
    b->lastWritten = bodyPose;
    AddBodyToDynamics(b);
    ApplyBodySettings(b);
}

void PhysicsWorld::ApplyBodySettings(BodyRuntime* b) {
    if (!b->body) return;
    const Rigidbody& rb = *b->owner;
    b->body->setDamping(DampingOf(rb.drag()), DampingOf(rb.angularDrag()));
    int flags = b->body->getFlags();
    if (rb.useGravity()) {
        b->body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        b->body->setGravity(rb.isKinematic() ? btVector3(0, 0, 0) : ToBt(system.gravity));
    } else {
        b->body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        b->body->setGravity(btVector3(0, 0, 0));
    }
    // The collision filter is fixed when a body enters the world.
    int mask = b->body->getBroadphaseHandle() ? b->body->getBroadphaseHandle()->m_collisionFilterMask : -1;
    bool filtered = mask == 0;
    if (b->inDynamics && filtered == rb.detectCollisions()) {
        RemoveBodyFromDynamics(b);
        AddBodyToDynamics(b);
    }
    if (!rb.isKinematic()) b->body->activate(true);
}

// ---- joints

void PhysicsWorld::DestroyConstraint(JointRuntime* j) {
    if (j->constraint) {
        dynamics->removeConstraint(j->constraint.get());
        j->constraint.reset();
    }
    j->bodyA = nullptr;
    j->bodyB = nullptr;
}

void PhysicsWorld::ComputeJointFrames(JointRuntime* j) {
    const Joint& joint = *j->owner;
    const Transform* ta = joint.transform();
    Quaternion rotation = ta->rotation();
    Vector3 x = (rotation * joint.axis()).normalized();
    if (x == Vector3::zero()) x = rotation * Vector3::right();
    Vector3 second = joint.kind() == JointKind::Character
                         ? rotation * static_cast<const CharacterJoint&>(joint).swingAxis()
                         : Vector3::AnyPerpendicular(x);
    Vector3 y = (second - x * Vector3::Dot(second, x)).normalized();
    if (y == Vector3::zero()) y = Vector3::AnyPerpendicular(x);
    Vector3 z = Vector3::Cross(x, y);
    // Bullet's twist axis is the frame's X; its hinge axis is the frame's Z.
    Vector3 c0 = x, c1 = y, c2 = z;
    if (joint.kind() == JointKind::Hinge) {
        c0 = y;
        c1 = z;
        c2 = x;
    }
    btMatrix3x3 basis(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
    btTransform world(basis, ToBt(ta->TransformPoint(joint.anchor())));
    j->frameA = PoseOf(ta).inverse() * world;
    const Rigidbody* connected = joint.connectedBody();
    j->frameB = connected ? PoseOf(connected->transform()).inverse() * world : world;
    j->framesKnown = true;
    j->framedWith = connected ? connected->handle() : ObjectHandle{};
}

void PhysicsWorld::RebuildJoint(JointRuntime* j) {
    j->dirty = false;
    DestroyConstraint(j);
    const Joint& joint = *j->owner;
    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    BodyRuntime* a = own ? own->runtime() : nullptr;
    if (!a || a->world != this || !a->body || !a->inDynamics) return;
    const Rigidbody* connected = joint.connectedBody();
    BodyRuntime* b = nullptr;
    if (connected) {
        b = connected->runtime();
        if (!b || b->world != this || !b->body || !b->inDynamics || b == a) return;
    }
    // A joint whose connected body went (or changed) holds on to the world where it is now.
    ObjectHandle with = connected ? connected->handle() : ObjectHandle{};
    if (!j->framesKnown || with != j->framedWith) ComputeJointFrames(j);
    btTransform frameA = a->offset.inverse() * j->frameA;
    btTransform frameB = b ? b->offset.inverse() * j->frameB : j->frameB;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    if (joint.kind() == JointKind::Character) {
        const auto& cj = static_cast<const CharacterJoint&>(joint);
        // Bullet's twist limit is symmetric: centre the frame on the middle of the range.
        float middle = 0.5f * (cj.lowTwistLimit() + cj.highTwistLimit());
        float span = 0.5f * (cj.highTwistLimit() - cj.lowTwistLimit());
        frameA = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), middle * kDegToRad));
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, frameA, frameB);
        cone->setLimit(std::max(cj.swing2Limit(), 0.5f) * kDegToRad,
                       std::max(cj.swing1Limit(), 0.5f) * kDegToRad, std::max(span, 0.5f) * kDegToRad);
        j->constraint = std::move(cone);
    } else {
        const auto& hj = static_cast<const HingeJoint&>(joint);
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB, false);
        if (hj.useLimits())
            hinge->setLimit(hj.minLimit() * kDegToRad, hj.maxLimit() * kDegToRad);
        else
            hinge->setLimit(1, -1);
        j->constraint = std::move(hinge);
    }
    dynamics->addConstraint(j->constraint.get(), !joint.enableCollision());
    j->bodyA = a;
    j->bodyB = b;
}

// ---- stepping

void PhysicsWorld::Step(float dt) {
    Prepare();
    if (!(appliedGravity == system.gravity)) {
        appliedGravity = system.gravity;
        dynamics->setGravity(ToBt(appliedGravity));
        for (auto* b : bodies)
            ApplyBodySettings(b);
    }
    if (bodies.empty()) return;
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    RestKinematicBodies(dt);
}

void PhysicsWorld::RestKinematicBodies(float dt) {
    // Bullet leaves kinematic bodies (massless, so also static to it) out of its own sleeping
    // pass. One that its transform has not moved for the time a body takes to fall asleep sleeps.
    for (auto* b : bodies) {
        if (!b->body || !b->inDynamics || !b->owner->isKinematic()) continue;
        if (b->body->getActivationState() == ISLAND_SLEEPING) continue;
        b->stillFor += dt;
        if (b->stillFor >= kKinematicRestTime) b->body->setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first: setting a parent moves its children, which are set after it.
    writeOrder.clear();
    for (auto* b : bodies) {
        if (!b->body || !b->inDynamics || b->owner->isKinematic()) continue;
        b->depth = DepthOf(b->owner->transform());
        writeOrder.push_back(b);
    }
    // By depth, keeping the bodies' order within a depth. An insertion sort: std::stable_sort takes a
    // buffer from the heap on every call, and the order barely changes from one step to the next.
    for (size_t i = 1; i < writeOrder.size(); ++i) {
        BodyRuntime* b = writeOrder[i];
        size_t j = i;
        for (; j > 0 && writeOrder[j - 1]->depth > b->depth; --j)
            writeOrder[j] = writeOrder[j - 1];
        writeOrder[j] = b;
    }
    for (auto* b : writeOrder) {
        btTransform pose = b->body->getWorldTransform() * b->offset.inverse();
        if (pose == b->lastWritten) continue;
        Transform* t = b->owner->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->lastWritten = pose;
        b->poseVersion = ChainVersion(t);
    }
}

// ---- the character controller's sweeps

bool PhysicsWorld::PassesController(const ControllerQuery& q, const ColliderRuntime& c) const {
    if (&c == q.self || !c.Solid()) return false;
    if (c.owner->transform()->IsChildOf(q.root)) return false;
    if (!system.LayersCollide(q.layer, c.layer)) return false;
    if (c.body && !c.body->owner->detectCollisions()) return false;
    return true;
}

bool PhysicsWorld::SweepController(const ControllerQuery& q, Vector3 from, Vector3 motion,
                                   ControllerHit& hit) {
    float length = motion.magnitude();
    if (length < 1e-7f) return false;
    btCapsuleShape cast(q.radius, 2.0f * q.halfSegment);
    btTransform start(btQuaternion::getIdentity(), ToBt(from));
    btTransform end(btQuaternion::getIdentity(), ToBt(from + motion));
    Vector3 expand(q.radius, q.halfSegment + q.radius, q.radius);
    ControllerSweepResult result;
    const ColliderRuntime* best = nullptr;
    ForEachOnSegment(from, from + motion, expand, [&](ColliderRuntime* c) {
        if (!PassesController(q, *c)) return;
        btScalar before = result.m_closestHitFraction;
        btCollisionWorld::objectQuerySingle(&cast, start, end, &c->object, c->bulletShape(),
                                            c->object.getWorldTransform(), result, 0);
        if (result.m_closestHitFraction < before) best = c;
    });
    if (!best) return false;
    Vector3 normal = FromBt(result.normal).normalized();
    if (Vector3::Dot(normal, motion) > 0.0f) normal = -normal;
    hit.distance = float(result.m_closestHitFraction) * length;
    hit.normal = normal;
    hit.point = FromBt(result.point);
    hit.collider = best;
    return true;
}

bool PhysicsWorld::DepenetrateController(const ControllerQuery& q, Vector3& center) {
    btCapsuleShape shape(q.radius, 2.0f * q.halfSegment);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    bool moved = false;
    for (int iteration = 0; iteration < 4; ++iteration) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        Vector3 extent(q.radius, q.halfSegment + q.radius, q.radius);
        Vector3 push;
        bool any = false;
        ForEachInBox(center - extent, center + extent, [&](ColliderRuntime* c) {
            if (!PassesController(q, *c)) return;
            DeepestContact contact(&probe);
            dynamics->contactPairTest(&probe, &c->object, contact);
            if (contact.depth < btScalar(-1e-4)) {
                push += FromBt(contact.normal) * float(-contact.depth);
                any = true;
            }
        });
        if (!any) break;
        center += push;
        moved = true;
    }
    return moved;
}

}  // namespace engine::detail
