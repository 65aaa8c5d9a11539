/*
 * Sizes an agent's path buffers for its mesh, refreshes the corners ahead of it and measures the
 * way left along them.
 */
#include "engine/nav/internal/AgentRuntime.h"

#include "engine/nav/internal/NavMeshData.h"

namespace engine::detail {

void AgentRuntime::Fit(const NavMeshData& m) {
    // A mesh of 100 polygons needs 102; a later one of 60 needs 62 and keeps the buffers.
    int needed = m.polygonCount() + 2;
    if (capacity >= needed) return;
    capacity = needed;
    corridor.init(capacity);
    cornerVerts.resize(static_cast<size_t>(capacity) * 3);
    cornerFlags.resize(static_cast<size_t>(capacity));
    cornerPolys.resize(static_cast<size_t>(capacity));
    scratch.resize(static_cast<size_t>(capacity));
}

int AgentRuntime::FindCorners(int areaMask) {
    // Reset first, so that without a path RemainingDistance gives 0.
    cornerCount = 0;
    if (!mesh || !hasPath) return 0;
    dtQueryFilter filter;
    NavMeshData::MakeFilter(areaMask, filter);
    cornerCount = corridor.findCorners(cornerVerts.data(), cornerFlags.data(), cornerPolys.data(), capacity,
                                       mesh->query(), &filter);
    return cornerCount;
}

// Uses the corners of the last FindCorners. From (0,0,0) over (3,0,0) to (3,0,4) it is 3 + 4 = 7.
float AgentRuntime::RemainingDistance() const {
    float total = 0.0f;
    Vector3 from = position;
    for (int i = 0; i < cornerCount; ++i) {
        Vector3 corner(cornerVerts[static_cast<size_t>(i) * 3], cornerVerts[static_cast<size_t>(i) * 3 + 1],
                       cornerVerts[static_cast<size_t>(i) * 3 + 2]);
        total += Vector3::Distance(from, corner);
        from = corner;
    }
    return total;
}

}  // namespace engine::detail
