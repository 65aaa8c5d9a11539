#pragma once

#include <functional>
#include <string>

namespace engine {

enum class StartupStage {
    BeforeEverything,  // resets process-wide state of one run
    BeforeSceneLoad,   // after the first scene is built, before its objects wake
    AfterSceneLoad,    // after the first scene has loaded
};

// Functions the game registers to run at fixed points of start-up.
class StartupHooks {
public:
    static void Register(StartupStage stage, std::string name, std::function<void()> hook);
    static void Run(StartupStage stage);
    static void Clear();
};

}  // namespace engine
