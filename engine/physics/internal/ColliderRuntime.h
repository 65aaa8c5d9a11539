#pragma once

// Engine-internal (includes Bullet): what the physics world keeps for one collider.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/core/WorldPoseWatcher.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/internal/QueryGeometry.h"

namespace engine {
class Rigidbody;
}

namespace engine::detail {

class PhysicsWorld;
struct BodyRuntime;

// The triangles of a mesh collider as Bullet keeps them, in the mesh's local space.
struct MeshShapeData {
    std::shared_ptr<const PhysicsMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// Where a collider's shape is in the world, computed from its settings and its transform.
struct WorldShape {
    ColliderKind kind = ColliderKind::Box;
    OrientedBox box;         // Box
    CapsuleSegment capsule;  // Sphere (a zero segment), Capsule and CharacterController
    // The distance between the capsule's cap centres as its settings and scale make it. Measured
    // between the world points instead, it would carry their rounding, which grows with the
    // distance from the origin and changes as the capsule moves.
    float segment = 0.0f;
    Matrix4x4 localToWorld;  // Mesh
    Matrix4x4 worldToLocal;  // Mesh
    Vector3 scale = Vector3::one();
    // Pose of the Bullet shape (which has the scale baked in).
    Vector3 shapePosition;
    Quaternion shapeRotation;
    Bounds bounds;
    bool empty = false;  // a mesh collider without triangles
};

// Watches its object's transform while it is in a world, so that a world's pass learns which
// colliders may have moved without asking all of them.
struct ColliderRuntime final : WorldPoseWatcher {
    explicit ColliderRuntime(Collider* owner);
    ~ColliderRuntime() override;
    ColliderRuntime(const ColliderRuntime&) = delete;
    ColliderRuntime& operator=(const ColliderRuntime&) = delete;

    // Whether the mesh collider's mesh was replaced since its triangles were built, and building
    // them again. Nothing in a dynamics world may use the old shapes when they are rebuilt.
    bool MeshStale() const;
    void RefreshMesh();
    // `out` from the collider's settings and its transform as they are now.
    void ComputeWorldShape(WorldShape& out) const;
    // Whether the Bullet shape no longer matches `shape`, and making it match.
    bool BulletShapeStale() const;
    void RebuildBulletShape();
    // The shape collision tests use; null for a mesh collider without triangles.
    btCollisionShape* bulletShape() const;

    bool Solid() const;
    float Volume() const;

    // Queries against a world shape of this collider (the cached one, or a fresh one).
    bool Contains(const WorldShape& s, Vector3 point) const;
    bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxT, RaycastHit& hit) const;
    bool SphereCast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxT, float radius,
                    RaycastHit& hit) const;
    // Whether the sphere touches or overlaps; `surfaceDistance` is 0 when the centre is inside.
    bool OverlapSphere(const WorldShape& s, Vector3 center, float radius, float& surfaceDistance) const;

    Collider* owner;
    PhysicsWorld* world = nullptr;
    btDbvtNode* leaf = nullptr;
    MeshShapeData mesh;
    WorldShape shape;
    uint64_t poseVersion = ~uint64_t(0);
    bool settingsChanged = true;
    int layer = 0;
    size_t order = 0;          // where it stands among its world's colliders
    bool listedStale = false;  // its world holds it among those whose transform went stale

    // The Bullet shape with the world scale baked in: `baseShape` is a primitive or the unscaled
    // mesh tree, `scaledShape` wraps the tree when the mesh is scaled.
    std::unique_ptr<btCollisionShape> baseShape;
    std::unique_ptr<btCollisionShape> scaledShape;
    Vector3 bulletSize = Vector3(-1.0f, -1.0f, -1.0f);
    const btBvhTriangleMeshShape* bulletTree = nullptr;
    bool bulletBuilt = false;

    // Used by the character controller's sweeps and, for solid colliders without a body, as
    // their static object in the dynamics world.
    btCollisionObject object;
    bool inDynamics = false;
    // The body whose shape this collider is part of.
    BodyRuntime* body = nullptr;
    // The nearest Rigidbody at or above the collider's object as of a hierarchy version: it can only
    // change when the hierarchy does (a parent, a component added or destroyed) or when it is about
    // to be destroyed, so resolving the structure does not look it up again for every collider.
    Rigidbody* parentRigidbody = nullptr;
    uint64_t parentRigidbodyVersion = ~uint64_t(0);
    btTransform relativeToBody = btTransform::getIdentity();

private:
    void OnWorldPoseStale() override;
};

}  // namespace engine::detail
