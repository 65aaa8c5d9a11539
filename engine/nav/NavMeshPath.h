#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class NavMeshAgent;
namespace detail {
class NavMeshData;
}

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A path over the navigation mesh: its status, its corners from start to end, and the polygons
// it crosses. Its storage is kept and reused, so that calculating into the same path again does
// not allocate.
class NavMeshPath {
public:
    NavMeshPathStatus status() const { return pathStatus; }
    // Start and end included; empty for an invalid path.
    const std::vector<Vector3>& corners() const { return cornerList; }
    // Copies as many corners as fit; returns how many were copied.
    int GetCornersNonAlloc(std::span<Vector3> results) const;
    void ClearCorners();

private:
    friend class detail::NavMeshData;
    friend class NavMeshAgent;

    NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> cornerList;
    std::vector<uint32_t> polygons;
    uint64_t meshSerial = 0;  // the mesh the polygons belong to
};

}  // namespace engine
