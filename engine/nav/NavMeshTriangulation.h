#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// The walkable surface of the baked navigation mesh as triangles (the detailed surface, not
// the coarse polygons): three indices a triangle, wound so that Cross(b - a, c - a) points up,
// and the area index of each triangle.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

}  // namespace engine
