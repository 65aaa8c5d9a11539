/*
 * Turns a collider's settings and transform into a world-space shape, answers ray, sweep and
 * overlap queries against it, and builds the matching Bullet shape. For a mesh, RefreshMesh has to
 * run before ComputeWorldShape, which reads the tree's box; `shape` must then be current before
 * BulletShapeStale and RebuildBulletShape, which take their sizes from it. Primitive queries go
 * straight to QueryGeometry, while mesh queries let the local-space tree pick candidate triangles
 * and test those in world space through the callback classes. Queries take the world shape as an
 * argument but read the tree from `mesh`, so the two must belong together.
 */
#include "engine/physics/internal/ColliderRuntime.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// The reach along a world axis is the sum of what the three rotated half axes contribute to it.
// Half extents (2, 1, 1) turned 45 degrees about z give 1.41 + 0.71 = 2.12 on x and y, and 1 on z.
// The sum is doubled at the end because Bounds takes a full size.
Bounds BoundsOfBox(const OrientedBox& box) {
    Vector3 ax = box.rotation * Vector3(box.halfExtents.x, 0, 0);
    Vector3 ay = box.rotation * Vector3(0, box.halfExtents.y, 0);
    Vector3 az = box.rotation * Vector3(0, 0, box.halfExtents.z);
    Vector3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
              std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
    return Bounds(box.center, e * 2.0f);
}

// Also serves spheres, whose two end points coincide.
Bounds BoundsOfCapsule(const CapsuleSegment& c) {
    Bounds b;
    Vector3 r(c.radius, c.radius, c.radius);
    b.SetMinMax(Vector3::Min(c.p0, c.p1) - r, Vector3::Max(c.p0, c.p1) + r);
    return b;
}

// Barycentric weights of p (projected onto the triangle's plane) for a, b and c.
Vector3 Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
    float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
    // Equals the squared length of the cross product of the two edges, so it nears zero when the
    // triangle collapses to a line or point. All weight then goes to `a` instead of dividing by
    // it.
    float denom = d00 * d11 - d01 * d01;
    if (std::fabs(denom) < 1e-20f) return Vector3(1, 0, 0);
    float v = (d11 * d20 - d01 * d21) / denom;
    float w = (d00 * d21 - d01 * d20) / denom;
    return Vector3(1.0f - v - w, v, w);
}

// The weights' x, y and z belong to the triangle's first, second and third index, in that order.
void FillMeshHit(const MeshShapeData& mesh, int triangle, Vector3 weights, RaycastHit& hit) {
    hit.triangleIndex = triangle;
    hit.barycentricCoordinate = weights;
    hit.textureCoord = Vector2::zero();
    const PhysicsMesh& m = *mesh.mesh;
    // Coordinates are blended only when there is one per vertex; otherwise the zero set above
    // stands, and the indices never reach past the end of `uv0`.
    if (m.uv0.size() == m.vertices.size()) {
        size_t t = static_cast<size_t>(triangle) * 3;
        Vector2 a = m.uv0[static_cast<size_t>(m.indices[t])];
        Vector2 b = m.uv0[static_cast<size_t>(m.indices[t + 1])];
        Vector2 c = m.uv0[static_cast<size_t>(m.indices[t + 2])];
        hit.textureCoord = Vector2(a.x * weights.x + b.x * weights.y + c.x * weights.z,
                                   a.y * weights.x + b.y * weights.y + c.y * weights.z);
    }
}

// Half extents, in the mesh's local space, of a box that holds a world sphere of `radius`.
btVector3 LocalSphereExtents(const Matrix4x4& worldToLocal, float radius) {
    btVector3 e;
    for (int i = 0; i < 3; ++i) {
        // A local coordinate changes fastest along its matrix row, so over a sphere it varies by
        // the radius times the row's length. On an unrotated mesh scaled by 2 in x, row 0 has
        // length 0.5 and a world radius of 1 becomes 0.5.
        float row =
            std::sqrt(worldToLocal(i, 0) * worldToLocal(i, 0) + worldToLocal(i, 1) * worldToLocal(i, 1) +
                      worldToLocal(i, 2) * worldToLocal(i, 2));
        e[i] = radius * row;
    }
    return e;
}

// Bullet hands over triangles in the mesh's local space; they are moved to world space before
// testing because under uneven scale a sphere would no longer be a sphere locally, and local
// distances would not be world distances.
class WorldTriangleCallback : public btTriangleCallback {
public:
    explicit WorldTriangleCallback(const Matrix4x4& localToWorld) : m(localToWorld) {}

    void processTriangle(btVector3* t, int partId, int triangleIndex) override {
        (void)partId;
        Vector3 a = m.MultiplyPoint3x4(FromBt(t[0]));
        Vector3 b = m.MultiplyPoint3x4(FromBt(t[1]));
        Vector3 c = m.MultiplyPoint3x4(FromBt(t[2]));
        Triangle(a, b, c, triangleIndex);
    }

protected:
    virtual void Triangle(Vector3 a, Vector3 b, Vector3 c, int index) = 0;

private:
    // Held by reference, so the world shape that owns the matrix must outlive the callback.
    const Matrix4x4& m;
};

// Keeps the nearest hit among the triangles the tree offers. `best` starts as the length limit and
// shrinks with each accepted hit, so later triangles are tested against a shorter ray.
class RayTriangles final : public WorldTriangleCallback {
public:
    RayTriangles(const Matrix4x4& m, Vector3 origin, Vector3 dir, float maxT)
        : WorldTriangleCallback(m), origin(origin), dir(dir), best(maxT) {}

    Vector3 origin, dir;
    float best;
    bool found = false;
    int triangle = -1;
    float u = 0, v = 0;
    Vector3 normal;

protected:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, int index) override {
        float t, uu, vv;
        if (!QueryGeometry::RayTriangle(origin, dir, best, a, b, c, true, t, uu, vv)) return;
        // On equal distance the lower index wins, so a ray through a shared edge gives the same
        // triangle whatever order the tree visits them in.
        if (found && (t > best || (t == best && index > triangle))) return;
        found = true;
        best = t;
        triangle = index;
        u = uu;
        v = vv;
        normal = Vector3::Cross(b - a, c - a).normalized();
    }
};

class SweepTriangles final : public WorldTriangleCallback {
public:
    SweepTriangles(const Matrix4x4& m, Vector3 origin, Vector3 dir, float maxT, float radius)
        : WorldTriangleCallback(m), origin(origin), dir(dir), best(maxT), radius(radius) {}

    Vector3 origin, dir;
    float best;
    float radius;
    bool found = false;
    int triangle = -1;
    ShapeHit hit;
    Vector3 weights;

protected:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, int index) override {
        ShapeHit h;
        if (!QueryGeometry::SweepSphereTriangle(origin, dir, best, radius, a, b, c, h)) return;
        if (found && (h.t > best || (h.t == best && index > triangle))) return;
        found = true;
        best = h.t;
        triangle = index;
        hit = h;
        // At time `h.t` the sphere's centre lies one radius from the surface along the normal;
        // stepping back by that radius gives the touching point that the weights are computed for.
        Vector3 contact = origin + dir * h.t - h.normal * radius;
        weights = Barycentric(contact, a, b, c);
    }
};

class NearTriangles final : public WorldTriangleCallback {
public:
    NearTriangles(const Matrix4x4& m, Vector3 center) : WorldTriangleCallback(m), center(center) {}

    Vector3 center;
    // Stays infinite when no triangle is offered, which makes OverlapSphere's comparison with the
    // radius fail.
    float nearest = Mathf::Infinity;

protected:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, int index) override {
        (void)index;
        Vector3 q = QueryGeometry::ClosestPointOnTriangle(center, a, b, c);
        nearest = std::min(nearest, (q - center).magnitude());
    }
};

}  // namespace

ColliderRuntime::ColliderRuntime(Collider* owner) : owner(owner) {
    // Leads from the Bullet object back to this record; whoever reads the pointer must cast it to
    // ColliderRuntime.
    object.setUserPointer(this);
}

// Members are destroyed in reverse order of declaration, so the scaled wrapper goes before the
// tree it refers to, and the tree before its triangle arrays and the mesh data.
ColliderRuntime::~ColliderRuntime() = default;

void ColliderRuntime::OnWorldPoseStale() {
    if (world) world->NoteStale(this);
}

// Compares identity, not content. Since `mesh.mesh` shares ownership of the old mesh, a new one
// cannot turn up at the same address and pass for it.
bool ColliderRuntime::MeshStale() const {
    return owner->kind() == ColliderKind::Mesh &&
           static_cast<const MeshCollider*>(owner)->meshData() != mesh.mesh;
}

void ColliderRuntime::RefreshMesh() {
    if (!MeshStale()) return;
    const auto& data = static_cast<const MeshCollider*>(owner)->meshData();
    // The tree refers to the triangle arrays, and these to the mesh's buffers, so they are
    // released in that order before the old mesh is let go.
    mesh.bvh.reset();
    mesh.triangles.reset();
    // Stored even when the mesh turns out null or empty, so MeshStale turns false and the attempt
    // isn't repeated until another mesh is set.
    mesh.mesh = data;
    if (!data || data->triangleCount() == 0 || data->vertices.empty()) return;
    btIndexedMesh part;
    part.m_numTriangles = data->triangleCount();
    // Bullet keeps these pointers and does not copy the buffers; the shared pointer in `mesh.mesh`
    // keeps them alive as long as the tree.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = static_cast<int>(data->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(Vector3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh.triangles = std::make_unique<btTriangleIndexVertexArray>();
    mesh.triangles->addIndexedMesh(part, PHY_INTEGER);
    mesh.bvh = std::make_unique<btBvhTriangleMeshShape>(mesh.triangles.get(), true, true);
}

// Writes only the fields that fit the collider's kind, besides the common ones; the others keep
// what `out` held before, so readers must go by `kind`.
void ColliderRuntime::ComputeWorldShape(WorldShape& out) const {
    const Transform* t = owner->transform();
    Vector3 scale = t->lossyScale();
    out.kind = owner->kind();
    out.scale = scale;
    out.empty = false;
    switch (out.kind) {
        case ColliderKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(*owner);
            // A mirrored scale gives a negative product, hence the absolute values below: size 2
            // at scale -3 yields a half extent of 3.
            Vector3 s = Vector3::Scale(box.size(), scale) * 0.5f;
            out.box = OrientedBox{t->TransformPoint(box.center()), t->rotation(),
                                  Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z))};
            out.shapePosition = out.box.center;
            out.shapeRotation = out.box.rotation;
            out.bounds = BoundsOfBox(out.box);
            break;
        }
        case ColliderKind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(*owner);
            Vector3 c = t->TransformPoint(sphere.center());
            // A sphere stays a sphere under uneven scale by following the largest axis: radius 0.5
            // at scale (1, -3, 2) becomes 1.5.
            float r = sphere.radius() * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            out.capsule = CapsuleSegment{c, c, r};
            out.segment = 0.0f;
            out.shapePosition = c;
            out.shapeRotation = t->rotation();
            out.bounds = BoundsOfCapsule(out.capsule);
            break;
        }
        case ColliderKind::Capsule:
        case ColliderKind::CharacterController: {
            Vector3 center;
            float radius, height;
            // Stays identity for a CharacterController, whose capsule therefore stands upright in
            // the world however its object is turned; only its centre follows the full transform.
            Quaternion rotation = Quaternion::identity();
            if (out.kind == ColliderKind::Capsule) {
                const auto& capsule = static_cast<const CapsuleCollider&>(*owner);
                center = capsule.center();
                radius = capsule.radius();
                height = capsule.height();
                rotation = t->rotation();
            } else {
                const auto& controller = static_cast<const CharacterController&>(*owner);
                center = controller.center();
                radius = controller.radius();
                height = controller.height();
            }
            Vector3 c = t->TransformPoint(center);
            float r = radius * MaxAbs(scale.x, scale.z);
            // Height includes both caps, so it can't be less than two radii; this keeps `half`
            // from going negative. Unscaled, radius 0.5 and height 2 leave a segment of 1, while
            // height 0.5 is raised to 1 and leaves a segment of 0, a sphere.
            float h = std::max(height * std::fabs(scale.y), 2.0f * r);
            Vector3 axis = rotation * Vector3::up();
            float half = h * 0.5f - r;
            out.capsule = CapsuleSegment{c - axis * half, c + axis * half, r};
            out.segment = 2.0f * half;
            out.shapePosition = c;
            out.shapeRotation = rotation;
            out.bounds = BoundsOfCapsule(out.capsule);
            break;
        }
        case ColliderKind::Mesh: {
            out.localToWorld = t->localToWorldMatrix();
            out.worldToLocal = out.localToWorld.inverse();
            out.shapePosition = t->position();
            out.shapeRotation = t->rotation();
            if (!mesh.bvh) {
                out.empty = true;
                out.bounds = Bounds(out.shapePosition, Vector3::zero());
                break;
            }
            btVector3 lo, hi;
            mesh.bvh->getAabb(btTransform::getIdentity(), lo, hi);
            // Starting from a real corner keeps the bounds from taking in a point that doesn't
            // belong to the mesh's box.
            Bounds b(out.localToWorld.MultiplyPoint3x4(FromBt(lo)), Vector3::zero());
            // The bits of `i` choose the low or high side per axis: 5 is high x, low y, high z.
            // All eight are needed because rotation can make any of them the extreme one.
            for (int i = 0; i < 8; ++i) {
                Vector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
                b.Encapsulate(out.localToWorld.MultiplyPoint3x4(corner));
            }
            out.bounds = b;
            break;
        }
    }
}

namespace {

// The sizes the Bullet shape of `shape` is built with.
Vector3 BulletSizeOf(const WorldShape& shape) {
    switch (shape.kind) {
        case ColliderKind::Box:
            return shape.box.halfExtents;
        case ColliderKind::Sphere:
            return Vector3(shape.capsule.radius, 0, 0);
        case ColliderKind::Capsule:
        case ColliderKind::CharacterController:
            // Bullet's capsule takes the distance between the cap centres, not the full height.
            return Vector3(shape.capsule.radius, shape.segment, 0);
        case ColliderKind::Mesh:
            return shape.scale;
    }
    return Vector3::zero();
}

}  // namespace

bool ColliderRuntime::BulletShapeStale() const {
    if (!bulletBuilt) return true;
    if (shape.kind == ColliderKind::Mesh && bulletTree != mesh.bvh.get()) return true;
    // The limit is on the squared length, so differences below about 1e-6 don't cause a rebuild.
    return (BulletSizeOf(shape) - bulletSize).sqrMagnitude() >= 1e-12f;
}

void ColliderRuntime::RebuildBulletShape() {
    Vector3 size = BulletSizeOf(shape);
    bulletBuilt = true;
    // The size is kept before the minimums below are applied. Were the clamped one kept, a box
    // with a half extent of 0 would differ from it by 0.001 and count as stale each time.
    bulletSize = size;
    baseShape.reset();
    scaledShape.reset();
    bulletTree = nullptr;
    switch (shape.kind) {
        case ColliderKind::Box: {
            btVector3 he(std::max(size.x, 1e-3f), std::max(size.y, 1e-3f), std::max(size.z, 1e-3f));
            auto box = std::make_unique<btBoxShape>(he);
            // Bullet rounds a box's corners by its margin; keep that small against thin boxes.
            box->setMargin(std::min(box->getMargin(), 0.25f * he[he.minAxis()]));
            baseShape = std::move(box);
            break;
        }
        case ColliderKind::Sphere:
            baseShape = std::make_unique<btSphereShape>(std::max(size.x, 1e-4f));
            break;
        case ColliderKind::Capsule:
        case ColliderKind::CharacterController:
            baseShape = std::make_unique<btCapsuleShape>(std::max(size.x, 1e-4f), size.y);
            break;
        case ColliderKind::Mesh:
            bulletTree = mesh.bvh.get();
            // The wrapper scales the existing tree, so a change of scale doesn't mean building the
            // tree again; at scale one the tree is used directly.
            if (mesh.bvh && (size - Vector3::one()).sqrMagnitude() > 1e-12f)
                scaledShape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh.bvh.get(), ToBt(size));
            break;
    }
    // Until this line the object still points at the shape released above, so nothing may use it
    // for collision in between.
    object.setCollisionShape(bulletShape());
}

btCollisionShape* ColliderRuntime::bulletShape() const {
    if (scaledShape) return scaledShape.get();
    // Answers from `bulletTree`, the tree of the last rebuild, not from `mesh.bvh`. The cast is
    // needed because Bullet's interface takes a non-const shape.
    if (shape.kind == ColliderKind::Mesh)
        return bulletTree ? const_cast<btBvhTriangleMeshShape*>(bulletTree) : nullptr;
    return baseShape.get();
}

bool ColliderRuntime::Solid() const {
    return !owner->isTrigger() && !shape.empty && bulletShape() != nullptr;
}

float ColliderRuntime::Volume() const {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (shape.kind) {
        case ColliderKind::Box:
            return 8.0f * shape.box.halfExtents.x * shape.box.halfExtents.y * shape.box.halfExtents.z;
        case ColliderKind::Sphere:
        case ColliderKind::Capsule: {
            float r = shape.capsule.radius;
            // A cylinder plus the two caps as one sphere: radius 0.5 and segment 1 give 0.785 +
            // 0.524 = 1.309. A sphere's segment is 0, which leaves just the second term.
            return pi * r * r * shape.segment + 4.0f / 3.0f * pi * r * r * r;
        }
        default:
            return 0.0f;
    }
}

bool ColliderRuntime::Contains(const WorldShape& s, Vector3 point) const {
    switch (s.kind) {
        case ColliderKind::Box:
            return QueryGeometry::BoxContains(s.box, point);
        case ColliderKind::Mesh:
            // The triangles are treated as a surface with no inside, so a ray that starts within a
            // closed mesh is still tested against it.
            return false;
        default: {
            Vector3 q = QueryGeometry::ClosestPointOnSegment(point, s.capsule.p0, s.capsule.p1);
            return (point - q).sqrMagnitude() <= s.capsule.radius * s.capsule.radius;
        }
    }
}

// A ray that starts inside a primitive doesn't hit it. `dir` must have unit length, since the ray
// parameter is returned as the distance, and `hit` is left untouched when the result is false.
bool ColliderRuntime::Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxT,
                              RaycastHit& hit) const {
    if (s.empty || Contains(s, origin)) return false;
    ShapeHit h;
    switch (s.kind) {
        case ColliderKind::Box:
            if (!QueryGeometry::RayBox(origin, dir, maxT, s.box, h)) return false;
            break;
        case ColliderKind::Sphere:
            if (!QueryGeometry::RaySphere(origin, dir, maxT, s.capsule.p0, s.capsule.radius, h)) return false;
            break;
        case ColliderKind::Capsule:
        case ColliderKind::CharacterController:
            if (!QueryGeometry::RayCapsule(origin, dir, maxT, s.capsule, h)) return false;
            break;
        case ColliderKind::Mesh: {
            if (!mesh.bvh) return false;
            Vector3 from = s.worldToLocal.MultiplyPoint3x4(origin);
            // The tree takes a segment, not a direction, so `maxT` must be finite here. The local
            // segment just selects triangles; the hit itself is measured along the world ray.
            Vector3 to = s.worldToLocal.MultiplyPoint3x4(origin + dir * maxT);
            RayTriangles triangles(s.localToWorld, origin, dir, maxT);
            mesh.bvh->performRaycast(&triangles, ToBt(from), ToBt(to));
            if (!triangles.found) return false;
            hit.point = origin + dir * triangles.best;
            hit.normal = triangles.normal;
            hit.distance = triangles.best;
            hit.collider = owner;
            FillMeshHit(mesh, triangles.triangle,
                        Vector3(1.0f - triangles.u - triangles.v, triangles.u, triangles.v), hit);
            return true;
        }
    }
    hit.point = origin + dir * h.t;
    hit.normal = h.normal;
    hit.distance = h.t;
    hit.collider = owner;
    // Clears the mesh fields, so a reused `hit` carries nothing over from an earlier mesh.
    hit.triangleIndex = -1;
    hit.barycentricCoordinate = Vector3::zero();
    hit.textureCoord = Vector2::zero();
    return true;
}

// Sweeping a sphere against a sphere or capsule equals casting a ray from its centre against the
// same shape grown by its radius. Unlike Raycast, there is no early exit when the start lies
// inside.
bool ColliderRuntime::SphereCast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxT, float radius,
                                 RaycastHit& hit) const {
    if (s.empty) return false;
    ShapeHit h;
    switch (s.kind) {
        case ColliderKind::Box:
            if (!QueryGeometry::SweepSphereBox(origin, dir, maxT, radius, s.box, h)) return false;
            break;
        case ColliderKind::Sphere:
            if (!QueryGeometry::RaySphere(origin, dir, maxT, s.capsule.p0, s.capsule.radius + radius, h))
                return false;
            break;
        case ColliderKind::Capsule:
        case ColliderKind::CharacterController: {
            CapsuleSegment grown = s.capsule;
            grown.radius += radius;
            if (!QueryGeometry::RayCapsule(origin, dir, maxT, grown, h)) return false;
            break;
        }
        case ColliderKind::Mesh: {
            if (!mesh.bvh) return false;
            Vector3 from = s.worldToLocal.MultiplyPoint3x4(origin);
            Vector3 to = s.worldToLocal.MultiplyPoint3x4(origin + dir * maxT);
            btVector3 e = LocalSphereExtents(s.worldToLocal, radius);
            SweepTriangles triangles(s.localToWorld, origin, dir, maxT, radius);
            mesh.bvh->performConvexcast(&triangles, ToBt(from), ToBt(to), -e, e);
            if (!triangles.found) return false;
            hit.distance = triangles.best;
            hit.normal = triangles.hit.normal;
            hit.point = origin + dir * triangles.best - triangles.hit.normal * radius;
            hit.collider = owner;
            FillMeshHit(mesh, triangles.triangle, triangles.weights, hit);
            return true;
        }
    }
    hit.distance = h.t;
    hit.normal = h.normal;
    // `h.t` is how far the centre travels; the contact lies one radius back along the normal. A
    // 0.5 sphere meeting a sphere of radius 1 stops with the centres 1.5 apart, and the point is 1
    // from the target's centre.
    hit.point = origin + dir * h.t - h.normal * radius;
    hit.collider = owner;
    hit.triangleIndex = -1;
    hit.barycentricCoordinate = Vector3::zero();
    hit.textureCoord = Vector2::zero();
    return true;
}

bool ColliderRuntime::OverlapSphere(const WorldShape& s, Vector3 center, float radius,
                                    float& surfaceDistance) const {
    if (s.empty) return false;
    float d = 0.0f;
    switch (s.kind) {
        case ColliderKind::Box:
            d = (center - QueryGeometry::ClosestPointOnBox(center, s.box)).magnitude();
            break;
        case ColliderKind::Mesh: {
            if (!mesh.bvh) return false;
            Vector3 local = s.worldToLocal.MultiplyPoint3x4(center);
            btVector3 e = LocalSphereExtents(s.worldToLocal, radius);
            NearTriangles triangles(s.localToWorld, center);
            // The query box encloses the whole sphere, so no triangle within reach is missed; ones
            // in its corners may be offered too and fail the distance test below.
            mesh.bvh->processAllTriangles(&triangles, ToBt(local) - e, ToBt(local) + e);
            d = triangles.nearest;
            break;
        }
        default: {
            Vector3 q = QueryGeometry::ClosestPointOnSegment(center, s.capsule.p0, s.capsule.p1);
            // Negative inside the shape, so it is clamped to 0.
            d = std::max(0.0f, (center - q).magnitude() - s.capsule.radius);
            break;
        }
    }
    // Exact touching counts as overlap; `surfaceDistance` is written only on success.
    if (d > radius) return false;
    surfaceDistance = d;
    return true;
}

}  // namespace engine::detail
