#pragma once

#include <span>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query meets trigger colliders: as the global setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The world's physics settings and its queries. Every query runs against the colliders of all
// loaded scenes as their transforms are at the call, takes a layer mask and a trigger rule, and
// writes into the caller's buffers (nothing is allocated per call).
//
// Start overlaps: rays never report a collider that contains their origin; SphereCast never
// reports one that the sphere overlaps where it starts; SphereCastAll reports such a collider at
// distance 0, with the cast origin as point and the reversed direction as normal.
// The all-hits queries report each collider once, at its nearest hit, nearest first (equal
// distances in the order the colliders were made); a full buffer keeps the nearest hits.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Metres per second squared; (0, -9.81, 0) to begin with.
    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    // The trigger rule of queries that use the global one; on to begin with.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The collision matrix between the 32 layers (everything collides to begin with). It rules
    // which bodies collide and what a character controller bumps into; queries use their masks.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pushes every transform change into the physics worlds now (queries and steps do it too).
    static void SyncTransforms();

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray into `results`; returns how many were written.
    static int RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                          int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same query as RaycastAll.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere of `radius` swept from `origin`; the hit's point lies on the collider.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastAll(Vector3 origin, float radius, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same query as SphereCastAll.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The colliders that touch or overlap the sphere, nearest surface first; returns the count.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Ref<Collider>> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
