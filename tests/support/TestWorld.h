#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

// A fresh engine for one test: a fixed step, a seeded random source, the log captured (and kept
// off stderr). Time only moves when the test steps it.
class TestWorld {
public:
    explicit TestWorld(float fixedStep = 1.0f / 60.0f, uint32_t seed = 1);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& Engine() { return *engine; }
    engine::LogCapture& Log() { return *capture; }
    // The data directory the test's files go to.
    std::string DataDir() const;
    float FixedStep() const { return step; }

    void Step(int frames = 1);
    // Steps whole frames until `seconds` of unscaled time have passed.
    void Advance(float seconds);
    void Quit();

    // Registers `builder` as a scene, loads it and steps one frame so that it is awake and started.
    void LoadScene(const std::string& name, engine::SceneBuilder builder);

    // Builds a fixture as a scene (objects made with no callbacks, then woken in one pass, as a
    // saved scene would be), steps one frame, and returns what the fixture returned.
    template <class Fixture>
    auto Build(Fixture&& fixture) {
        using Result = std::invoke_result_t<Fixture&>;
        auto result = std::make_shared<std::optional<Result>>();
        LoadScene("Test Fixture", [result, &fixture](engine::Scene&) { result->emplace(fixture()); });
        return std::move(**result);
    }

private:
    std::unique_ptr<engine::LogCapture> capture;
    std::unique_ptr<engine::Engine> engine;
    float step;
    std::string dataDir;  // this test's own data directory, removed at the end
};
