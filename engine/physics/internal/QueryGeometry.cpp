/*
 * Solves ray, swept-sphere and nearest-point queries in closed form, each from its arguments alone
 * with no shared state. A swept sphere is reduced to a ray against the shape grown by the radius:
 * RayLocalBox handles flat box faces, and RayCapsule, a cylinder test plus RaySphere on the caps,
 * handles rounded edges and corners. The composite tests pass the best distance so far as the next
 * test's maxT, so later candidates can only shorten the result. Distances are right only for a
 * unit `dir`.
 */
#include "engine/physics/internal/QueryGeometry.h"

#include <cmath>

namespace engine::detail {

namespace {

// Shared cut-off for quantities of different scale: a direction component in RayLocalBox, a
// squared length in RayCapsule and a determinant in RayTriangle. Changing it moves all three.
constexpr float kParallel = 1e-12f;

// Axis-aligned box at the origin with half extents `he`; origin and direction in its frame.
bool RayLocalBox(Vector3 o, Vector3 d, float maxT, Vector3 he, float& tHit, Vector3& normal) {
    // Each axis gives an interval of t in which the ray is between two opposite faces; the box is
    // hit where all three overlap. With half extents 1, an origin at (-3, 0, 0) and direction +x,
    // the x interval is 2 to 4, so tHit is 2 and the normal is -x.
    float tMin = -Mathf::Infinity;
    float tMax = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > he[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-he[i] - o[i]) * inv;
        float t2 = (he[i] - o[i]) * inv;
        float sign = -1.0f;  // entering through the -he face when moving along +axis
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tMin) {
            tMin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // A negative tMin means the origin is already inside or the box lies behind, and neither is a
    // hit. An origin exactly on the entry face gives 0 and does hit.
    if (enterAxis < 0 || tMin < 0.0f || tMin > maxT) return false;
    tHit = tMin;
    normal = Vector3::zero();
    normal[enterAxis] = enterSign;
    return true;
}

}  // namespace

bool QueryGeometry::RaySphere(Vector3 origin, Vector3 dir, float maxT, Vector3 center, float radius,
                              ShapeHit& hit) {
    Vector3 m = origin - center;
    float b = Vector3::Dot(m, dir);
    float c = Vector3::Dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;  // starts inside or on the surface
    if (b > 0.0f) return false;   // outside and moving away
    // The quadratic's leading coefficient is taken as 1, which needs a unit `dir`. From 5 units
    // away, straight at a sphere of radius 1, b = -5, c = 24 and disc = 1, so t = 5 - 1 = 4.
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) t = 0.0f;
    if (t > maxT) return false;
    hit.t = t;
    Vector3 n = origin + dir * t - center;
    hit.normal = radius > 0.0f ? n / radius : -dir;
    hit.normal = hit.normal.normalized();
    return true;
}

bool QueryGeometry::RayCapsule(Vector3 origin, Vector3 dir, float maxT, const CapsuleSegment& capsule,
                               ShapeHit& hit) {
    Vector3 ab = capsule.p1 - capsule.p0;
    float length = ab.magnitude();
    bool found = false;
    float best = maxT;
    ShapeHit candidate;
    if (length > 1e-6f) {
        Vector3 axis = ab / length;
        Vector3 m = origin - capsule.p0;
        // Dropping the axis component from both vectors turns the side test into a 2D ray against
        // a circle.
        Vector3 dPerp = dir - axis * Vector3::Dot(dir, axis);
        Vector3 mPerp = m - axis * Vector3::Dot(m, axis);
        float a = Vector3::Dot(dPerp, dPerp);
        float b = Vector3::Dot(mPerp, dPerp);
        float c = Vector3::Dot(mPerp, mPerp) - capsule.radius * capsule.radius;
        // A ray along the axis, or one starting within the infinite cylinder, cannot enter through
        // the side, so only the caps are tried.
        if (a > kParallel && c > 0.0f) {
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                float t = (-b - std::sqrt(disc)) / a;
                if (t >= 0.0f && t <= best) {
                    float s = Vector3::Dot(m + dir * t, axis);
                    if (s >= 0.0f && s <= length) {
                        best = t;
                        found = true;
                        hit.t = t;
                        hit.normal = (mPerp + dPerp * t).normalized();
                    }
                }
            }
        }
    }
    if (RaySphere(origin, dir, best, capsule.p0, capsule.radius, candidate) &&
        (!found || candidate.t < best)) {
        best = candidate.t;
        hit = candidate;
        found = true;
    }
    if (length > 1e-6f && RaySphere(origin, dir, best, capsule.p1, capsule.radius, candidate) &&
        (!found || candidate.t < best)) {
        hit = candidate;
        found = true;
    }
    return found;
}

bool QueryGeometry::RayBox(Vector3 origin, Vector3 dir, float maxT, const OrientedBox& box, ShapeHit& hit) {
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 o = inv * (origin - box.center);
    // Rotation keeps lengths, so t found in the box's frame is also the world distance; only the
    // normal has to be turned back.
    Vector3 d = inv * dir;
    float t;
    Vector3 n;
    if (!RayLocalBox(o, d, maxT, box.halfExtents, t, n)) return false;
    hit.t = t;
    hit.normal = box.rotation * n;
    return true;
}

bool QueryGeometry::RayTriangle(Vector3 origin, Vector3 dir, float maxT, Vector3 a, Vector3 b, Vector3 c,
                                bool cullBack, float& t, float& u, float& v) {
    Vector3 e1 = b - a;
    Vector3 e2 = c - a;
    Vector3 p = Vector3::Cross(dir, e2);
    // det = -Dot(dir, Cross(e1, e2)): positive when the ray meets the front face.
    float det = Vector3::Dot(e1, p);
    if (cullBack) {
        if (det <= kParallel) return false;
    } else if (std::fabs(det) <= kParallel) {
        return false;
    }
    float invDet = 1.0f / det;
    Vector3 s = origin - a;
    // u, v and t are written as they are computed, so they may hold partial results when this
    // returns false.
    u = Vector3::Dot(s, p) * invDet;
    if (u < 0.0f || u > 1.0f) return false;
    Vector3 q = Vector3::Cross(s, e1);
    v = Vector3::Dot(dir, q) * invDet;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = Vector3::Dot(e2, q) * invDet;
    return t >= 0.0f && t <= maxT;
}

bool QueryGeometry::SweepSphereBox(Vector3 origin, Vector3 dir, float maxT, float radius,
                                   const OrientedBox& box, ShapeHit& hit) {
    // The box grown by the sphere is the union of the box grown along each axis alone and
    // capsules around its twelve edges.
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 o = inv * (origin - box.center);
    Vector3 d = inv * dir;
    Vector3 he = box.halfExtents;
    bool found = false;
    float best = maxT;
    Vector3 bestNormal;
    for (int k = 0; k < 3; ++k) {
        Vector3 grown = he;
        grown[k] += radius;
        float t;
        Vector3 n;
        if (RayLocalBox(o, d, best, grown, t, n) && (!found || t < best)) {
            // Only the part of the face slab that lies over the face itself counts; the rest is
            // the rounded edge, which the capsules below give exactly.
            Vector3 p = o + d * t;
            bool overFace = true;
            for (int j = 0; j < 3; ++j) {
                if (j != k && std::fabs(p[j]) > he[j] + 1e-6f) overFace = false;
            }
            // An entry through another axis's face is dropped even when it passes the overFace
            // test, because that side was not grown by the radius.
            if (overFace && n[k] != 0.0f) {
                best = t;
                bestNormal = n;
                found = true;
            }
        }
    }
    // Each k picks the four edges parallel to that axis; the bits of `corner` choose the signs on
    // the other two. For half extents 1, radius 0.5 and a start of (-3, 1.2, 0) moving +x, no face
    // accepts the ray, and the edge at x = -1, y = 1 gives t of about 1.54. The capsule caps cover
    // the box's corners.
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3;
        int j = (k + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vector3 p0;
            p0[i] = (corner & 1) ? he[i] : -he[i];
            p0[j] = (corner & 2) ? he[j] : -he[j];
            p0[k] = -he[k];
            Vector3 p1 = p0;
            p1[k] = he[k];
            ShapeHit edgeHit;
            if (RayCapsule(o, d, best, CapsuleSegment{p0, p1, radius}, edgeHit) &&
                (!found || edgeHit.t < best)) {
                best = edgeHit.t;
                bestNormal = edgeHit.normal;
                found = true;
            }
        }
    }
    if (!found) return false;
    hit.t = best;
    hit.normal = box.rotation * bestNormal;
    return true;
}

bool QueryGeometry::SweepSphereTriangle(Vector3 origin, Vector3 dir, float maxT, float radius, Vector3 a,
                                        Vector3 b, Vector3 c, ShapeHit& hit) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (n == Vector3::zero()) return false;
    float approach = Vector3::Dot(dir, n);
    if (approach >= 0.0f) return false;  // moving along the back side's direction: never meets the front
    float s0 = Vector3::Dot(origin - a, n);
    if (s0 <= 0.0f) return false;  // the centre starts behind the plane
    bool found = false;
    float best = maxT;
    // A sphere that already reaches the plane at the start can only meet the edges. Otherwise
    // contact comes when the centre is one radius above the plane: s0 = 2, radius 0.5 and approach
    // -0.5 give t = 1.5 / 0.5 = 3.
    if (s0 > radius) {
        float t = (s0 - radius) / -approach;
        if (t <= best) {
            Vector3 onPlane = origin + dir * t - n * radius;
            // Inside test by the signs of the sub-triangle normals.
            Vector3 c0 = Vector3::Cross(b - a, onPlane - a);
            Vector3 c1 = Vector3::Cross(c - b, onPlane - b);
            Vector3 c2 = Vector3::Cross(a - c, onPlane - c);
            if (Vector3::Dot(c0, n) >= 0.0f && Vector3::Dot(c1, n) >= 0.0f && Vector3::Dot(c2, n) >= 0.0f) {
                hit.t = t;
                hit.normal = n;
                return true;  // a face contact comes before any edge contact
            }
        }
    }
    const Vector3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& e : edges) {
        ShapeHit edgeHit;
        if (RayCapsule(origin, dir, best, CapsuleSegment{e[0], e[1], radius}, edgeHit) &&
            (!found || edgeHit.t < best)) {
            best = edgeHit.t;
            hit = edgeHit;
            found = true;
        }
    }
    return found;
}

Vector3 QueryGeometry::ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 <= 0.0f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

Vector3 QueryGeometry::ClosestPointOnBox(Vector3 p, const OrientedBox& box) {
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 local = inv * (p - box.center);
    // A point already inside is not changed by the clamp, so it comes back as its own nearest
    // point.
    for (int i = 0; i < 3; ++i)
        local[i] = Mathf::Clamp(local[i], -box.halfExtents[i], box.halfExtents[i]);
    return box.center + box.rotation * local;
}

Vector3 QueryGeometry::ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the vertices, then the edges, then the face.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of c, b and a. One that is zero or negative puts p on
    // or beyond the opposite edge, and the dot products confirm it projects between that edge's
    // ends. With a = (0,0), b = (4,0), c = (0,4) and p = (1,-2), vc = -128 and the result is a +
    // ab * 4/16 = (1,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The vertex and edge regions have returned by now, so p projects inside the triangle, and
    // dividing by the sum makes the weights add to 1.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

bool QueryGeometry::BoxContains(const OrientedBox& box, Vector3 p) {
    Vector3 local = Quaternion::Inverse(box.rotation) * (p - box.center);
    return std::fabs(local.x) <= box.halfExtents.x && std::fabs(local.y) <= box.halfExtents.y &&
           std::fabs(local.z) <= box.halfExtents.z;
}

}  // namespace engine::detail
