#pragma once

// Engine-internal (includes Bullet): the physics of one scene. Rigid bodies, static colliders
// and joints live in a Bullet dynamics world; every collider also sits in a query tree that the
// engine's own exact queries and the character controller's sweeps search.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/ColliderRuntime.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace engine::detail {

class DynamicsWorld;
class PhysicsSystem;
struct BodyRuntime;
struct JointRuntime;

// What a character controller's sweep collides with and the capsule it sweeps.
struct ControllerQuery {
    const ColliderRuntime* self = nullptr;
    const Transform* root = nullptr;  // its own object: it and everything below are ignored
    int layer = 0;
    float radius = 0.0f;       // of the swept capsule
    float halfSegment = 0.0f;  // half the distance between its cap centres
};

struct ControllerHit {
    float distance = 0.0f;
    Vector3 normal;
    Vector3 point;
    const ColliderRuntime* collider = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld(PhysicsSystem& system, Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* scene() const { return owningScene; }
    // The scene is gone (unloaded); its pointer may no longer be read.
    bool SceneGone() const;
    bool Empty() const { return colliders.empty() && bodies.empty() && joints.empty(); }

    void Add(ColliderRuntime* collider);
    void Remove(ColliderRuntime* collider);
    void Add(BodyRuntime* body);
    void Remove(BodyRuntime* body);
    void Add(JointRuntime* joint);
    void Remove(JointRuntime* joint);
    void MarkStructureDirty() { structureDirty = true; }
    // A collider's settings changed: the next Prepare must look at it.
    void MarkSyncNeeded() { syncNeeded = true; }
    // A body's or collider's transform went stale (it watches the transform): the next Prepare
    // looks at it.
    void NoteStale(ColliderRuntime* collider);
    void NoteStale(BodyRuntime* body);

    // Brings the world up to date with its components and their transforms.
    void Prepare();
    void Step(float dt);

    // Applies a body's changed settings now: a rebuild (kinematic switch, mass), or just its
    // gravity, damping and collision filter.
    void RebuildBodyNow(BodyRuntime* body);
    void ApplyBodySettings(BodyRuntime* body);

    // Colliders whose bounds meet the segment swept by a box of half size `expand`.
    template <class F>
    void ForEachOnSegment(Vector3 from, Vector3 to, Vector3 expand, F&& visit);
    template <class F>
    void ForEachInBox(Vector3 min, Vector3 max, F&& visit);

    bool SweepController(const ControllerQuery& query, Vector3 from, Vector3 motion, ControllerHit& hit);
    // Pushes the capsule centred at `center` out of what it overlaps; true when it moved.
    bool DepenetrateController(const ControllerQuery& query, Vector3& center);

private:
    template <class F>
    struct LeafVisitor final : btDbvt::ICollide {
        explicit LeafVisitor(F& visit) : visit(visit) {}
        void Process(const btDbvtNode* leaf) override { visit(static_cast<ColliderRuntime*>(leaf->data)); }
        F& visit;
    };

    void Migrate();
    void ResolveStructure();
    void RebuildBody(BodyRuntime* body);
    void RebuildJoint(JointRuntime* joint);
    void ComputeJointFrames(JointRuntime* joint);
    void DestroyConstraint(JointRuntime* joint);
    // `owner` is the object the body or collider is on (its component's gameObject()).
    static bool BodyMoved(const BodyRuntime* body, const GameObject* owner);
    static bool ColliderMoved(const ColliderRuntime* collider, const GameObject* owner);
    // Syncs what moved when nothing is leaving the world; false, having done nothing, when something is.
    bool SyncMovedOnly();
    // Syncs what moved of the bodies and colliders whose transforms went stale, when nothing but
    // world poses changed since a pass looked at all of them.
    void SyncStaleOnly();
    void ForgetStale();
    void SyncBody(BodyRuntime* body);
    void SyncCollider(ColliderRuntime* collider);
    void AddStatic(ColliderRuntime* collider);
    void RemoveStatic(ColliderRuntime* collider);
    void AddBodyToDynamics(BodyRuntime* body);
    void RemoveBodyFromDynamics(BodyRuntime* body);
    // Takes a body out of the dynamics world with no shape, until its shape is rebuilt.
    void DropBodyShape(BodyRuntime* body);
    void ApplyLayerMatrix();
    void WriteBack();
    void RestKinematicBodies(float dt);
    bool PassesController(const ControllerQuery& query, const ColliderRuntime& collider) const;

    PhysicsSystem& system;
    Scene* owningScene;
    ObjectHandle sceneHandle;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> layerFilter;

    btDbvt queryTree;
    btNodeStack boxStack;
    btAlignedObjectArray<const btDbvtNode*> rayStack;

    std::vector<ColliderRuntime*> colliders;
    std::vector<BodyRuntime*> bodies;
    std::vector<JointRuntime*> joints;
    std::vector<BodyRuntime*> writeOrder;
    std::vector<ColliderRuntime*> parts;
    std::vector<ColliderRuntime*> movingColliders;
    std::vector<BodyRuntime*> movingBodies;
    std::vector<JointRuntime*> movingJoints;
    std::vector<BodyRuntime*> movedBodies;
    std::vector<ColliderRuntime*> movedColliders;
    // Those whose transforms went stale since the last pass, as they were heard of; and the same
    // lists in the order of `bodies` and `colliders` while a pass works through them.
    std::vector<BodyRuntime*> staleBodies;
    std::vector<ColliderRuntime*> staleColliders;
    std::vector<BodyRuntime*> staleBodiesInOrder;
    std::vector<ColliderRuntime*> staleCollidersInOrder;

    bool structureDirty = false;
    bool preparing = false;
    // Prepare has nothing to do while no collider's settings changed and Transform::SceneChangeCount
    // stands where the last full pass began.
    bool syncNeeded = true;
    uint64_t preparedAtChange = ~uint64_t(0);
    // Transform::StructureChangeCount when a pass last looked at every body and collider.
    uint64_t walkedAtStructure = ~uint64_t(0);
    Vector3 appliedGravity;
    uint64_t appliedMatrixVersion = 0;
};

template <class F>
void PhysicsWorld::ForEachOnSegment(Vector3 from, Vector3 to, Vector3 expand, F&& visit) {
    if (!queryTree.m_root) return;
    btVector3 a = ToBt(from);
    btVector3 b = ToBt(to);
    btVector3 dir = b - a;
    btScalar length = dir.length();
    if (length <= btScalar(1e-7)) {
        ForEachInBox(from - expand, from + expand, visit);
        return;
    }
    dir /= length;
    btVector3 inverse(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                      dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                      dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    LeafVisitor<F> policy(visit);
    // A little slack, so that shapes touching the end of the segment reach the exact tests.
    Vector3 slack = expand + Vector3(1e-3f, 1e-3f, 1e-3f);
    queryTree.rayTestInternal(queryTree.m_root, a, b, inverse, signs, length + btScalar(1e-3), ToBt(-slack),
                              ToBt(slack), rayStack, policy);
}

template <class F>
void PhysicsWorld::ForEachInBox(Vector3 min, Vector3 max, F&& visit) {
    if (!queryTree.m_root) return;
    LeafVisitor<F> policy(visit);
    Vector3 slack(1e-3f, 1e-3f, 1e-3f);
    queryTree.collideTVNoStackAlloc(
        queryTree.m_root, btDbvtVolume::FromMM(ToBt(min - slack), ToBt(max + slack)), boxStack, policy);
}

}  // namespace engine::detail
