#pragma once

// Engine-internal: the physics of one Engine instance: its settings and a world per scene,
// stepped from the engine's fixed-step hook.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Scene;
}

namespace engine::detail {

class PhysicsWorld;

class PhysicsSystem final : public EngineModule {
public:
    // The current engine's; made, with its fixed-step hook, on first use in each engine.
    static PhysicsSystem& Get();

    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    PhysicsWorld& WorldFor(Scene* scene);
    // Indexable while it grows: preparing a world may move objects into a new one.
    size_t WorldCount() const { return worlds.size(); }
    PhysicsWorld& WorldAt(size_t i) const { return *worlds[i]; }

    void PrepareAll();
    void FixedStep();

    bool LayersCollide(int a, int b) const {
        return a < 0 || b < 0 || a > 31 || b > 31 ||
               ((collisionMasks[static_cast<size_t>(a)] >> b) & 1u) != 0;
    }
    void SetLayersCollide(int a, int b, bool collide);
    uint64_t matrixVersion = 0;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

    // Scratch of the overlap query: the surface distance of each kept result.
    std::vector<float> overlapDistances;

private:
    std::array<uint32_t, 32> collisionMasks;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
};

}  // namespace engine::detail
