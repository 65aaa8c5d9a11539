#include "tests/support/TestWorld.h"

#include "engine/core/Random.h"
#include "engine/core/StartupHooks.h"
#include "engine/prefs/Prefs.h"

TestWorld::TestWorld(float fixedStep, uint32_t seed) : step(fixedStep) {
    engine::Log::SetOutputEnabled(false);
    capture = std::make_unique<engine::LogCapture>();
    engine = std::make_unique<engine::Engine>();
    engine::Random::InitState(seed);
    engine::Prefs::UseInMemory();
    // Process-wide state of the game (registries, singletons' flags) starts clean in every test.
    engine::StartupHooks::Run(engine::StartupStage::BeforeEverything);
}

TestWorld::~TestWorld() {
    engine.reset();
    capture.reset();
    engine::Log::SetOutputEnabled(true);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine->Step(step);
}

void TestWorld::Advance(float seconds) {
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
