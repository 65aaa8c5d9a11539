/*
 * Builds an isolated engine for a test and takes it down again. The constructor silences and
 * captures the log, seeds the random source, keeps preferences in memory and picks a data
 * directory before the startup hooks run. Loading and advancing both come down to `Step`, which
 * moves the engine by the fixed step.
 */
#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/StartupHooks.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"

TestWorld::TestWorld(float fixedStep, uint32_t seed) : step(fixedStep) {
    engine::Log::SetOutputEnabled(false);
    capture = std::make_unique<engine::LogCapture>();
    engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(seed);
    engine::Prefs::UseInMemory();
    // What the game writes to its data directory (analytics, attribution) goes to a directory of
    // this test's own, unless the test chose one.
    if (engine::DataDirectory::Override().empty()) {
        // The process id separates test binaries running at once, the serial the worlds within one
        // of them.
        static std::atomic<int> serial{0};
        dataDir = (std::filesystem::temp_directory_path() /
                   ("plexo-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                      .string();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::DataDirectory::SetOverride(dataDir);
    }
    // Process-wide state of the game (registries, singletons' flags) starts clean in every test.
    engine::StartupHooks::Run(engine::StartupStage::BeforeEverything);
}

TestWorld::~TestWorld() {
    // The engine goes while the log is still captured and its data directory still exists.
    engine.reset();
    capture.reset();
    if (!dataDir.empty()) {
        // An override set by someone else in the meantime is left alone.
        if (engine::DataDirectory::Override() == dataDir) engine::DataDirectory::SetOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    engine::Log::SetOutputEnabled(true);
}

std::string TestWorld::DataDir() const {
    return engine::DataDirectory::Path();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine->Step(step);
}

void TestWorld::Advance(float seconds) {
    // Rounded, because the division may land just under a whole number: 0.5 s at 1/60 s has to be
    // 30 frames, not 29.
    int frames = static_cast<int>(std::lround(seconds / step));
    Step(frames);
}

void TestWorld::Quit() {
    engine->Shutdown();
}

void TestWorld::LoadScene(const std::string& name, engine::SceneBuilder builder) {
    engine::SceneManager::RegisterScene(name, std::move(builder));
    engine::SceneManager::LoadSceneAsync(name);
    Step();
}
