// One frame of the player hider walking along the west facade of the real arena: locomotion's
// moves, the climbing scan's 16 probes, and the camera's follow and collision cast. Goal: at most
// 0.1 ms a frame and no heap allocation once running.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "content/arena/Arena.h"
#include "content/kit/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct WalkAlongTheFacade {
    WallClimbController* climb = nullptr;
    ThirdPersonCamera* camera = nullptr;
    GameObject* hider = nullptr;

    WalkAlongTheFacade() {
        content::BuildArena();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = content::MakeCanvas("Match Canvas")->transform();
        for (const char* name : {"Go Up button", "Go Down button"})
            content::MakeButton(name, canvas, {0.5f, 0.5f}, {0, 0}, {100, 60}, "", engine::Color::white());
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->AddComponent<engine::Camera>();
        camera = cameraObject->AddComponent<ThirdPersonCamera>();
        camera->collisionMask = content::kArenaSolidLayerMask;
        // Beside the facade (its face at x = -7.85), between the crate and the doorway.
        hider = GameObject::Create("Player Hider");
        hider->SetLayer(content::kHidersLayer);
        hider->transform()->SetPosition(Vector3(-7.3f, 0.05f, 5.0f));
        auto* mover = hider->AddComponent<engine::CharacterController>();
        mover->SetHeight(1.8f);
        mover->SetRadius(0.3f);
        mover->SetCenter(Vector3(0, 0.9f, 0));
        mover->SetSkinWidth(0.04f);
        hider->AddComponent<ThirdPersonController>();
        climb = hider->AddComponent<WallClimbController>();
        climb->wallMask = content::kArenaSolidLayerMask;
    }
};

void SetHiderRunning(WalkAlongTheFacade& scene, bool on) {
    scene.hider->GetComponent<ThirdPersonController>()->enabled = on;
    scene.climb->enabled = on;
    scene.camera->enabled = on;
}

void BM_PlayerHiderWalkingAlongAWall(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    engine::Engine e;
    WalkAlongTheFacade scene;
    e.Step(1.0f / 60.0f);
    auto* pivot = GameObject::Create("Player Hider Camera Pivot");
    scene.camera->EnterThirdPersonMode(scene.hider->transform(), pivot->transform());
    float direction = 1.0f;
    engine::VirtualInput::HoldStick({0, direction});
    for (int i = 0; i < 120; ++i)
        e.Step(1.0f / 60.0f);  // settle: starts, first moves, the scans' lists

    // What the rest of the frame allocates (the arena, the UI with both climbing buttons shown),
    // so that the hider's own share can be told apart.
    SetHiderRunning(scene, false);
    for (auto* button : {scene.climb->goUpButton.get(), scene.climb->goDownButton.get()})
        button->gameObject()->SetActive(true);
    constexpr int kBaselineFrames = 120;
    const long baselineStart = bench::MallocCalls();
    for (int i = 0; i < kBaselineFrames; ++i)
        e.Step(1.0f / 60.0f);
    const double baseline = double(bench::MallocCalls() - baselineStart) / kBaselineFrames;
    SetHiderRunning(scene, true);
    for (int i = 0; i < 30; ++i)
        e.Step(1.0f / 60.0f);

    const long before = bench::MallocCalls();
    long frames = 0;
    for (auto _ : state) {
        // Back and forth between z = 5 and z = 8.5, along the wall.
        const float z = scene.hider->transform()->position().z;
        if ((direction > 0 && z > 8.5f) || (direction < 0 && z < 5.0f)) {
            direction = -direction;
            engine::VirtualInput::HoldStick({0, direction});
        }
        e.Step(1.0f / 60.0f);
        ++frames;
    }
    const double perFrame = frames ? double(bench::MallocCalls() - before) / double(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["hider_allocs_per_frame"] = perFrame - baseline;
    state.counters["wall_in_reach"] = scene.climb->WallAvailable() ? 1 : 0;
    engine::VirtualInput::ReleaseStick();
    engine::Log::SetOutputEnabled(true);
}
BENCHMARK(BM_PlayerHiderWalkingAlongAWall)->Unit(benchmark::kMicrosecond);

// The radial search alone, as a scan or a press runs it.
void BM_ClimbingScan16Probes(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    engine::Engine e;
    WalkAlongTheFacade scene;
    e.Step(1.0f / 60.0f);
    WallClimbController::WallContact contact;
    const long before = bench::MallocCalls();
    long calls = 0;
    bool found = false;
    for (auto _ : state) {
        found = scene.climb->FindWall(0.95f, contact);
        benchmark::DoNotOptimize(contact);
        ++calls;
    }
    state.counters["allocs_per_call"] = calls ? double(bench::MallocCalls() - before) / double(calls) : 0.0;
    state.counters["found"] = found ? 1 : 0;
    engine::Log::SetOutputEnabled(true);
}
BENCHMARK(BM_ClimbingScan16Probes)->Unit(benchmark::kMicrosecond);

}  // namespace
