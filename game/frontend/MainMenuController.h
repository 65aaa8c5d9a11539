#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

class TempProfileSelection;

// The main menu: pop-ups that scale in and out on real time, the walk through the selection
// screens to the loading bar and the match, the profile widgets bound to the stored profile, the
// coin balance, and the menu's ads (banners, interstitials behind the pre-ad panel, app-open,
// free coins for a rewarded ad). Coming back from a match it opens the side selection at once.
class MainMenuController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(MainMenuController, 0)

    static constexpr int kInterstitialSlots = 7;
    static constexpr int kFreeCoins = 100;

    // Bound to the scene's buttons.
    void OnNextClicked();
    void OnBackClicked();
    void OnClosePanelClicked(engine::GameObject* panelToClose);
    void OnSettingsClicked();
    void OnExitClicked();
    void OnConfirmExitClicked();
    void PrivacyPolicy();
    void RateUS();
    void MoreApps();
    void FreeCoins();
    void WatchVideoReward(std::function<void()> reward);
    void ShowInterstitialByIndex(int index);
    void ShowAppOpen();
    void SelectProfileAvatar(int avatarIndex);
    void UpdatePlayerName(const std::string& value);
    void UpdateCoinsText(int coins);
    // Shows the stored name and picture on the main view and the profile panel.
    void RefreshProfileUI();

    // The first object, depth-first from `parent` (itself first, inactive ones included), named
    // `childName` ignoring case.
    static engine::GameObject* FindChild(engine::GameObject* parent, std::string_view childName);

    // Set with the scene.
    engine::Ref<engine::Text> coinsText;  // found as "Coin Text" when empty
    std::string gameplaySceneName = "GamePlay";
    engine::Ref<engine::GameObject> exitPanel;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    std::vector<engine::Ref<engine::GameObject>> selectionScreens;
    engine::Ref<engine::Image> loadingSlider;
    float fakeLoadingDuration = 3.0f;  // scaled seconds
    float animDuration = 0.5f;         // unscaled seconds of every pop-up open and close
    engine::Ease openEase = engine::Ease::OutBack;
    engine::Ease closeEase = engine::Ease::InBack;
    std::string privacyPolicy;
    std::string rateUs;
    std::string moreGames;

    // Read by tests.
    int CurrentScreenIndex() const { return currentScreenIndex; }
    bool LoadingStarted() const { return loadingStarted; }
    bool InterstitialConfig(int slot) const { return interstitialConfig.at(static_cast<size_t>(slot)); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OpenPopup(engine::GameObject* panel);
    void ClosePopup(engine::GameObject* panel);
    static void ResetPanel(engine::GameObject* panel);
    void StartLoadingGame();
    engine::Routine FakeLoadingRoutine();
    void SetupProfileManagement();
    void SetupCoinDisplay();
    void ShowBanners();
    void PrepareMenuAfterGameplay();
    void HideGameplayReturnPanels();
    engine::Routine EnforceGameplayReturnPanels();
    void ShowPanelThenInterstitial(engine::GameObject* panel);
    void OpenLink(const std::string& url);
    engine::GameObject* MenuRoot();
    engine::GameObject* FindBelowRoot(std::string_view name);

    int currentScreenIndex = -1;
    // Once the last screen's Next has started the load, the flow no longer moves.
    bool loadingStarted = false;
    engine::Ref<engine::Image> mainMenuProfileAvatar;
    engine::Ref<engine::Text> mainMenuPlayerName;
    engine::Ref<engine::RichText> mainMenuPlayerNameRich;
    engine::Ref<engine::Image> profileTarget;
    engine::Ref<engine::InputField> profileNameInput;
    std::array<engine::Ref<engine::Button>, 8> profileAvatarButtons;
    std::array<bool, kInterstitialSlots> interstitialConfig{};
    engine::ListenerHandle coinsListener;
    engine::ListenerHandle nameListener;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerHandle>> avatarListeners;
    std::vector<std::pair<engine::Ref<TempProfileSelection>, engine::ListenerHandle>> wizardListeners;
};
