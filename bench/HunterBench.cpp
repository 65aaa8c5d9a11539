// The AI hunter on the real arena: a path across the "GamePlay" arena, one frame of the hunter
// (brain, patrol with its choosing frames, aim rig, agent and animator) with the heap
// allocations it makes once running, and a whole hider-side headless match of the built game,
// bake included, in process time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "bench/AllocationCount.h"
#include "bench/NavMeshFigures.h"
#include "content/Scenes.h"
#include "content/arena/Arena.h"
#include "content/gameplay/GamePlayScene.h"
#include "content/gameplay/HunterAiFigure.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;

// The arena with its navigation mesh, the hunter as "GamePlay" makes it, hunting, and one hider
// standing in a corner so the hunt goes on.
void BuildHuntingArena(engine::Scene&) {
    content::BuildArenaNavMesh(content::BuildArena());
    GameObject* hunter = content::MakeHunterAiFigure(content::kHunterSpawn, engine::Color::white());
    hunter->GetComponent<HunterBrain>()->startHunting = true;
    GameObject* hider = GameObject::Create("Hider Stand");
    hider->transform()->SetPosition(Vector3(19, 0, 19));
    hider->AddComponent<HiderTarget>();
}

struct World {
    explicit World(const char* scene) {
        engine::Log::SetOutputEnabled(false);
        content::RegisterScenes();
        if (!engine::SceneManager::HasScene("Hunting Arena"))
            engine::SceneManager::RegisterScene("Hunting Arena", BuildHuntingArena);
        RegisterGameStartupHooks();
        engine.Start(scene);
        engine.Step(kStep);
        engine.Step(kStep);
    }
    ~World() {
        engine.Shutdown();
        engine::Log::SetOutputEnabled(true);
    }
    Engine engine;
};

void BM_NavMeshPathAcrossTheGamePlayArena(benchmark::State& state) {
    World world("GamePlay");
    engine::NavMeshPath path;
    const Vector3 farDeck(-17.0f, content::kUpperFloorHeight, 17.0f);
    engine::NavMesh::CalculatePath(content::kHunterSpawn, farDeck, engine::NavMesh::AllAreas, path);
    if (path.status() != engine::NavMeshPathStatus::PathComplete)
        state.SkipWithError("no path to the far deck");
    const long before = bench::MallocCalls();
    long calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::NavMesh::CalculatePath(content::kHunterSpawn, farDeck, engine::NavMesh::AllAreas, path));
        ++calls;
    }
    state.counters["allocs_per_call"] = calls ? double(bench::MallocCalls() - before) / double(calls) : 0.0;
    state.counters["corners"] = static_cast<double>(path.corners().size());
    bench::ReportNavMesh(state);
}
BENCHMARK(BM_NavMeshPathAcrossTheGamePlayArena)->Unit(benchmark::kMicrosecond);

// A frame of the hunting arena, 30 s into the hunt: every choice, walk and search of the patrol
// comes round within the measured frames.
void BM_AIHunterFrame(benchmark::State& state) {
    World world("Hunting Arena");
    for (int i = 0; i < 30 * 60; ++i)
        world.engine.Step(kStep);
    const long before = bench::MallocCalls();
    long frames = 0;
    for (auto _ : state) {
        world.engine.Step(kStep);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? double(bench::MallocCalls() - before) / double(frames) : 0.0;
}
BENCHMARK(BM_AIHunterFrame)->Unit(benchmark::kMicrosecond);

// The built game's 205 s hider-side match, headless, from its start (the bake included): the
// process time of the child, per run. The ad break is pushed out beyond the match.
void BM_HeadlessMatchWithAIHunter(benchmark::State& state) {
    const std::string cmd = std::string(PLEXO_APP_PATH) +
                            " --headless --scene GamePlay --seconds 205 --remote idle_ad_time=100000"
                            " --data-dir /tmp/plexo-bench-data >/dev/null 2>&1";
    double cpu = 0.0;
    long runs = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_CHILDREN, &before);
        const int status = std::system(cmd.c_str());
        getrusage(RUSAGE_CHILDREN, &after);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the match did not end cleanly");
        auto seconds = [](const rusage& r) {
            return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        cpu += seconds(after) - seconds(before);
        ++runs;
    }
    state.counters["process_s"] = runs ? cpu / double(runs) : 0.0;
}
BENCHMARK(BM_HeadlessMatchWithAIHunter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
