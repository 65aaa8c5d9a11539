// The real "GamePlay" match, headless on the app's fixed step, through its phases on both sides:
// time per frame and heap allocations per frame in each phase (the goal is none once a phase has
// settled). The first second of each phase is left out: entering a phase builds what it shows.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "bench/AllocationCount.h"
#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/ai/HiderTarget.h"
#include "game/flow/GameplaySequenceController.h"

namespace {

using State = GameplaySequenceController::SequenceState;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettleFrames = 60;
constexpr int kMatchFrames = 200 * 60;

void RunMatch(benchmark::State& state, int side) {
    engine::Log::SetOutputEnabled(false);
    content::RegisterScenes();
    RegisterGameStartupHooks();
    std::array<long, 6> allocs{}, frames{};
    double seconds = 0;
    long totalFrames = 0;
    for (auto _ : state) {
        engine::Engine e;
        engine::Random::InitState(1);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("PlayerProfile.Mode", side);
        // The match's own phases: the ad break, which would stop it until a player closes it,
        // is pushed out beyond the run.
        KVX_AdIDs::idleAdTime = 100000;
        engine::SceneManager::LoadSceneAsync("GamePlay");
        e.Step(kStep);
        auto* controller = engine::FindObjectOfType<GameplaySequenceController>(true);
        State last = controller ? controller->CurrentState() : State::Lobby;
        int inPhase = 0;
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kMatchFrames; ++f) {
            long before = bench::MallocCalls();
            e.Step(kStep);
            long made = bench::MallocCalls() - before;
            State now = controller ? controller->CurrentState() : State::Lobby;
            if (now != last) inPhase = 0;
            last = now;
            if (++inPhase > kSettleFrames) {
                allocs[static_cast<size_t>(now)] += made;
                ++frames[static_cast<size_t>(now)];
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        totalFrames += kMatchFrames;
    }
    const char* names[] = {"lobby", "decision", "waiting", "hiding", "hunt", "end"};
    for (size_t i = 0; i < allocs.size(); ++i) {
        if (frames[i] > 0)
            state.counters[std::string("allocs_") + names[i]] = double(allocs[i]) / double(frames[i]);
    }
    state.counters["us_per_frame"] = totalFrames ? seconds * 1e6 / double(totalFrames) : 0.0;
    engine::Log::SetOutputEnabled(true);
}

void BM_MatchHider(benchmark::State& state) {
    RunMatch(state, 0);
}
void BM_MatchHunter(benchmark::State& state) {
    RunMatch(state, 1);
}
BENCHMARK(BM_MatchHider)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatchHunter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
