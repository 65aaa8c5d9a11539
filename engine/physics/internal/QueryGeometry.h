#pragma once

// Engine-internal: exact ray, sphere-sweep, overlap and containment tests against the primitive
// shapes the colliders reduce to. The physics queries use these instead of Bullet's iterative
// casts so that distances, normals and barycentric coordinates are exact and start overlaps are
// decided the same way by every query.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// A hit along a ray or a sweep: `t` is the distance travelled along the (unit) direction;
// `normal` is the surface normal at the contact, pointing away from the shape.
struct ShapeHit {
    float t = 0.0f;
    Vector3 normal;
};

// An oriented box: centre, rotation and half extents (all in world units).
struct OrientedBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
};

// A capsule: the segment between the centres of its two caps, and its radius. A sphere is a
// capsule whose segment has zero length.
struct CapsuleSegment {
    Vector3 p0;
    Vector3 p1;
    float radius = 0.0f;
};

class QueryGeometry {
public:
    // Rays enter shapes from outside; callers decide containment of the origin first.
    static bool RaySphere(Vector3 origin, Vector3 dir, float maxT, Vector3 center, float radius,
                          ShapeHit& hit);
    static bool RayCapsule(Vector3 origin, Vector3 dir, float maxT, const CapsuleSegment& capsule,
                           ShapeHit& hit);
    static bool RayBox(Vector3 origin, Vector3 dir, float maxT, const OrientedBox& box, ShapeHit& hit);
    // Moller-Trumbore; u and v weight b and c (a gets 1 - u - v). With cullBack a triangle is hit
    // only from the side its normal Cross(b - a, c - a) faces.
    static bool RayTriangle(Vector3 origin, Vector3 dir, float maxT, Vector3 a, Vector3 b, Vector3 c,
                            bool cullBack, float& t, float& u, float& v);

    // A sphere of `radius` swept from `origin` along `dir`; the sphere starts clear of the shape.
    static bool SweepSphereBox(Vector3 origin, Vector3 dir, float maxT, float radius, const OrientedBox& box,
                               ShapeHit& hit);
    // Single-sided: only a sphere that approaches the triangle's front meets it.
    static bool SweepSphereTriangle(Vector3 origin, Vector3 dir, float maxT, float radius, Vector3 a,
                                    Vector3 b, Vector3 c, ShapeHit& hit);

    static Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
    static Vector3 ClosestPointOnBox(Vector3 p, const OrientedBox& box);
    static Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

    // Points on the surface count as inside.
    static bool BoxContains(const OrientedBox& box, Vector3 p);
};

}  // namespace engine::detail
