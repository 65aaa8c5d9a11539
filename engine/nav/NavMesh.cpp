/*
 * Answers navigation queries by asking the meshes registered with NavSystem and turning their
 * results into engine types. Point sampling searches through NavSystem itself, path planning hands
 * over to a single mesh, and triangulation merges all of them. No state is kept here between
 * calls.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/internal/NavMeshData.h"
#include "engine/nav/internal/NavSystem.h"

namespace engine {

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Reset first, so a failed query cannot leave an earlier result in hit.
    hit = NavMeshHit();
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    Vector3 nearest;
    unsigned int poly = 0;
    float distance = 0.0f;
    // Detour's own nearest-polygon search prefers polygons within climbing height over nearer ones
    // above or below; this takes the nearest point of every polygon in the box instead.
    const auto* mesh =
        detail::NavSystem::Get().Nearest(sourcePosition, Vector3(maxDistance, maxDistance, maxDistance),
                                         areaMask, maxDistance, nearest, poly, distance);
    if (!mesh) return false;
    hit.position = nearest;
    hit.distance = distance;
    int area = (*mesh)->AreaOf(poly);
    // The mask is one bit, so area 2 gives 4; an area of 32 or more has no bit in an int and
    // shifting by it would be undefined.
    hit.mask = area < 32 ? int(1u << area) : 0;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    const auto& meshes = detail::NavSystem::Get().meshes();
    // The mesh the source lies on plans the path.
    Vector3 nearest;
    unsigned int poly = 0;
    float distance = 0.0f;
    // The first mesh in list order that finds the source wins, even if a later one is nearer, and
    // its result is returned even when planning fails.
    for (const auto& mesh : meshes) {
        if (mesh->Nearest(source, mesh->EndExtents(), areaMask, 3.4e38f, nearest, poly, distance))
            return mesh->CalculatePathFrom(nearest, poly, target, areaMask, path);
    }
    path.ClearCorners();
    return false;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation all;
    for (const auto& mesh : detail::NavSystem::Get().meshes()) {
        const NavMeshTriangulation& t = mesh->triangulation();
        // Each mesh's indices count from its own first vertex, so they are shifted by the vertices
        // already merged: after 4 vertices, index 0 becomes 4.
        int base = static_cast<int>(all.vertices.size());
        all.vertices.insert(all.vertices.end(), t.vertices.begin(), t.vertices.end());
        for (int i : t.indices)
            all.indices.push_back(base + i);
        all.areas.insert(all.areas.end(), t.areas.begin(), t.areas.end());
    }
    return all;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return WalkableArea;
    if (name == "Not Walkable") return NotWalkableArea;
    if (name == "Jump") return JumpArea;
    return -1;
}

}  // namespace engine
