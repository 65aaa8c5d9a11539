#pragma once

// A two-floor arena for the navigation tests: a 20 x 20 m ground, an upper floor 3 m up over
// z = 0..10 reached by a ramp along x = -10..-6, a blocking pillar across the middle of the
// southern half and a raised island that no ramp reaches.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace nav_fixtures {

using engine::GameObject;
using engine::Vector3;

inline GameObject* Block(const char* name, Vector3 center, Vector3 size,
                         int area = engine::NavMesh::WalkableArea) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<engine::NavMeshSource>()->area = area;
    return go;
}

// Pillar: x -4..4, z -5.5..-4.5. Island: x 5.5..8.5, z -3.5..-0.5, top at 1.5.
inline void BuildArenaGeometry() {
    Block("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Block("Upper Floor", {0, 2.75f, 5}, {20, 0.5f, 10});
    Block("Pillar", {0, 1, -5}, {8, 2, 1}, engine::NavMesh::NotWalkableArea);
    Block("Island", {7, 0.75f, -2}, {3, 1.5f, 3});
    GameObject* ramp = GameObject::Create("Ramp");
    engine::PhysicsMesh mesh;
    mesh.vertices = {{-10, 0, -6}, {-10, 3, 0}, {-6, 3, 0}, {-6, 0, -6}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ramp->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    ramp->AddComponent<engine::NavMeshSource>();
}

// The geometry and the surface that bakes it, for an agent of radius 0.3.
inline engine::NavMeshSurface* BuildArena() {
    BuildArenaGeometry();
    GameObject* nav = GameObject::Create("NavMesh");
    auto* surface = nav->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.3f;
    return surface;
}

}  // namespace nav_fixtures
