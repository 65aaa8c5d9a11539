#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
class NavMeshData;
}

// Bakes the navigation mesh of its scene from the geometry marked with NavMeshSource when the
// scene wakes, before anything else wakes, and makes it the mesh that agents and NavMesh queries
// use while it is enabled. A bake is kept per scene and geometry, so loading the same scene again
// does not bake again.
class NavMeshSurface final : public Component {
public:
    PLEXO_COMPONENT(NavMeshSurface, -32000)
    PLEXO_SINGLE_INSTANCE()

    NavMeshSurface();
    NavMeshSurface(const NavMeshSurface& other);
    ~NavMeshSurface() override;

    // The agent the mesh is baked for, in metres and degrees.
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // The voxel size of the bake, in metres. A cell size that divides the agent radius erodes the
    // walkable area by exactly the radius.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    // Walkable islands smaller than minRegionArea are dropped, and regions smaller than
    // mergeRegionArea join a neighbour (square metres): fewer, larger polygons for a path to search.
    float minRegionArea = 0.64f;
    float mergeRegionArea = 4.0f;

    // Bakes again now (or takes the kept bake of the same geometry).
    void BuildNavMesh();
    bool HasNavMesh() const { return data != nullptr; }

    // How many bakes actually ran in this process; a kept bake runs none.
    static int BakesPerformed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const detail::NavMeshData> data;
    bool registered = false;
};

}  // namespace engine
