// Every engine module keeps its state in its engine: what one engine set is gone in the next, even
// when the next one sits at the same address.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/services/ApplicationServices.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Screen.h"
#include "engine/ui/touch/VirtualInput.h"
#include "tests/support/TestWorld.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One row per module: change must leave a value that differs from the default, or readsAsNew would
// hold whether or not state leaked.
struct ModuleSetting {
    const char* module;
    std::function<void()> change;      // in the first engine
    std::function<bool()> readsAsNew;  // in the next engine
};

// The lambdas touch the engine only when called, so the table can be built before there is an
// engine.
std::vector<ModuleSetting> Settings() {
    using engine::Input;
    using engine::KeyCode;
    using engine::Physics;
    using engine::VirtualInput;
    return {
        {"input",
         [] {
             Input::FeedKey(KeyCode::Space, true);
             Input::SetMouseActsAsTouch(true);
         },
         [] { return !Input::GetKey(KeyCode::Space) && !Input::mouseActsAsTouch(); }},
        {"touch controls",
         [] {
             VirtualInput::SetLookSensitivity(0.5f);
             VirtualInput::HoldStick({0.0f, 1.0f});
         },
         [] {
             return VirtualInput::lookSensitivity() == VirtualInput::kDefaultLookSensitivity &&
                    VirtualInput::GetAxis("Vertical") == 0.0f;
         }},
        {"UI", [] { engine::Screen::SetSize(300, 200); },
         [] { return engine::Screen::width() == engine::Screen::kDefaultWidth; }},
        {"tweens",
         [] {
             // Both lambdas hold the shared pointer, so the value outlives change() and the tween
             // can go on writing to it in the steps that follow.
             auto value = std::make_shared<float>(0.0f);
             engine::Tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 5.0f);
         },
         [] { return engine::Tween::RunningCount() == 0; }},
        {"audio",
         [] {
             engine::AudioListener::SetPause(true);
             engine::AudioListener::SetVolume(0.25f);
         },
         [] { return !engine::AudioListener::IsPaused() && engine::AudioListener::volume() == 1.0f; }},
        {"physics",
         [] {
             // Neither setting matches a fresh engine, which has gravity -9.81 along y and does
             // not ignore collisions between layers 8 and 9.
             Physics::SetGravity(Vector3(0.0f, -1.0f, 0.0f));
             Physics::IgnoreLayerCollision(8, 9);
         },
         [] {
             return Physics::gravity() == Vector3(0.0f, -9.81f, 0.0f) &&
                    !Physics::GetIgnoreLayerCollision(8, 9);
         }},
        {"services", [] { engine::ApplicationServices::SetInternetReachable(false); },
         [] {
             // Compared with NotReachable and not with one kind of network, so any other answer
             // passes.
             return engine::ApplicationServices::internetReachability() !=
                    engine::NetworkReachability::NotReachable;
         }},
    };
}

}  // namespace

TEST(ModuleState, WhatAnEngineSetDiesWithItAndTheNextEngineStartsClean) {
    for (const ModuleSetting& setting : Settings()) {
        {
            // The inner scope ends the first engine before the next is made. The change comes
            // after one step and lives through two more, so it has been in use for whole frames.
            TestWorld world;
            world.Step();
            setting.change();
            world.Step(2);
        }
        TestWorld next;
        // Read before a step and again after one: a leftover may show at once or only when a frame
        // applies it.
        EXPECT_TRUE(setting.readsAsNew()) << setting.module << " before the first frame";
        next.Step();
        EXPECT_TRUE(setting.readsAsNew()) << setting.module << " after a frame";
    }
}

TEST(ModuleState, ReachingForTheEngineWhenThereIsNoneNamesTheMistake) {
    engine::LogCapture log;
    // Needs the worlds of earlier tests to be gone, otherwise Current would find an engine and not
    // throw.
    ASSERT_FALSE(engine::Engine::Exists());
    EXPECT_THROW(engine::Engine::Current(), std::logic_error);
    EXPECT_THROW(engine::Input::GetKey(engine::KeyCode::Space), std::logic_error);
    ASSERT_FALSE(log.Errors().empty());
    // The front entry comes from the first call, Engine::Current; capturing it needs no engine.
    EXPECT_EQ(
        log.Errors().front(),
        "There is no engine: make an Engine (the app's, or a test's world) before using the engine, and "
        "stop using it once that engine is gone.");
    EXPECT_FALSE(engine::Engine::Exists()) << "no engine is made behind the caller's back";
}
