/*
 * Holds the loaded meshes and the agents of one engine, and moves the agents once per run of the
 * Navigation hook. Meshes are shared, while agents are raw pointers that must be removed before
 * they die. Lookups ask each mesh in turn and keep the closest hit.
 */
#include "engine/nav/internal/NavSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshData.h"

namespace engine::detail {

NavSystem& NavSystem::Get() {
    return Engine::Current().Module<NavSystem>();
}

NavSystem::NavSystem(Engine& engine) {
    // The hook captures `this`, so the object must stay in place for as long as the engine can run
    // the hook.
    engine.AddHook(FramePhase::Navigation, [this] { Update(); });
}

void NavSystem::AddMesh(std::shared_ptr<const NavMeshData> mesh) {
    if (!mesh) return;
    meshList.push_back(std::move(mesh));
    // Agents that woke before their mesh existed take their place on it now.
    for (size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* agent = agents[i];
        if (!agent->isOnNavMesh())
            agent->Warp(agent->transform()->position() - Vector3::up() * agent->baseOffset);
    }
}

void NavSystem::RemoveMesh(const NavMeshData* mesh) {
    // Drops only this list's share; the mesh lives on while another owner holds it.
    std::erase_if(meshList, [mesh](const auto& m) { return m.get() == mesh; });
}

void NavSystem::AddAgent(NavMeshAgent* agent) {
    agents.push_back(agent);
}

void NavSystem::RemoveAgent(NavMeshAgent* agent) {
    std::erase(agents, agent);
}

const std::shared_ptr<const NavMeshData>* NavSystem::Nearest(Vector3 point, Vector3 halfExtents, int areaMask,
                                                             float maxDistance, Vector3& nearest,
                                                             unsigned int& poly, float& distance) const {
    const std::shared_ptr<const NavMeshData>* best = nullptr;
    for (const auto& mesh : meshList) {
        Vector3 p;
        dtPolyRef ref;
        float d;
        // `distance` is read only once a mesh has been found, so callers need not set it. On equal
        // distances the mesh added first wins.
        if (mesh->Nearest(point, halfExtents, areaMask, maxDistance, p, ref, d) && (!best || d < distance)) {
            best = &mesh;
            nearest = p;
            poly = ref;
            distance = d;
        }
    }
    // Points into `meshList`, so adding or removing a mesh can invalidate it.
    return best;
}

void NavSystem::Update() {
    float dt = Time::deltaTime();
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->Step(dt);
}

}  // namespace engine::detail
