/*
 * Hands the game's static startup functions to the engine's hook registry, sorted into three
 * stages. Resets go into the earliest stage, while the coin manager and the notification manager
 * are set up in later ones, so what they create is not wiped by a reset. The functions are passed
 * on here, not called.
 */
#include "game/GameStartup.h"

#include "engine/core/StartupHooks.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/ads/KVX_FirebaseHandler.h"
#include "game/ai/HiderTarget.h"
#include "game/flow/CoinManager.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/Check_Daily_Reward.h"
#include "game/frontend/DailyRewardButtonTimer.h"
#include "game/frontend/GameNotificationManager.h"
#include "game/frontend/SplashLoader.h"

void RegisterGameStartupHooks() {
    using engine::StartupHooks;
    using engine::StartupStage;
    // Static values outlive the scenes that use them, so a further run in the same process would
    // begin with the old ones without these resets.
    StartupHooks::Register(StartupStage::BeforeEverything, "HiderTarget.ResetActiveCount",
                           HiderTarget::ResetActiveCount);
    StartupHooks::Register(StartupStage::BeforeEverything, "HUDManager.ResetSessionState",
                           HUDManager::ResetSessionState);
    StartupHooks::Register(StartupStage::BeforeEverything, "SplashLoader.ResetSessionState",
                           SplashLoader::ResetSessionState);
    // One run of the app: the built-in settings, no handler or manager yet, no reward kept.
    StartupHooks::Register(StartupStage::BeforeEverything, "Ads.ResetForNewRun", [] {
        // Three resets share one hook, which fixes their order: the ad settings go back first,
        // then the handler, then the manager.
        KVX_AdIDs::ResetToBuiltIns();
        KVX_FirebaseHandler::ResetForNewRun();
        Ads_Manager::ResetForNewRun();
    });
    StartupHooks::Register(StartupStage::BeforeEverything, "DailyReward.ResetForNewRun", [] {
        Check_Daily_Reward::ResetForNewRun();
        DailyRewardButtonTimer::ResetForNewRun();
        // This reset sits in an earlier stage than the CreateManager hook below; moved after it,
        // it would act on the newly created manager.
        GameNotificationManager::ResetForNewRun();
    });
    StartupHooks::Register(StartupStage::BeforeSceneLoad, "CoinManager.EnsureInstance",
                           CoinManager::EnsureInstance);
    StartupHooks::Register(StartupStage::AfterSceneLoad, "GameNotificationManager.CreateManager",
                           GameNotificationManager::CreateManager);
}
