/*
 * Moves an agent over a navigation mesh, keeping its position, polygon corridor, corners and
 * velocity in an AgentRuntime. Bind places the agent on a mesh, which must succeed before a path
 * can be set; PlanTo or SetPath then fills the corridor. Step follows the corners of that
 * corridor, accelerates and brakes, and writes the outcome to the transform. Position, first
 * polygon and corridor describe the same place, so code that changes one must update the others.
 * The transform sits baseOffset above the mesh position.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/internal/AgentRuntime.h"
#include "engine/nav/internal/NavMeshData.h"
#include "engine/nav/internal/NavSystem.h"

namespace engine {

namespace {

// Corners are packed as x, y, z triples, so corner 2 starts at float 6. The caller must keep i
// within cornerCount.
Vector3 CornerAt(const detail::AgentRuntime& s, int i) {
    size_t k = static_cast<size_t>(i) * 3;
    return Vector3(s.cornerVerts[k], s.cornerVerts[k + 1], s.cornerVerts[k + 2]);
}

// Detour takes points as three floats.
struct Floats {
    // A temporary lives until the end of the full expression, so Floats(v).at can be passed
    // straight to a call but must not be stored.
    explicit Floats(Vector3 v) : at{v.x, v.y, v.z} {}
    float at[3];
};

// Detour flags the corner that is the path's end. Without the flag on the last corner, the list
// stops short of the end and the remaining distance must not be used for arriving or braking.
bool EndInView(const detail::AgentRuntime& s) {
    return s.cornerCount > 0 &&
           (s.cornerFlags[static_cast<size_t>(s.cornerCount - 1)] & DT_STRAIGHTPATH_END) != 0;
}

}  // namespace

NavMeshAgent::NavMeshAgent() : state(std::make_unique<detail::AgentRuntime>()) {}

// Copies the settings but builds a new runtime, so the two agents never share a corridor, path or
// velocity.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Behaviour(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      areaMask(other.areaMask),
      autoTraverseOffMeshLink(other.autoTraverseOffMeshLink),
      state(std::make_unique<detail::AgentRuntime>()) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    detail::NavSystem::Get().AddAgent(this);
    // Takes the offset off to get the point on the ground, the reverse of what is added when the
    // transform is written.
    Bind(transform()->position() - Vector3::up() * baseOffset);
}

void NavMeshAgent::OnDisable() {
    // Runs while onMesh may still be true, so that the corridor and destination are reset as well.
    ResetPath();
    state->onMesh = false;
    state->velocity = Vector3::zero();
    state->desired = Vector3::zero();
    state->mesh.reset();
    detail::NavSystem::Get().RemoveAgent(this);
}

// Clears the path and velocity before looking at the search result, so a failure leaves the agent
// off the mesh with no path. The stopped flag is not touched.
bool NavMeshAgent::Bind(Vector3 position) {
    detail::AgentRuntime& s = *state;
    Vector3 nearest;
    dtPolyRef poly = 0;
    float distance;
    const auto* mesh = detail::NavSystem::Get().Nearest(position, Vector3(radius, height, radius), areaMask,
                                                        3.4e38f, nearest, poly, distance);
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.velocity = Vector3::zero();
    s.desired = Vector3::zero();
    s.cornerCount = 0;
    if (!mesh) {
        s.onMesh = false;
        s.mesh.reset();
        return false;
    }
    s.mesh = *mesh;
    s.Fit(*s.mesh);
    s.poly = poly;
    s.position = nearest;
    s.destination = nearest;
    s.corridor.reset(poly, Floats(nearest).at);
    s.onMesh = true;
    if (updatePosition) {
        // Remembers what the agent itself wrote, so that Step can tell a move made by other code
        // from its own.
        s.written = nearest + Vector3::up() * baseOffset;
        transform()->SetPosition(s.written);
    }
    return true;
}

// Needs a bound mesh, which the callers ensure by testing onMesh. The corridor is changed only
// after the search has succeeded, so a failed plan leaves the previous path in force.
bool NavMeshAgent::PlanTo(Vector3 target) {
    detail::AgentRuntime& s = *state;
    Vector3 end;
    dtPolyRef endRef = 0;
    float distance;
    if (!s.mesh->Nearest(target, s.mesh->EndExtents(), areaMask, 3.4e38f, end, endRef, distance))
        return false;
    dtQueryFilter filter;
    detail::NavMeshData::MakeFilter(areaMask, filter);
    dtNavMeshQuery* query = s.mesh->query();
    int count = 0;
    Floats from(s.position), to(end);
    dtStatus status =
        s.mesh->FindPolygons(s.poly, endRef, from.at, to.at, filter, s.scratch.data(), &count, s.capacity);
    if (dtStatusFailed(status) || count == 0) return false;
    // Besides Detour's own flag, a last polygon other than the target's means the search did not
    // get there.
    bool partial = (status & DT_PARTIAL_RESULT) != 0 || s.scratch[static_cast<size_t>(count - 1)] != endRef;
    if (partial) {
        float clamped[3];
        // Moves the end onto the last polygon reached, so destination() may differ from the point
        // asked for.
        if (dtStatusSucceed(query->closestPointOnPoly(s.scratch[static_cast<size_t>(count - 1)], to.at,
                                                      clamped, nullptr)))
            end = Vector3(clamped[0], clamped[1], clamped[2]);
    }
    // The reset comes first because setCorridor sets only the target and polygons, not the
    // starting position.
    s.corridor.reset(s.poly, from.at);
    s.corridor.setCorridor(Floats(end).at, s.scratch.data(), count);
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    s.destination = end;
    s.FindCorners(areaMask);
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!state->onMesh) {
        Log::Warning(
            "SetDestination can only be called on an active agent that has been placed on a NavMesh.", this);
        return false;
    }
    return PlanTo(target);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    detail::AgentRuntime& s = *state;
    if (!s.onMesh) {
        Log::Warning("SetPath can only be called on an active agent that has been placed on a NavMesh.",
                     this);
        return false;
    }
    // Polygon references mean something only in the mesh they came from, hence the serial check. A
    // rejected path leaves the current one in place.
    if (path.pathStatus == NavMeshPathStatus::PathInvalid || path.polygons.empty() ||
        path.cornerList.empty() || path.meshSerial != s.mesh->serial())
        return false;
    Vector3 end = path.cornerList.back();
    // A path planned from elsewhere is planned again from here to the same end.
    if (path.polygons.front() != s.poly) return PlanTo(end);
    int count = std::min(static_cast<int>(path.polygons.size()), s.capacity);
    s.corridor.reset(s.poly, Floats(s.position).at);
    s.corridor.setCorridor(Floats(end).at, path.polygons.data(), count);
    s.hasPath = true;
    s.status = path.pathStatus;
    s.destination = end;
    s.FindCorners(areaMask);
    return true;
}

// Shrinks the corridor to the agent's own polygon and makes its position the destination. Velocity
// is kept, so Step slows the agent down at its acceleration instead of halting it at once.
void NavMeshAgent::ResetPath() {
    detail::AgentRuntime& s = *state;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.cornerCount = 0;
    s.desired = Vector3::zero();
    if (s.onMesh) {
        s.corridor.reset(s.poly, Floats(s.position).at);
        s.destination = s.position;
    }
}

// Drops any current path, and takes the agent off its mesh when none is found near the new
// position.
bool NavMeshAgent::Warp(Vector3 position) {
    return Bind(position);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    if (!state->onMesh) {
        path.ClearCorners();
        return false;
    }
    return state->mesh->CalculatePath(state->position, target, areaMask, path);
}

bool NavMeshAgent::isStopped() const {
    return state->stopped;
}

// Halts at once, without braking, but keeps the path, so clearing the flag lets the agent carry on
// along it.
void NavMeshAgent::SetIsStopped(bool value) {
    if (!state->onMesh) return;
    state->stopped = value;
    if (value) {
        state->velocity = Vector3::zero();
        state->desired = Vector3::zero();
    }
}

bool NavMeshAgent::hasPath() const {
    return state->onMesh && state->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return state->status;
}

// Also returns 0 when there is no path, so test hasPath() before reading 0 as arrival. The corners
// are refreshed first because the agent may have moved since they were found.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0.0f;
    state->FindCorners(areaMask);
    return state->RemainingDistance();
}

Vector3 NavMeshAgent::velocity() const {
    return state->onMesh ? state->velocity : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    return state->onMesh ? state->desired : Vector3::zero();
}

// On the mesh this is the ground point without baseOffset; off it, the transform's position as it
// stands.
Vector3 NavMeshAgent::nextPosition() const {
    return state->onMesh ? state->position : transform()->position();
}

Vector3 NavMeshAgent::destination() const {
    return state->destination;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath()) return nextPosition();
    state->FindCorners(areaMask);
    return state->cornerCount > 0 ? CornerAt(*state, 0) : state->position;
}

bool NavMeshAgent::isOnNavMesh() const {
    return state->onMesh;
}

void NavMeshAgent::GetPath(NavMeshPath& out) const {
    // Emptied before the test, so without a path the caller gets an empty, invalid result and not
    // old corners.
    out.cornerList.clear();
    out.polygons.clear();
    out.pathStatus = NavMeshPathStatus::PathInvalid;
    if (!hasPath()) return;
    const detail::AgentRuntime& s = *state;
    state->FindCorners(areaMask);
    out.meshSerial = s.mesh->serial();
    out.polygons.assign(s.corridor.getPath(), s.corridor.getPath() + s.corridor.getPathCount());
    // The list starts at the agent and the corners follow in order, which lets SetPath take the
    // last entry as the end.
    out.cornerList.push_back(s.position);
    for (int i = 0; i < s.cornerCount; ++i)
        out.cornerList.push_back(CornerAt(s, i));
    out.pathStatus = s.status;
}

// The order matters: drop a mesh that is gone, take over outside moves, choose the desired
// velocity, limit the step, move along the corridor, then write the transform.
void NavMeshAgent::Step(float dt) {
    detail::AgentRuntime& s = *state;
    if (!s.onMesh || !s.mesh) return;
    const auto& meshes = detail::NavSystem::Get().meshes();
    if (std::find(meshes.begin(), meshes.end(), s.mesh) == meshes.end()) {
        // Its mesh went away with its surface.
        ResetPath();
        s.onMesh = false;
        s.mesh.reset();
        return;
    }
    dtQueryFilter filter;
    detail::NavMeshData::MakeFilter(areaMask, filter);
    dtNavMeshQuery* query = s.mesh->query();

    // A transform set from outside moves the agent there along the mesh.
    if (updatePosition) {
        Vector3 now = transform()->position();
        // The squared tolerance is a distance of 1e-4, so tiny differences do not count as an
        // outside move.
        if ((now - s.written).sqrMagnitude() > 1e-8f) {
            s.corridor.movePosition(Floats(now - Vector3::up() * baseOffset).at, query, &filter);
            // Read back because movePosition keeps to the mesh and may end somewhere other than
            // the point asked for.
            const float* p = s.corridor.getPos();
            s.position = Vector3(p[0], p[1], p[2]);
            s.poly = s.corridor.getFirstPoly();
        }
    }
    // Comes after the outside move is taken over, so that still works in a zero-length tick, and
    // protects the division by dt below.
    if (dt <= 0.0f) return;

    s.desired = Vector3::zero();
    float remaining = 0.0f;
    bool endInView = false;
    if (s.hasPath && !s.stopped) {
        s.FindCorners(areaMask);
        remaining = s.RemainingDistance();
        endInView = EndInView(s);
        bool arrived = endInView && remaining <= stoppingDistance;
        if (s.cornerCount > 0 && !arrived) {
            Vector3 to = CornerAt(s, 0) - s.position;
            // Steering is horizontal; height comes from the mesh position, and a vertical part
            // would take speed away from the heading.
            to.y = 0.0f;
            // Within 1e-5 of the first corner its direction is meaningless, so the agent aims for
            // the next one.
            if (to.sqrMagnitude() < 1e-10f && s.cornerCount > 1) {
                to = CornerAt(s, 1) - s.position;
                to.y = 0.0f;
            }
            // With acceleration 8, stopping distance 0.5 and 1.5 remaining, the braking limit is
            // sqrt(2 * 8 * 1) = 4, used if it is below speed.
            float top = speed;
            // Brakes so as to come to rest at the stopping distance: v^2 = 2 a d.
            if (autoBraking && endInView)
                top = std::min(top,
                               std::sqrt(2.0f * acceleration * std::max(remaining - stoppingDistance, 0.0f)));
            s.desired = to.normalized() * top;
        }
    }
    // The acceleration limit covers speeding up, slowing down and turning alike, since it bounds
    // the change of the whole vector.
    Vector3 v = Vector3::MoveTowards(s.velocity, s.desired, acceleration * dt);
    Vector3 step = v * dt;
    if (s.hasPath && endInView) {
        // Braking alone can overrun in a long tick, so the step is cut: with 0.6 remaining and a
        // stopping distance of 0.5 it covers at most 0.1.
        float room = std::max(remaining - stoppingDistance, 0.0f);
        if (step.magnitude() > room) step = step.normalized() * room;
    }
    if (s.stopped || step.sqrMagnitude() <= 0.0f) {
        s.velocity = s.stopped ? Vector3::zero() : v;
    } else {
        s.corridor.movePosition(Floats(s.position + step).at, query, &filter);
        const float* p = s.corridor.getPos();
        Vector3 moved(p[0], p[1], p[2]);
        // Taken from the distance really covered, so an agent held back by the mesh's edge reports
        // and keeps the lower speed.
        s.velocity = (moved - s.position) / dt;
        s.position = moved;
        s.poly = s.corridor.getFirstPoly();
    }
    if (updatePosition) {
        Vector3 place = s.position + Vector3::up() * baseOffset;
        // Writes only when the place is new or the transform is no longer there, avoiding needless
        // transform updates.
        if (place != s.written || transform()->position() != place) transform()->SetPosition(place);
        s.written = place;
    }
    if (updateRotation) {
        Vector3 flat(s.velocity.x, 0.0f, s.velocity.z);
        // Below a speed of 0.001 the direction is mostly noise, so the agent keeps its facing.
        if (flat.sqrMagnitude() > 1e-6f) {
            Quaternion goal = Quaternion::LookRotation(flat, Vector3::up());
            transform()->SetRotation(
                Quaternion::RotateTowards(transform()->rotation(), goal, angularSpeed * dt));
        }
    }
}

}  // namespace engine
