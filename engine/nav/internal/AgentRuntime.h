#pragma once

// Engine-internal (includes Detour): what a NavMeshAgent keeps while it walks.

#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine::detail {

class NavMeshData;

struct AgentRuntime {
    std::shared_ptr<const NavMeshData> mesh;  // the mesh it stands on
    dtPathCorridor corridor;
    int capacity = 0;  // of the corridor and the buffers below
    dtPolyRef poly = 0;
    Vector3 position;  // on the mesh
    Vector3 velocity;
    Vector3 desired;
    Vector3 destination;
    Vector3 written;  // the transform position it last set
    bool onMesh = false;
    bool hasPath = false;
    bool stopped = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<float> cornerVerts;
    std::vector<unsigned char> cornerFlags;
    std::vector<dtPolyRef> cornerPolys;
    std::vector<dtPolyRef> scratch;
    int cornerCount = 0;

    // Sizes the corridor and buffers for `mesh`.
    void Fit(const NavMeshData& mesh);
    // Refreshes the corners of the corridor; returns their count.
    int FindCorners(int areaMask);
    // Along the corners from the position to the end.
    float RemainingDistance() const;
};

}  // namespace engine::detail
