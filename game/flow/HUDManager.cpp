/*
 * Turns the pause, resume, restart and home actions into calls on the match controller, the pause
 * panel, the ads and the scene loader. Pausing and resuming set only the controller's menu
 * request, so a commercial pause is untouched by them. The wish to reopen the side selection is a
 * static flag, because this object goes away with the match scene before the main menu can read
 * it.
 */
#include "game/flow/HUDManager.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplaySequenceController.h"

// Reads and clears in one step: after LoadHomeScene the first call returns true and the next one
// false.
bool HUDManager::ConsumeMainMenuReturnRequest() {
    const bool requested = openModeSelectionOnMainMenu;
    openModeSelectionOnMainMenu = false;
    return requested;
}

void HUDManager::ResetSessionState() {
    openModeSelectionOnMainMenu = false;
}

void HUDManager::Awake() {
    gameplaySequence = GetComponent<GameplaySequenceController>();
    if (!gameplaySequence) gameplaySequence = engine::FindObjectOfType<GameplaySequenceController>(true);
    if (pausePanel) pausePanel->SetActive(false);
    if (pauseButton) pauseListener = pauseButton->onClick.AddListener(this, &HUDManager::OnGamePause);
    if (resumeButton) resumeListener = resumeButton->onClick.AddListener(this, &HUDManager::OnGameResume);
}

void HUDManager::OnDestroy() {
    if (pauseButton) pauseButton->onClick.RemoveListener(pauseListener);
    if (resumeButton) resumeButton->onClick.RemoveListener(resumeListener);
}

GameplaySequenceController* HUDManager::MatchController() const {
    return gameplaySequence.get();
}

// The match is paused before the panel and the ad come up, and it is paused even when no panel is
// set.
void HUDManager::OnGamePause() {
    if (gameplaySequence) gameplaySequence->SetMenuPaused(true);
    if (pausePanel) {
        pausePanel->SetActive(true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
    }
    ShowInterstitialAd();
}

void HUDManager::OnGameResume() {
    if (pausePanel) pausePanel->SetActive(false);
    if (gameplaySequence) gameplaySequence->SetMenuPaused(false);
}

void HUDManager::ShowInterstitialAd() {
    // Real time: the match may be paused behind the panel.
    if (AdsHelper* helper = AdsHelper::instance()) {
        // The callback captures nothing and looks the ad manager up when the delay ends, so it
        // does not depend on this object still being there.
        helper->RunWithPanelDelay(
            [] {
                if (Ads_Manager* ads = Ads_Manager::instance()) ads->ShowInterstitial();
            },
            true);
    }
}

void HUDManager::RestartGame() {
    RequestSceneLoad(engine::SceneManager::GetActiveScene().name());
}

void HUDManager::LoadHomeScene() {
    openModeSelectionOnMainMenu = true;
    RequestSceneLoad(kHomeSceneName);
}

void HUDManager::RequestSceneLoad(const std::string& sceneName) {
    // A request made during a load is dropped, not queued.
    if (sceneLoadInProgress) return;
    StartRoutine(LoadSceneRoutine(sceneName));
}

// The name is taken by value because the routine outlives its caller: LoadHomeScene's string is a
// temporary that is gone before the load finishes.
engine::Routine HUDManager::LoadSceneRoutine(std::string sceneName) {
    sceneLoadInProgress = true;
    // Set back to 1 so that the next scene does not inherit a changed time scale.
    engine::Time::SetTimeScale(1.0f);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load) {
        // Cleared only on failure, so the player can try again. After a successful start it stays
        // set, and this object accepts no further load.
        sceneLoadInProgress = false;
        engine::Log::Error("Unable to start loading scene: " + sceneName, this);
        co_return;
    }
    while (!load->isDone())
        co_await engine::NextFrame();
}
