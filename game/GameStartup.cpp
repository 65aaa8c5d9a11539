#include "game/GameStartup.h"

#include "engine/core/StartupHooks.h"
#include "game/ai/HiderTarget.h"
#include "game/flow/CoinManager.h"

void RegisterGameStartupHooks() {
    using engine::StartupHooks;
    using engine::StartupStage;
    StartupHooks::Register(StartupStage::BeforeEverything, "HiderTarget.ResetActiveCount",
                           HiderTarget::ResetActiveCount);
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "CoinManager.EnsureInstance",
                           CoinManager::EnsureInstance);
}
