#pragma once

// Engine-internal (includes Detour): one baked navigation mesh with its query object.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTriangulation.h"
#include "engine/nav/internal/PathSearch.h"

namespace engine::detail {

struct NavBakeSettings {
    float agentRadius = 0.3f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float minRegionArea = 0.64f;   // square metres
    float mergeRegionArea = 4.0f;  // square metres
};

// World-space triangles to bake, with the area of each (NavMesh::NotWalkableArea blocks only).
struct NavBakeInput {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three indices a triangle
    std::vector<unsigned char> areas;
};

// What became of an attempt to load a baked mesh file instead of baking.
enum class BakedFileLoad { Loaded, Kept, Missing, Unreadable, OtherInput };

class NavMeshData {
public:
    // Bakes `input`, or hands back the bake kept for the same scene, input and settings. Null when
    // nothing in it is walkable.
    static std::shared_ptr<const NavMeshData> Bake(const std::string& sceneName, const NavBakeInput& input,
                                                   const NavBakeSettings& settings);
    // The mesh a bake of `input` gives, read from the file at `path` that SaveBaked wrote, or the bake
    // kept for the same scene, input and settings. Null, with the reason in `result`, when there is
    // no such file or it was baked from other input or settings (or by other bake code).
    static std::shared_ptr<const NavMeshData> LoadBaked(const std::string& sceneName,
                                                        const NavBakeInput& input,
                                                        const NavBakeSettings& settings,
                                                        const std::string& path, BakedFileLoad& result);
    static int BakesPerformed();
    // What a baked mesh file is checked against: the triangles, their areas, the settings and the
    // voxel configuration the bake code derives from them.
    static uint64_t InputHash(const NavBakeInput& input, const NavBakeSettings& settings);

    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    uint64_t serial() const { return id; }
    int polygonCount() const { return polygons; }
    const NavBakeSettings& settings() const { return bakeSettings; }
    const NavMeshTriangulation& triangulation() const { return surface; }
    dtNavMeshQuery* query() const { return navQuery; }
    // The Detour tile as the bake made it, before the mesh linked it up: what a baked file holds.
    const std::vector<unsigned char>& tileData() const { return bakedTile; }
    // Writes the tile with the hash of the bake input; replaces `path` whole or leaves it as it was.
    bool SaveBaked(const std::string& path) const;

    // The mesh point nearest to `point` (straight-line distance) among the polygons in the box of
    // `halfExtents` around it, if within `maxDistance`.
    bool Nearest(Vector3 point, Vector3 halfExtents, int areaMask, float maxDistance, Vector3& nearest,
                 dtPolyRef& poly, float& distance) const;
    // The box in which the ends of a path are looked up.
    Vector3 EndExtents() const;
    // Writes the path into `path` (its polygons, corners and status); false when invalid.
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const;
    // The same from a start already looked up on the mesh (the nearest point and its polygon).
    bool CalculatePathFrom(Vector3 start, dtPolyRef startRef, Vector3 target, int areaMask,
                           NavMeshPath& path) const;
    // The polygons of a path from `startRef` to `endRef`, as dtNavMeshQuery::findPath gives them
    // (the same polygons, count and status), found by the mesh's own search where it has one.
    dtStatus FindPolygons(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                          const dtQueryFilter& filter, dtPolyRef* path, int* count, int maxPath) const;
    // The area of a polygon.
    int AreaOf(dtPolyRef poly) const;

    static void MakeFilter(int areaMask, dtQueryFilter& filter);

private:
    NavMeshData() = default;
    bool Build(const NavBakeInput& input, const NavBakeSettings& settings);
    // Takes a tile (allocated with dtAlloc; owned from here on) as the mesh, with its query object.
    bool Adopt(unsigned char* tile, int tileSize);
    void BuildTriangulation();

    uint64_t id = 0;
    uint64_t inputHash = 0;
    NavBakeSettings bakeSettings;
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* navQuery = nullptr;
    std::unique_ptr<PathSearch> search;
    int polygons = 0;
    NavMeshTriangulation surface;
    std::vector<unsigned char> bakedTile;
    // Scratch of the path queries, sized to the polygon count.
    mutable std::vector<float> straight;
    mutable std::vector<unsigned char> straightFlags;
};

}  // namespace engine::detail
