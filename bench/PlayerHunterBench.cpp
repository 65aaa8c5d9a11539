// The player hunter and the spectate view on the real "GamePlay" arena: one frame of the player
// hunter (the 120 m aim ray through the courtyard, the Shoot buttons, the IK goals of both arms)
// and one frame of the spectate view following the AI hunter (its desired pose and the wall
// sweep). Goals: 40 us and 20 us of their own, no heap allocation once running. Each frame is
// measured with the component running and with it switched off, and the difference is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "bench/AllocationCount.h"
#include "content/Scenes.h"
#include "content/arena/Arena.h"
#include "content/characters/Humanoid.h"
#include "content/gameplay/GamePlayScene.h"
#include "content/kit/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/HunterSpectateController.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/GameplayNames.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;

// The arena with its mesh, the gameplay camera, the match canvas's shoot and spectate controls, the
// player's hunter at "Hunter Zone" facing the courtyard, and the AI hunter hunting a far hider.
void BuildShootingArena(engine::Scene&) {
    content::BuildArenaNavMesh(content::BuildArena());
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* cameraObject = GameObject::Create(GameplayNames::kMainCamera);
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<ThirdPersonCamera>()->collisionMask = content::kArenaSolidLayerMask;
    auto* canvas = content::MakeCanvas("Match Canvas");
    for (const char* name : {GameplayNames::kShootButton, GameplayNames::kShootButtonRight})
        content::MakeButton(name, canvas->transform(), {1, 0}, {-40, 60}, {120, 120}, "Shoot",
                            engine::Color::white());
    content::AddImage(
        content::UiObject(GameplayNames::kShootCursor, canvas->transform(), {0.5f, 0.5f}, {0, 0}, {36, 36})
            ->gameObject(),
        engine::Color::white());
    content::MakeButton(GameplayNames::kSpectateButton, canvas->transform(), {0.5f, 0}, {0, 40}, {200, 60},
                        "Spectate", engine::Color::white());
    content::AddImage(content::Stretched(GameplayNames::kOverlayImage, canvas->transform())->gameObject(),
                      engine::Color(0, 0, 0, 0.4f));
    canvas->gameObject()->AddComponent<HunterSpectateController>();

    content::HumanoidOptions armed;
    armed.gun = true;
    GameObject* player =
        content::MakeHumanoid(GameplayNames::kPlayerHunter, nullptr, engine::Color::white(), armed);
    player->transform()->SetPosition(content::kPlayerHunterSpawn);
    auto* mover = player->AddComponent<engine::CharacterController>();
    mover->SetHeight(1.8f);
    mover->SetRadius(0.3f);
    mover->SetCenter(Vector3(0, 0.9f, 0));
    auto* refs = player->AddComponent<CameraRefrences>();
    auto* target = GameObject::Create("Camera Target", player->transform());
    target->transform()->SetLocalPosition(Vector3(0, 1.6f, 0));
    refs->cameraTarget = target->transform();
    refs->cameraPivot = GameObject::Create("Camera Pivot", player->transform())->transform();
    player->AddComponent<PlayerHunterController>();

    content::HumanoidOptions hunterBody;
    hunterBody.gun = true;
    hunterBody.ragdoll = false;
    GameObject* hunter =
        content::MakeHumanoid(GameplayNames::kHunterAi, nullptr, engine::Color::white(), hunterBody);
    hunter->transform()->SetPosition(content::kHunterSpawn);
    hunter->AddComponent<HunterAimRig>();
    hunter->AddComponent<engine::NavMeshAgent>();
    hunter->AddComponent<HunterBrain>()->startHunting = true;
    GameObject* hider = content::MakeHumanoid("Hider Stand", nullptr, engine::Color::white(), {});
    hider->transform()->SetPosition(Vector3(19, 0, 19));
    hider->AddComponent<HiderTarget>();
}

struct World {
    World() {
        engine::Log::SetOutputEnabled(false);
        content::RegisterScenes();
        if (!engine::SceneManager::HasScene("Shooting Arena"))
            engine::SceneManager::RegisterScene("Shooting Arena", BuildShootingArena);
        RegisterGameStartupHooks();
        engine.Start("Shooting Arena");
        for (int i = 0; i < 60; ++i)
            engine.Step(kStep);
        player = engine::FindObjectOfType<PlayerHunterController>();
        view = engine::FindObjectOfType<HunterSpectateController>();
    }
    ~World() {
        engine.Shutdown();
        engine::Log::SetOutputEnabled(true);
    }
    // Time and allocations a frame over `frames` frames.
    std::pair<double, double> Measure(int frames) {
        const long before = bench::MallocCalls();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
            engine.Step(kStep);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return {seconds * 1e6 / frames, double(bench::MallocCalls() - before) / frames};
    }
    Engine engine;
    PlayerHunterController* player = nullptr;
    HunterSpectateController* view = nullptr;
};

void Report(benchmark::State& state, World& world, long frames, long allocs,
            std::pair<double, double> baseline) {
    const double perFrame = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["own_allocs_per_frame"] = perFrame - baseline.second;
    state.counters["baseline_us"] = baseline.first;
    (void)world;
}

void BM_PlayerHunterFrame(benchmark::State& state) {
    World world;
    world.view->enabled = false;
    world.player->enabled = false;
    const auto baseline = world.Measure(120);
    world.player->enabled = true;
    world.Measure(30);
    const long before = bench::MallocCalls();
    long frames = 0;
    for (auto _ : state) {
        world.engine.Step(kStep);
        ++frames;
    }
    Report(state, world, frames, bench::MallocCalls() - before, baseline);
    state.counters["aim_z"] = world.player->CurrentAimPoint().z;
}
BENCHMARK(BM_PlayerHunterFrame)->Unit(benchmark::kMicrosecond);

void BM_SpectateFollowFrame(benchmark::State& state) {
    World world;
    world.player->SetRoleActive(false);
    world.player->enabled = false;
    // The player's camera follows the hider in third person; the view takes it over.
    auto* camera = engine::FindObjectOfType<ThirdPersonCamera>();
    auto* pivot = GameObject::Create("Player Hider Camera Pivot");
    camera->EnterThirdPersonMode(world.player->transform(), pivot->transform());
    world.Measure(10);
    const auto baseline = world.Measure(120);
    world.view->ToggleSpectating();
    world.Measure(60);  // the flight
    const long before = bench::MallocCalls();
    long frames = 0;
    for (auto _ : state) {
        world.engine.Step(kStep);
        ++frames;
    }
    const long allocs = bench::MallocCalls() - before;
    // The same frames with the camera left where the view put it: the rest of the frame seen from
    // behind the hunter (what the renderer and the animators do there) is not the view's.
    world.view->enabled = false;
    const auto still = world.Measure(120);
    Report(state, world, frames, allocs, still);
    state.counters["third_person_baseline_us"] = baseline.first;
    state.counters["following"] =
        world.view->State() == HunterSpectateController::ViewState::Following ? 1 : 0;
}
BENCHMARK(BM_SpectateFollowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
