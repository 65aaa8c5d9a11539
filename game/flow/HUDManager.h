#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class GameplaySequenceController;

// The match's menu: the pause button (the match's menu pause, the pause panel and an interstitial
// behind the pre-ad panel), resume, restarting the match and going home to the main menu with a
// request that the menu reopens the side selection. Scene loads go through one guarded loader, so
// a button pressed twice starts one load.
class HUDManager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HUDManager, 0)

    void OnGamePause();
    void OnGameResume();
    void RestartGame();
    void LoadHomeScene();
    void ShowInterstitialAd();

    // The player went home from a match; the main menu takes it once.
    static bool ConsumeMainMenuReturnRequest();
    static bool MainMenuReturnRequested() { return openModeSelectionOnMainMenu; }
    // Once per launch, before the first scene loads.
    static void ResetSessionState();

    // Set with the scene.
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::GameObject> pausePanel;

    static constexpr const char* kHomeSceneName = "MainMenu";

    // Read by tests.
    GameplaySequenceController* MatchController() const;
    bool SceneLoadInProgress() const { return sceneLoadInProgress; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RequestSceneLoad(const std::string& sceneName);
    engine::Routine LoadSceneRoutine(std::string sceneName);

    static inline bool openModeSelectionOnMainMenu = false;

    engine::Ref<GameplaySequenceController> gameplaySequence;
    bool sceneLoadInProgress = false;
    engine::ListenerHandle pauseListener;
    engine::ListenerHandle resumeListener;
};
