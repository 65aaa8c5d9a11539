#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks the colliders on its object and below it as geometry of the navigation mesh bake: their
// upward faces are walked on (when `area` is walkable and they are not too steep) and all of
// them block. Triggers and disabled colliders are left out.
class NavMeshSource final : public Component {
public:
    PLEXO_COMPONENT(NavMeshSource, 0)
    PLEXO_SINGLE_INSTANCE()

    // NavMesh::WalkableArea, NavMesh::NotWalkableArea (blocks only) or another area index.
    int area = 0;
};

}  // namespace engine
