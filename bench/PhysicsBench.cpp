// Physics and navigation queries on a fixture arena (the "GamePlay" arena is not built yet): rays,
// sphere casts, a 20 m overlap into 128 colliders, a character controller move and a path across
// the arena. Each reports heap allocations per call; the goal is none. Also a caught ragdoll
// settling on a floor: the time it takes to fall asleep and what a step costs before and after.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/NavMeshFigures.h"
#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsSystem.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A 60 x 60 m arena: a floor, an upper floor, a grid of 200 crates and pillars, a mesh terrain
// patch, and 12 capsule "hiders" on layer 7.
class Arena {
public:
    Arena() {
        engine::Log::SetOutputEnabled(false);
        Block({0, -0.5f, 0}, {60, 1, 60});
        Block({0, 3.75f, 15}, {60, 0.5f, 30});
        for (int i = 0; i < 200; ++i) {
            float x = -27.0f + float(i % 20) * 2.8f;
            float z = -27.0f + float(i / 20) * 2.8f;
            Block({x, 0.5f + float(i % 3) * 0.25f, z}, {0.8f, 1.0f + float(i % 3) * 0.5f, 0.8f});
        }
        engine::PhysicsMesh terrain;
        for (int z = 0; z <= 10; ++z)
            for (int x = 0; x <= 10; ++x)
                terrain.vertices.push_back({float(x), 0.05f * float((x * 7 + z * 3) % 5), float(z)});
        for (int z = 0; z < 10; ++z) {
            for (int x = 0; x < 10; ++x) {
                int a = z * 11 + x, b = a + 11, c = b + 1, d = a + 1;
                terrain.indices.insert(terrain.indices.end(), {a, b, c, a, c, d});
            }
        }
        GameObject* patch = GameObject::Create("Terrain");
        patch->transform()->SetPosition({-29, 0, -29});
        patch->AddComponent<engine::MeshCollider>()->SetSharedMesh(terrain);
        for (int i = 0; i < 12; ++i) {
            GameObject* hider = GameObject::Create("Hider");
            hider->SetLayer(7);
            hider->transform()->SetPosition({-20.0f + float(i) * 3.3f, 0.9f, 5.0f});
            auto* capsule = hider->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(0.35f);
            capsule->SetHeight(1.8f);
        }
        GameObject* player = GameObject::Create("Player");
        player->transform()->SetPosition({1.4f, 0.08f, 1.4f});
        controller = player->AddComponent<engine::CharacterController>();
        controller->SetCenter({0, 0.9f, 0});
        controller->SetHeight(1.8f);
        controller->SetRadius(0.3f);
        // Coarser cells and larger regions than the defaults (see docs/navigation.md); the component
        // bakes once with its defaults as it is added, then again with these.
        auto* surface = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
        surface->cellSize = 0.15f;
        surface->minRegionArea = 4.0f;
        surface->mergeRegionArea = 50.0f;
        surface->BuildNavMesh();
        engine::Physics::SyncTransforms();
    }
    ~Arena() { engine::Log::SetOutputEnabled(true); }

    engine::CharacterController* controller = nullptr;

private:
    static void Block(Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create("Block");
        go->transform()->SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        go->AddComponent<engine::NavMeshSource>();
    }

    engine::Engine engineInstance;
};

// Runs `call` once to warm its buffers, then measures it.
template <class F>
void Measure(benchmark::State& state, F&& call) {
    call(0);
    long before = bench::MallocCalls();
    long calls = 0;
    for (auto _ : state) {
        call(calls);
        ++calls;
    }
    state.counters["allocs_per_call"] = calls ? double(bench::MallocCalls() - before) / double(calls) : 0.0;
}

Vector3 Direction(long i) {
    float a = float(i % 64) * 0.0981748f;  // round the circle in 64 steps
    return Vector3(std::cos(a), -0.05f, std::sin(a));
}

void BM_Raycast(benchmark::State& state) {
    Arena arena;
    engine::RaycastHit hit;
    Measure(state, [&](long i) {
        benchmark::DoNotOptimize(engine::Physics::Raycast({0, 1.5f, 0}, Direction(i), hit, 40.0f));
    });
}
BENCHMARK(BM_Raycast);

void BM_RaycastNonAlloc32(benchmark::State& state) {
    Arena arena;
    std::array<engine::RaycastHit, 32> hits;
    Measure(state, [&](long i) {
        benchmark::DoNotOptimize(
            engine::Physics::RaycastNonAlloc(engine::Ray({0, 1.5f, 0}, Direction(i)), hits, 40.0f));
    });
}
BENCHMARK(BM_RaycastNonAlloc32);

void BM_SphereCast(benchmark::State& state) {
    Arena arena;
    engine::RaycastHit hit;
    Measure(state, [&](long i) {
        benchmark::DoNotOptimize(engine::Physics::SphereCast({0, 1.5f, 0}, 0.2f, Direction(i), hit, 4.0f));
    });
}
BENCHMARK(BM_SphereCast);

void BM_SphereCastAll16(benchmark::State& state) {
    Arena arena;
    std::array<engine::RaycastHit, 16> hits;
    Measure(state, [&](long i) {
        benchmark::DoNotOptimize(
            engine::Physics::SphereCastAll({0, 1.5f, 0}, 0.075f, Direction(i), hits, 18.0f / 60.0f * 20.0f));
    });
}
BENCHMARK(BM_SphereCastAll16);

void BM_OverlapSphere20m128(benchmark::State& state) {
    Arena arena;
    std::vector<engine::Ref<engine::Collider>> results(128);
    Measure(state, [&](long) {
        benchmark::DoNotOptimize(engine::Physics::OverlapSphereNonAlloc({0, 1.55f, 0}, 20.0f, results));
    });
}
BENCHMARK(BM_OverlapSphere20m128);

void BM_CharacterControllerMove(benchmark::State& state) {
    Arena arena;
    Measure(state, [&](long i) {
        // Back and forth along a row of crates, pressed down by gravity.
        float side = (i / 120) % 2 == 0 ? 1.0f : -1.0f;
        benchmark::DoNotOptimize(arena.controller->Move({0.05f * side, -0.02f, 0.01f * side}));
    });
}
BENCHMARK(BM_CharacterControllerMove);

void BM_NavMeshPathAcrossTheArena(benchmark::State& state) {
    Arena arena;
    engine::NavMeshPath path;
    Measure(state, [&](long i) {
        float t = float(i % 8);
        benchmark::DoNotOptimize(engine::NavMesh::CalculatePath(
            {-28.5f + t, 0, -28.5f}, {28.5f - t, 0, 28.5f}, engine::NavMesh::AllAreas, path));
    });
    bench::ReportNavMesh(state);
}
BENCHMARK(BM_NavMeshPathAcrossTheArena)->Unit(benchmark::kMicrosecond);

// The humanoid's frozen ragdoll let go on a box floor, as a catch does, pushed on the chest: the
// seconds until all its bodies sleep, microseconds per frame while it settles, and heap allocations
// per physics step once it sleeps (the goal is none).
void BM_CaughtRagdollSettles(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    constexpr float kStep = 0.02f;
    double settleSeconds = 0, awakeSeconds = 0, asleepAllocs = 0;
    long awakeSteps = 0, asleepSteps = 0, runs = 0;
    for (auto _ : state) {
        engine::Engine e;
        e.time.fixedDeltaTime = kStep;
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({40, -0.5f, -60});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        GameObject* figure = content::MakeHumanoid("Hider", nullptr, engine::Color::white(), {});
        figure->transform()->SetPosition({40.3f, 0, -60.7f});
        e.Step(kStep);
        figure->GetComponent<engine::Animator>()->enabled = false;
        auto bodies = figure->GetComponentsInChildren<engine::Rigidbody>(true);
        engine::Rigidbody* chest = bodies.front();
        for (auto* body : bodies) {
            for (auto* collider : body->gameObject()->GetComponents<engine::Collider>())
                collider->enabled = true;
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            body->SetDetectCollisions(true);
            if (body->gameObject()->name() == "Chest") chest = body;
        }
        chest->AddForceAtPosition({0, 0.65f, 3.5f}, chest->worldCenterOfMass(), engine::ForceMode::Impulse);
        auto asleep = [&] {
            for (auto* body : bodies)
                if (!body->IsSleeping()) return false;
            return true;
        };
        int steps = 0;
        auto start = std::chrono::steady_clock::now();
        while (!asleep() && steps < 30 * 50) {
            e.Step(kStep);
            ++steps;
        }
        awakeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        awakeSteps += steps;
        settleSeconds += steps * double(kStep);
        // The physics step alone: the rest of the frame (the figure's animator) is not physics'.
        // The first steps after it falls asleep move its bodies into Bullet's tree of still
        // proxies, a one-off; the steady steps after that are measured.
        auto& physics = engine::detail::PhysicsSystem::Get();
        for (int i = 0; i < 10; ++i)
            physics.FixedStep();
        long before = bench::MallocCalls();
        for (int i = 0; i < 100; ++i)
            physics.FixedStep();
        asleepAllocs += double(bench::MallocCalls() - before);
        asleepSteps += 100;
        ++runs;
    }
    state.counters["seconds_to_sleep"] = runs ? settleSeconds / double(runs) : 0.0;
    state.counters["us_per_awake_frame"] = awakeSteps ? 1e6 * awakeSeconds / double(awakeSteps) : 0.0;
    state.counters["allocs_per_asleep_physics_step"] = asleepSteps ? asleepAllocs / double(asleepSteps) : 0.0;
    engine::Log::SetOutputEnabled(true);
}
BENCHMARK(BM_CaughtRagdollSettles)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
