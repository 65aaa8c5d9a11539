#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTriangulation.h"

namespace engine {

// Queries on the baked navigation meshes of the loaded scenes (see NavMeshSurface). Areas are
// numbered from 0 ("Walkable"); an area mask has bit n set for area n.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;
    static constexpr int NotWalkableArea = 1;
    static constexpr int JumpArea = 2;

    // The point of the mesh nearest to `sourcePosition` (straight-line distance), if one lies
    // within `maxDistance`.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);

    // A path from `source` to `target`, both looked up on the mesh near where they are. Complete
    // when it reaches the target, partial when the target can't be reached (it then ends at the
    // reachable point nearest to it), invalid when either end is off the mesh; false only then.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    static NavMeshTriangulation CalculateTriangulation();

    // "Walkable", "Not Walkable", "Jump"; -1 for any other name.
    static int GetAreaFromName(std::string_view name);
};

}  // namespace engine
