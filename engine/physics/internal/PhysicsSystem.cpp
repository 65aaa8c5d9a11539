/*
 * Keeps one physics world per scene, created on demand, and on each fixed step prepares all of
 * them before stepping any, then drops those left empty by unloaded scenes.
 */
#include "engine/physics/internal/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::detail {

PhysicsSystem& PhysicsSystem::Get() {
    return Engine::Current().Module<PhysicsSystem>();
}

PhysicsSystem::PhysicsSystem(Engine& engine) {
    engine.AddHook(FramePhase::FixedStep, [this] { FixedStep(); });
    collisionMasks.fill(0xffffffffu);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsWorld& PhysicsSystem::WorldFor(Scene* scene) {
    for (auto& w : worlds) {
        // A world whose scene is gone is passed over even if the pointers match, since a new scene
        // may reuse the address.
        if (w->scene() == scene && !w->SceneGone()) return *w;
    }
    worlds.push_back(std::make_unique<PhysicsWorld>(*this, scene));
    return *worlds.back();
}

void PhysicsSystem::PrepareAll() {
    for (size_t i = 0; i < worlds.size(); ++i)
        worlds[i]->Prepare();
}

void PhysicsSystem::FixedStep() {
    Engine& engine = Engine::Current();
    float dt = engine.time.fixedDeltaTime;
    PrepareAll();
    for (size_t i = 0; i < worlds.size(); ++i)
        worlds[i]->Step(dt);
    // The worlds of unloaded scenes are empty by now.
    std::erase_if(worlds,
                  [](const std::unique_ptr<PhysicsWorld>& w) { return w->Empty() && w->SceneGone(); });
}

// Both layers must be 0 to 31. LayersCollide reads one row, so both are kept alike: (3, 5, false)
// clears bit 5 of row 3 and bit 3 of row 5.
void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    auto set = [&](int row, int column) {
        uint32_t bit = 1u << column;
        auto& mask = collisionMasks[static_cast<size_t>(row)];
        mask = collide ? (mask | bit) : (mask & ~bit);
    };
    set(a, b);
    set(b, a);
    ++matrixVersion;
}

}  // namespace engine::detail
