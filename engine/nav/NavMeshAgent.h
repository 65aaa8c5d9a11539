#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace detail {
struct AgentRuntime;
}

// Walks its object over the navigation mesh along a corridor of polygons, after Update and
// before LateUpdate. Paths are computed at once (never pending). On enable and on Warp it takes
// the nearest mesh point within a box of its radius and height around its position; when there
// is none it is off the mesh, and calls that need the mesh do nothing. Disabling it drops its
// path.
class NavMeshAgent final : public Behaviour {
public:
    PLEXO_COMPONENT(NavMeshAgent, 0)
    PLEXO_SINGLE_INSTANCE()

    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // Set with the scene.
    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second, when it turns its object
    float stoppingDistance = 0.0f;
    bool autoBraking = true;     // slows down to stop at the stopping distance
    bool updatePosition = true;  // moves its transform
    bool updateRotation = true;  // turns its transform towards where it walks
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // from the mesh up to the transform's position
    int areaMask = NavMesh::AllAreas;
    bool autoTraverseOffMeshLink = true;

    // Plans a path to the mesh point nearest `target` and follows it; false when off the mesh or
    // when the target has no mesh near it.
    bool SetDestination(Vector3 target);
    // Follows a path calculated on its mesh (from where it stands, or it plans to the path's end).
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Moves to the mesh point nearest `position`; false (and off the mesh) when there is none.
    bool Warp(Vector3 position);
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;

    bool isStopped() const;
    void SetIsStopped(bool value);
    bool hasPath() const;
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const;
    // Along the corners left to the end of the path; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Where the agent is on the mesh.
    Vector3 nextPosition() const;
    Vector3 destination() const;
    Vector3 steeringTarget() const;
    bool isOnNavMesh() const;
    // The corners and polygons left of its path.
    void GetPath(NavMeshPath& out) const;

    // Engine use: one navigation step.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Bind(Vector3 position);
    bool PlanTo(Vector3 target);

    std::unique_ptr<detail::AgentRuntime> state;
};

}  // namespace engine
