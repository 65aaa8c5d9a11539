#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
class NavMeshData;
struct NavBakeInput;
struct NavBakeSettings;
}  // namespace detail

// Bakes the navigation mesh of its scene from the geometry marked with NavMeshSource when the
// scene wakes, before anything else wakes, and makes it the mesh that agents and NavMesh queries
// use while it is enabled. A bake is kept per scene and geometry, so loading the same scene again
// does not bake again. A level whose mesh the build bakes ahead (`bakedMeshFile`) loads that file
// instead when it was baked from the same geometry and settings, and bakes only when it was not.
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
    // The file name of this mesh as the build bakes it, looked up in BakedMeshDirectory(); empty to
    // bake at every start.
    std::string bakedMeshFile;

    // Bakes again now (or takes the kept bake of the same geometry); never reads a baked file.
    void BuildNavMesh();
    bool HasNavMesh() const { return data != nullptr; }
    // Writes the mesh, with the hash of the geometry and settings it was baked from, to `path`;
    // false when there is no mesh or the file can't be written.
    bool SaveBakedMesh(const std::string& path) const;

    // Where baked mesh files are looked up: the directory of the running executable unless set; an
    // empty directory turns loading them off.
    static const std::string& BakedMeshDirectory();
    static void SetBakedMeshDirectory(std::string directory);

    // How many bakes actually ran in this process; a kept bake runs none.
    static int BakesPerformed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectInput(detail::NavBakeInput& input) const;
    detail::NavBakeSettings Settings() const;
    // Loads the baked file when it holds the mesh of `input`, saying in the log which it did.
    std::shared_ptr<const detail::NavMeshData> LoadBakedMesh(const detail::NavBakeInput& input,
                                                             const detail::NavBakeSettings& settings);
    std::shared_ptr<const detail::NavMeshData> Bake(const detail::NavBakeInput& input,
                                                    const detail::NavBakeSettings& settings);
    void Use(std::shared_ptr<const detail::NavMeshData> mesh);

    std::shared_ptr<const detail::NavMeshData> data;
    bool registered = false;
};

}  // namespace engine
