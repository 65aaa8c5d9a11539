// The AI hunter's perception tick on the "GamePlay" arena with three hiders in range: the tick
// that sees each hider's centre at once, and the worst one, where a wall in front of the eye stops
// all seven rays to each of them and hearing follows. Each reports heap allocations per tick; the
// goal is none.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/AllocationCount.h"
#include "content/Scenes.h"
#include "content/arena/Arena.h"
#include "content/gameplay/GamePlayScene.h"
#include "content/gameplay/HunterAiFigure.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;
constexpr std::array<Vector3, 3> kHiderOffsets{{{-1.5f, 0, 10}, {1.5f, 0, 8}, {0, 0, 5}}};

bool wallInFront = false;

// The arena, the dormant hunter at its spawn facing +z, three still hiders ahead of it and, for
// the worst tick, a wall right in front of its eye.
void BuildSensesArena(engine::Scene&) {
    content::BuildArenaNavMesh(content::BuildArena());
    GameObject* hunter = content::MakeHunterAiFigure(content::kHunterSpawn, engine::Color::white());
    auto* brain = hunter->GetComponent<HunterBrain>();
    brain->recognitionTime = 1e9f;  // never acquired, so that every tick looks at all three
    const char* names[] = {"Hider Hands", "Hider Sit", "Hider Stand"};
    for (size_t i = 0; i < kHiderOffsets.size(); ++i) {
        GameObject* hider = GameObject::Create(names[i]);
        hider->SetLayer(content::kHidersLayer);
        hider->transform()->SetPosition(content::kHunterSpawn + kHiderOffsets[i]);
        auto* capsule = hider->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter(Vector3(0, 0.9f, 0));
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.35f);
        hider->AddComponent<HiderTarget>();
    }
    if (wallInFront) {
        GameObject* wall = GameObject::Create("Bench Wall");
        wall->transform()->SetPosition(content::kHunterSpawn + Vector3(0, 1.5f, 1.5f));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 3, 0.3f));
    }
}

struct World {
    explicit World(bool wall) {
        engine::Log::SetOutputEnabled(false);
        wallInFront = wall;
        content::RegisterScenes();
        if (!engine::SceneManager::HasScene("Senses Arena"))
            engine::SceneManager::RegisterScene("Senses Arena", BuildSensesArena);
        RegisterGameStartupHooks();
        engine.Start("Senses Arena");
        engine.Step(kStep);
        engine.Step(kStep);
        brain = engine::FindObjectOfType<HunterBrain>();
    }
    ~World() {
        engine.Shutdown();
        engine::Log::SetOutputEnabled(true);
    }
    engine::Engine engine;
    HunterBrain* brain = nullptr;
};

void RunTicks(benchmark::State& state, World& world) {
    world.brain->PerceptionTick();  // the first tick sizes whatever it keeps
    const long before = bench::MallocCalls();
    long ticks = 0;
    for (auto _ : state) {
        world.brain->PerceptionTick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] = ticks ? double(bench::MallocCalls() - before) / double(ticks) : 0.0;
}

void BM_HunterPerceptionTickSeeingThreeHiders(benchmark::State& state) {
    World world(false);
    for (HiderTarget* hider : engine::FindObjectsOfType<HiderTarget>()) {
        Vector3 point;
        if (!world.brain->TryGetVisiblePoint(hider, point) ||
            Vector3::Distance(point, hider->PerceptionBounds().center) > 1e-3f)
            state.SkipWithError("a hider's centre is not in view");
    }
    RunTicks(state, world);
}
BENCHMARK(BM_HunterPerceptionTickSeeingThreeHiders)->Unit(benchmark::kMicrosecond);

void BM_HunterPerceptionTickAllRaysBlockedThenHearing(benchmark::State& state) {
    World world(true);
    for (HiderTarget* hider : engine::FindObjectsOfType<HiderTarget>()) {
        Vector3 point;
        if (world.brain->TryGetVisiblePoint(hider, point)) state.SkipWithError("a hider shows past the wall");
    }
    RunTicks(state, world);
}
BENCHMARK(BM_HunterPerceptionTickAllRaysBlockedThenHearing)->Unit(benchmark::kMicrosecond);

}  // namespace
