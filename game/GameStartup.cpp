#include "game/GameStartup.h"

#include "engine/core/StartupHooks.h"
#include "game/flow/CoinManager.h"

void RegisterGameStartupHooks() {
    using engine::StartupHooks;
    using engine::StartupStage;
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "CoinManager.EnsureInstance",
                           CoinManager::EnsureInstance);
}
