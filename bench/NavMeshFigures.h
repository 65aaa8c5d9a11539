// What a bake made of the current engine's scene: the polygons a path search walks over and the
// walkable area (square metres of the detailed surface), reported beside the path benches so that
// a change of bake settings shows what it did to the mesh as well as to the search.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavSystem.h"

namespace bench {

inline void ReportNavMesh(benchmark::State& state) {
    const int polygons = engine::detail::NavSystem::Get().polygonCount();
    const engine::NavMeshTriangulation surface = engine::NavMesh::CalculateTriangulation();
    double area = 0.0;
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const engine::Vector3 a = surface.vertices[size_t(surface.indices[i])];
        const engine::Vector3 b = surface.vertices[size_t(surface.indices[i + 1])];
        const engine::Vector3 c = surface.vertices[size_t(surface.indices[i + 2])];
        area += 0.5 * double(engine::Vector3::Cross(b - a, c - a).magnitude());
    }
    state.counters["polygons"] = polygons;
    state.counters["walkable_m2"] = area;
}

}  // namespace bench
