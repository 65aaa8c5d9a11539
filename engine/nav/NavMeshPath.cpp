/*
 * Copies corners out of a path and empties a path; clearing leaves meshSerial as it was.
 */
#include "engine/nav/NavMeshPath.h"

#include <algorithm>

namespace engine {

int NavMeshPath::GetCornersNonAlloc(std::span<Vector3> results) const {
    // Five corners with room for three copy three.
    size_t n = std::min(results.size(), cornerList.size());
    std::copy_n(cornerList.begin(), n, results.begin());
    return static_cast<int>(n);
}

void NavMeshPath::ClearCorners() {
    cornerList.clear();
    polygons.clear();
    pathStatus = NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
