#pragma once

// Engine-internal: the navigation of one Engine instance: the meshes of its scenes and its
// agents, stepped from the engine's navigation hook.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {
class NavMeshAgent;
}

namespace engine::detail {

class NavMeshData;

class NavSystem final : public EngineModule {
public:
    // The current engine's; made, with its navigation hook, on first use in each engine.
    static NavSystem& Get();

    explicit NavSystem(Engine& engine);

    void AddMesh(std::shared_ptr<const NavMeshData> mesh);
    void RemoveMesh(const NavMeshData* mesh);
    const std::vector<std::shared_ptr<const NavMeshData>>& meshes() const { return meshList; }

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

    // The mesh with the nearest point in the box around `point`, and that point.
    const std::shared_ptr<const NavMeshData>* Nearest(Vector3 point, Vector3 halfExtents, int areaMask,
                                                      float maxDistance, Vector3& nearest, unsigned int& poly,
                                                      float& distance) const;

    void Update();

private:
    std::vector<std::shared_ptr<const NavMeshData>> meshList;
    std::vector<NavMeshAgent*> agents;
};

}  // namespace engine::detail
