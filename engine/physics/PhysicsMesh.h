#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The triangles a mesh collider collides with, in the collider object's local space. Sub-meshes
// are concatenated into one index list, three indices a triangle; a triangle's front is the side
// that Cross(b - a, c - a) points to (clockwise seen from the front). `uv0`, when it holds one
// coordinate per vertex, gives ray hits their texture coordinate.
struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<Vector2> uv0;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
