/*
 * Answers rays, sphere casts and overlaps across the physics worlds of all scenes. Each query
 * turns its arguments into a Filter, prepares one world after another, and runs an exact shape
 * test on the candidates that world offers. Casts feed their hits to a collector, Closest or
 * Nearest, which also says how far later casts still need to reach. One collector serves all
 * worlds, so the order of results does not depend on which world a collider is in.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRuntime.h"
#include "engine/physics/internal/ColliderRuntime.h"
#include "engine/physics/internal/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

using detail::ColliderRuntime;
using detail::PhysicsSystem;

// Rays longer than this are cut here: far beyond any level.
constexpr float kLongestQuery = 1e5f;

// Decides which colliders a query may meet, before any shape test is run.
struct Filter {
    int mask;
    bool triggers;

    bool Passes(const ColliderRuntime& c) const {
        // Bit n stands for layer n: with mask 17, layer 4 passes because 17 >> 4 is 1, and layer 1
        // does not because 17 >> 1 is 8, whose lowest bit is 0.
        if (((mask >> c.layer) & 1) == 0) return false;
        if (c.owner->isTrigger() && !triggers) return false;
        // A collider that belongs to a body follows that body's detectCollisions setting; one
        // without a body skips this test.
        if (c.body && !c.body->owner->detectCollisions()) return false;
        return true;
    }
};

Filter MakeFilter(const PhysicsSystem& system, int mask, QueryTriggerInteraction triggers) {
    // The global setting counts only for UseGlobal; Collide includes triggers whatever it says.
    bool hit = triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && system.queriesHitTriggers);
    return Filter{mask, hit};
}

// Nearer first; equal distances in the order the colliders were made.
bool Before(float distance, uint64_t order, const RaycastHit& other) {
    // The creation order breaks ties, so that equal distances do not depend on the order in which
    // a world offers its colliders.
    if (distance != other.distance) return distance < other.distance;
    const Collider* c = other.collider.get();
    return c && order < c->CreationOrder();
}

// Keeps the single best hit of a cast.
struct Closest {
    RaycastHit hit;
    bool found = false;
    // After the first hit, later casts reach only as far as the best distance so far.
    float Limit(float maxT) const { return found ? hit.distance : maxT; }
    void Add(const RaycastHit& h, uint64_t order) {
        if (found && !Before(h.distance, order, hit)) return;
        hit = h;
        found = true;
    }
};

// Keeps the nearest hits, sorted, in the caller's buffer.
struct Nearest {
    std::span<RaycastHit> out;
    int count = 0;
    float Limit(float maxT) const {
        // While there is room, any hit within range counts. Once the buffer is full, a hit beyond
        // its last entry could not be kept, so casts are cut there.
        return count == static_cast<int>(out.size()) && count > 0 ? out[out.size() - 1].distance : maxT;
    }
    void Add(const RaycastHit& h, uint64_t order) {
        int capacity = static_cast<int>(out.size());
        if (capacity == 0) return;
        // Walks back from the end to the slot that keeps the order. With 1 and 3 in a buffer of
        // three, a hit at 2 stops at slot 1, the 3 moves to slot 2 and the count becomes 3.
        int at = count;
        while (at > 0 && Before(h.distance, order, out[static_cast<size_t>(at - 1)]))
            --at;
        if (at >= capacity) return;
        // In a full buffer the last entry is overwritten by the shift: 1 and 3 in a buffer of two
        // become 1 and 2, and the count stays 2.
        int last = std::min(count, capacity - 1);
        for (int i = last; i > at; --i)
            out[static_cast<size_t>(i)] = out[static_cast<size_t>(i - 1)];
        out[static_cast<size_t>(at)] = h;
        if (count < capacity) ++count;
    }
};

bool Usable(Vector3 direction, float maxDistance) {
    // The direction must be longer than about 1e-6 to be normalized meaningfully. A distance of
    // zero is allowed; a negative or NaN one fails the comparison.
    return direction.sqrMagnitude() > 1e-12f && maxDistance >= 0.0f;
}

// Casts one ray through every world into `collector`. The direction may have any length, since it
// is normalized here and distances are then in world units.
template <class Collector>
void RaycastInto(Vector3 origin, Vector3 direction, float maxDistance, const Filter& filter,
                 Collector& collector) {
    PhysicsSystem& system = PhysicsSystem::Get();
    Vector3 dir = direction.normalized();
    float maxT = std::min(maxDistance, kLongestQuery);
    for (size_t i = 0; i < system.WorldCount(); ++i) {
        auto& world = system.WorldAt(i);
        // Must come before the candidates are visited: the cast below uses the shape stored on
        // each runtime instead of computing it.
        world.Prepare();
        world.ForEachOnSegment(origin, origin + dir * maxT, Vector3::zero(), [&](ColliderRuntime* c) {
            if (!filter.Passes(*c)) return;
            RaycastHit h;
            if (c->Raycast(c->shape, origin, dir, collector.Limit(maxT), h))
                collector.Add(h, c->owner->CreationOrder());
        });
    }
}

// Sweeps a sphere through every world into `collector`. Colliders the sphere already overlaps at
// its origin are settled apart from the sweep, as `reportStartOverlaps` asks.
template <class Collector>
void SphereCastInto(Vector3 origin, float radius, Vector3 direction, float maxDistance, const Filter& filter,
                    bool reportStartOverlaps, Collector& collector) {
    PhysicsSystem& system = PhysicsSystem::Get();
    Vector3 dir = direction.normalized();
    float maxT = std::min(maxDistance, kLongestQuery);
    // Candidates are looked up along the path of the sphere's centre, so the lookup is widened by
    // the radius to find shapes that only its side touches.
    Vector3 expand(radius, radius, radius);
    for (size_t i = 0; i < system.WorldCount(); ++i) {
        auto& world = system.WorldAt(i);
        world.Prepare();
        world.ForEachOnSegment(origin, origin + dir * maxT, expand, [&](ColliderRuntime* c) {
            if (!filter.Passes(*c)) return;
            float surface;
            if (c->OverlapSphere(c->shape, origin, radius, surface)) {
                // Bullet's own sweeps are unreliable from inside a shape, and the rules differ:
                // the closest cast skips such a collider, the all-hits cast reports it at once.
                if (reportStartOverlaps) {
                    RaycastHit h;
                    h.point = origin;
                    // There is no contact to measure at the start, so the hit gets the origin as
                    // its point, a normal facing back along the cast and distance 0, which sorts
                    // it ahead of swept hits farther on.
                    h.normal = -dir;
                    h.distance = 0.0f;
                    h.collider = c->owner;
                    collector.Add(h, c->owner->CreationOrder());
                }
                return;
            }
            RaycastHit h;
            if (c->SphereCast(c->shape, origin, dir, collector.Limit(maxT), radius, h))
                collector.Add(h, c->owner->CreationOrder());
        });
    }
}

}  // namespace

Vector3 Physics::gravity() {
    return PhysicsSystem::Get().gravity;
}

void Physics::SetGravity(Vector3 value) {
    PhysicsSystem::Get().gravity = value;
}

bool Physics::queriesHitTriggers() {
    return PhysicsSystem::Get().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    PhysicsSystem::Get().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Layer numbers must be between 0 and 31.");
        return;
    }
    // The system stores which layers do collide, the opposite of what this call takes.
    PhysicsSystem::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // Unlike the setter, an invalid layer is answered with false and logs nothing.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsSystem::Get().LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsSystem::Get().PrepareAll();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    if (!Usable(direction, maxDistance)) return false;
    Closest closest;
    RaycastInto(origin, direction, maxDistance, MakeFilter(PhysicsSystem::Get(), layerMask, triggers),
                closest);
    // On a miss the caller's `hit` keeps what it held.
    if (closest.found) hit = closest.hit;
    return closest.found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Fills `results` nearest first and returns how many were stored, not how many were met: with more
// hits than room, the farthest are dropped. An empty span gives 0.
int Physics::RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers) {
    if (!Usable(ray.direction, maxDistance)) return 0;
    Nearest nearest{results};
    RaycastInto(ray.origin, ray.direction, maxDistance, MakeFilter(PhysicsSystem::Get(), layerMask, triggers),
                nearest);
    return nearest.count;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // RaycastAll already writes into the caller's buffer, so both names share one implementation.
    return RaycastAll(ray, results, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    // The negated test turns away a NaN radius along with negative ones; zero is accepted.
    if (!Usable(direction, maxDistance) || !(radius >= 0.0f)) return false;
    Closest closest;
    SphereCastInto(origin, radius, direction, maxDistance,
                   MakeFilter(PhysicsSystem::Get(), layerMask, triggers), false, closest);
    if (closest.found) hit = closest.hit;
    return closest.found;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (!Usable(direction, maxDistance) || !(radius >= 0.0f)) return 0;
    Nearest nearest{results};
    // Passing true reports colliders overlapped at the start with distance 0, where SphereCast
    // leaves them out.
    SphereCastInto(origin, radius, direction, maxDistance,
                   MakeFilter(PhysicsSystem::Get(), layerMask, triggers), true, nearest);
    return nearest.count;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    return SphereCastAll(origin, radius, direction, results, maxDistance, layerMask, triggers);
}

// Collects the colliders touching a sphere, sorted by the distance OverlapSphere writes back, with
// ties in creation order. When there are more than `results` holds, the nearest are kept.
int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Ref<Collider>> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f) || results.empty()) return 0;
    PhysicsSystem& system = PhysicsSystem::Get();
    Filter filter = MakeFilter(system, layerMask, triggers);
    // The results are bare references, so their distances are kept beside them at the same
    // indices. The array belongs to the system and only grows here, so repeated calls rarely
    // allocate, but two calls must not use it at once.
    auto& distances = system.overlapDistances;
    if (distances.size() < results.size()) distances.resize(results.size());
    const int capacity = static_cast<int>(results.size());
    int count = 0;
    Vector3 extent(radius, radius, radius);
    for (size_t i = 0; i < system.WorldCount(); ++i) {
        auto& world = system.WorldAt(i);
        world.Prepare();
        // The box around the sphere only narrows the candidates; a collider near one of its
        // corners can still fail the exact test below.
        world.ForEachInBox(position - extent, position + extent, [&](ColliderRuntime* c) {
            if (!filter.Passes(*c)) return;
            float d;
            if (!c->OverlapSphere(c->shape, position, radius, d)) return;
            uint64_t order = c->owner->CreationOrder();
            auto before = [&](int k) {
                if (d != distances[static_cast<size_t>(k)]) return d < distances[static_cast<size_t>(k)];
                const Collider* other = results[static_cast<size_t>(k)].get();
                return other && order < other->CreationOrder();
            };
            int at = count;
            while (at > 0 && before(at - 1))
                --at;
            if (at >= capacity) return;
            // Both arrays shift together, or later comparisons would read another collider's
            // distance. As in Nearest, a full buffer loses its last entry.
            for (int k = std::min(count, capacity - 1); k > at; --k) {
                results[static_cast<size_t>(k)] = results[static_cast<size_t>(k - 1)];
                distances[static_cast<size_t>(k)] = distances[static_cast<size_t>(k - 1)];
            }
            results[static_cast<size_t>(at)] = c->owner;
            distances[static_cast<size_t>(at)] = d;
            if (count < capacity) ++count;
        });
    }
    return count;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f)) return false;
    PhysicsSystem& system = PhysicsSystem::Get();
    Filter filter = MakeFilter(system, layerMask, triggers);
    bool found = false;
    Vector3 extent(radius, radius, radius);
    // The first match ends the walk over worlds. Within a world the visit itself goes on, but
    // `!found` then skips the filter and the shape test.
    for (size_t i = 0; i < system.WorldCount() && !found; ++i) {
        auto& world = system.WorldAt(i);
        world.Prepare();
        world.ForEachInBox(position - extent, position + extent, [&](ColliderRuntime* c) {
            float d;
            if (!found && filter.Passes(*c) && c->OverlapSphere(c->shape, position, radius, d)) found = true;
        });
    }
    return found;
}

}  // namespace engine
