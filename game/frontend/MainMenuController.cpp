/*
 * Runs the main menu from its first frame to the load of the match. Start hides the panels, binds
 * the profile and coin widgets and, after a match, jumps to the mode selection. Next and Back move
 * currentScreenIndex along selectionScreens, where -1 means no screen is open, and a Next past the
 * last screen starts the loading routine and locks the flow. Panels open and close through
 * OpenPopup and ClosePopup, which stop each other's tweens. The listener handles gathered during
 * set-up are given back in OnDestroy.
 */
#include "game/frontend/MainMenuController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/ApplicationServices.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/DelayMRec.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/flow/AudioManager.h"
#include "game/flow/CoinManager.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/TempProfileSelection.h"

using engine::GameObject;
using engine::Ref;

namespace {
// Panels that must not show after a match; HideGameplayReturnPanels compares these names ignoring
// case.
constexpr const char* kReturnPanels[] = {"DailyReward", "OT Profile Selection", "First M-Rec Screen"};

// Visits an object before its children. The child count is read again at each step, so a visitor
// must not add, remove or reorder children while the walk runs.
void VisitDepthFirst(GameObject* object, const std::function<void(GameObject*)>& visit) {
    visit(object);
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        VisitDepthFirst(t->GetChild(i)->gameObject(), visit);
}
}  // namespace

// A null parent gives null, so lookups can be nested without a check between them. One child's
// whole subtree is searched before the next child, so a deep match under the first child wins over
// a shallow one under the second.
GameObject* MainMenuController::FindChild(GameObject* parent, std::string_view childName) {
    if (!parent) return nullptr;
    if (engine::Names::EqualsIgnoreCase(parent->name(), childName)) return parent;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindChild(t->GetChild(i)->gameObject(), childName)) return found;
    return nullptr;
}

GameObject* MainMenuController::MenuRoot() {
    // Searches start at the top of this object's own hierarchy, so panels beside the menu are
    // found too, but nothing under another scene root.
    return transform()->root()->gameObject();
}

GameObject* MainMenuController::FindBelowRoot(std::string_view name) {
    return FindChild(MenuRoot(), name);
}

void MainMenuController::Awake() {
    // The order is the slot number that ShowInterstitialByIndex takes. The flags are copied once
    // here, so a later change in KVX_AdIDs does not reach this menu.
    const bool slots[kInterstitialSlots] = {
        KVX_AdIDs::isFirstIntersitialMax,  KVX_AdIDs::isSecondIntersitialMax,
        KVX_AdIDs::isThirdIntersitialMax,  KVX_AdIDs::isFourthIntersitialMax,
        KVX_AdIDs::isFifthIntersitialMax,  KVX_AdIDs::isSixthIntersitialMax,
        KVX_AdIDs::isSeventhIntersitialMax};
    std::copy(std::begin(slots), std::end(slots), interstitialConfig.begin());
}

void MainMenuController::Start() {
    engine::Input::SetCursorLocked(false);
    engine::Input::SetCursorVisible(true);
    // Panels saved as active in the scene vanish at once, without a closing animation.
    ResetPanel(exitPanel.get());
    ResetPanel(loadingPanel.get());
    for (const Ref<GameObject>& screen : selectionScreens)
        ResetPanel(screen.get());
    SetupProfileManagement();
    SetupCoinDisplay();
    ShowBanners();
    // Must come after the resets above: the mode selection opened here may be one of
    // selectionScreens and would be hidden again.
    if (HUDManager::ConsumeMainMenuReturnRequest()) {
        PrepareMenuAfterGameplay();
        StartRoutine(EnforceGameplayReturnPanels());
    }
}

// The wallet, the widgets and the wizards may outlive this menu, and a handle left behind would
// call into a destroyed object. Each one is checked first because it may also have gone earlier.
void MainMenuController::OnDestroy() {
    if (CoinManager* wallet = CoinManager::Instance()) wallet->CoinsChanged.Remove(coinsListener);
    if (profileNameInput) profileNameInput->onValueChanged.RemoveListener(nameListener);
    for (auto& [button, listener] : avatarListeners)
        if (button) button->onClick.RemoveListener(listener);
    for (auto& [wizard, listener] : wizardListeners)
        if (wizard) wizard->Finished.Remove(listener);
}

// Pop-ups

void MainMenuController::OpenPopup(GameObject* panel) {
    if (!panel) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
    panel->SetActive(true);
    engine::Transform* t = panel->transform();
    engine::Tween::Kill(t);  // a close still running would hide it again
    t->SetLocalScale(engine::Vector3(0, 0, 0));
    // The tween runs on unscaled time, so a time scale of zero does not freeze the panel at size
    // zero.
    engine::Tween::LocalScale(t, 1.0f, animDuration)->SetEase(openEase).SetUpdate(true);
}

// Shrinks from whatever scale the panel has now, so closing in the middle of an opening does not
// jump. The panel stays active until the tween completes; reopening it before then kills the tween
// and with it the pending deactivation.
void MainMenuController::ClosePopup(GameObject* panel) {
    if (!panel) return;
    engine::Transform* t = panel->transform();
    engine::Tween::Kill(t);
    // The callback runs up to animDuration later, when the panel may be destroyed, so it holds a
    // Ref that can be tested and not the raw pointer.
    Ref<GameObject> target = panel;
    engine::Tween::LocalScale(t, 0.0f, animDuration)->SetEase(closeEase).SetUpdate(true).OnComplete([target] {
        if (target) target->SetActive(false);
    });
}

void MainMenuController::ResetPanel(GameObject* panel) {
    if (!panel) return;
    panel->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    panel->SetActive(false);
}

void MainMenuController::OnClosePanelClicked(GameObject* panelToClose) {
    ClosePopup(panelToClose);
}

// The flow

void MainMenuController::OnNextClicked() {
    // With three screens the index goes -1, 0, 1, 2 and the fourth Next makes it 3, which equals
    // count and starts the loading. With no screens the first Next loads straight away.
    if (loadingStarted) return;
    const int count = static_cast<int>(selectionScreens.size());
    // At -1 no screen is open yet, so the first Next has nothing to close.
    if (currentScreenIndex >= 0 && currentScreenIndex < count)
        ClosePopup(selectionScreens[currentScreenIndex].get());
    ++currentScreenIndex;
    if (currentScreenIndex < count)
        OpenPopup(selectionScreens[currentScreenIndex].get());
    else
        StartLoadingGame();
}

void MainMenuController::OnBackClicked() {
    if (loadingStarted) return;
    const int count = static_cast<int>(selectionScreens.size());
    if (currentScreenIndex >= 0 && currentScreenIndex < count)
        ClosePopup(selectionScreens[currentScreenIndex].get());
    // Back from screen 0 closes it and leaves -1, with just the main view showing.
    --currentScreenIndex;
    if (currentScreenIndex >= 0) {
        if (currentScreenIndex < count) OpenPopup(selectionScreens[currentScreenIndex].get());
    } else {
        // A Back with no screen open would leave -2; putting it back to -1 makes the next Next
        // open screen 0.
        currentScreenIndex = -1;
    }
}

void MainMenuController::StartLoadingGame() {
    // Set before the routine starts, so a further press of Next or Back returns at once and no
    // second load begins.
    loadingStarted = true;
    OpenPopup(loadingPanel.get());
    StartRoutine(FakeLoadingRoutine());
}

// Works in two stages: the bar first fills over fakeLoadingDuration, and only then is the gameplay
// scene requested and the bar tied to its real progress.
engine::Routine MainMenuController::FakeLoadingRoutine() {
    float timer = 0.0f;
    if (loadingSlider) loadingSlider->SetFillAmount(0.0f);
    // A duration of zero or less skips the loop, so the division below never has a zero divisor.
    while (timer < fakeLoadingDuration) {
        timer += engine::Time::deltaTime();
        if (loadingSlider) loadingSlider->SetFillAmount(timer / fakeLoadingDuration);
        co_await engine::NextFrame();
    }
    // The last step can overshoot the duration, so the bar is set to exactly full here.
    if (loadingSlider) loadingSlider->SetFillAmount(1.0f);
    // Running tweens hold transforms of this scene, so they are stopped before its replacement is
    // requested.
    engine::Tween::KillAll(false);
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(gameplaySceneName);
    if (!load) {
        engine::Log::Error("Unable to start loading scene: " + gameplaySceneName, this);
        co_return;
    }
    while (!load->isDone()) {
        // Progress is scaled so that 0.9 already means a full bar: 0.45 shows half, and the clamp
        // holds anything above 0.9 at 1.
        if (loadingSlider) loadingSlider->SetFillAmount(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

// Profile

void MainMenuController::SetupProfileManagement() {
    // Comes before the first read of the name or the avatar index below.
    PlayerProfile::EnsureDefaults();
    GameObject* mainView = FindBelowRoot("MainMenu");
    GameObject* profilePanel = FindBelowRoot("Profile Panel");
    if (GameObject* avatar = FindChild(mainView, "profile Avatar")) {
        mainMenuProfileAvatar = avatar->GetComponent<engine::Image>();
        // The name label may carry a Text, a RichText or both; whichever is absent stays empty and
        // is skipped on each update.
        if (GameObject* name = FindChild(avatar, "Player Name")) {
            mainMenuPlayerName = name->GetComponent<engine::Text>();
            mainMenuPlayerNameRich = name->GetComponent<engine::RichText>();
        }
    }
    GameObject* holder = nullptr;
    if (profilePanel) {
        if (GameObject* target = FindChild(profilePanel, "Profile Target"))
            profileTarget = target->GetComponent<engine::Image>();
        if (GameObject* input = FindChild(profilePanel, "User Name"))
            profileNameInput = input->GetComponent<engine::InputField>();
        holder = FindChild(profilePanel, "AvatarsHolder");
    }
    profileAvatarButtons = {};
    if (holder) {
        for (int i = 0; i < 8; ++i) {
            // The children are named "1" to "8" while avatar indices run from 0 to 7, so child "3"
            // is avatar 2. A missing child leaves its slot empty and does not shift the others.
            engine::Transform* child = holder->transform()->Find(std::to_string(i + 1));
            engine::Button* button = child ? child->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            profileAvatarButtons[static_cast<size_t>(i)] = button;
            // The click handler keeps a Ref and not the bare this, so a click that arrives after
            // the menu is destroyed does nothing.
            Ref<MainMenuController> self = this;
            avatarListeners.emplace_back(button, button->onClick.AddListener([self, i] {
                if (self) self->SelectProfileAvatar(i);
            }));
        }
    }
    if (profileNameInput) {
        // Filled without notifying, and before the listener is added, so showing the stored name
        // does not write it back as if the player had typed it.
        profileNameInput->SetTextWithoutNotify(PlayerProfile::PlayerName());
        nameListener =
            profileNameInput->onValueChanged.AddListener(this, &MainMenuController::UpdatePlayerName);
    }
    // What the wizard stores shows on the main view as soon as it finishes.
    for (TempProfileSelection* wizard : MenuRoot()->GetComponentsInChildren<TempProfileSelection>(true)) {
        // The handle is kept beside a Ref to its wizard so that OnDestroy can unhook exactly this
        // pair. Wizards on inactive objects are included.
        wizardListeners.emplace_back(wizard,
                                     wizard->Finished.Add(this, &MainMenuController::RefreshProfileUI));
    }
    // Needs the avatar buttons gathered above, since the picture is taken from them.
    RefreshProfileUI();
}

// The avatar picture is not loaded separately: it is the sprite on the matching avatar button. An
// index outside 0 to 7, an empty slot or a button without a picture leaves the images as they are,
// while the name is still updated.
void MainMenuController::RefreshProfileUI() {
    const int index = PlayerProfile::AvatarIndex();
    std::shared_ptr<engine::Sprite> picture;
    if (index >= 0 && index < 8) {
        if (engine::Button* button = profileAvatarButtons[static_cast<size_t>(index)].get())
            if (auto* image = button->GetComponent<engine::Image>()) picture = image->sprite;
    }
    if (picture) {
        if (mainMenuProfileAvatar) mainMenuProfileAvatar->sprite = picture;
        if (profileTarget) profileTarget->sprite = picture;
    }
    const std::string name = PlayerProfile::PlayerName();
    // A name is the player's own text, never markup.
    if (mainMenuPlayerName) mainMenuPlayerName->SetText(name);
    if (mainMenuPlayerNameRich) mainMenuPlayerNameRich->SetText(engine::RichText::EscapeMarkup(name));
    // The field is touched only when its text differs, and without notifying, so a refresh does
    // not lead back into UpdatePlayerName.
    if (profileNameInput && profileNameInput->text() != name) profileNameInput->SetTextWithoutNotify(name);
}

// The index is stored as given; RefreshProfileUI reads it back and does the range check.
void MainMenuController::SelectProfileAvatar(int avatarIndex) {
    PlayerProfile::SetAvatarIndex(avatarIndex);
    RefreshProfileUI();
}

// Shows the name read back from PlayerProfile and not the typed value, so the labels match what is
// stored. The input field itself is left alone, because the player may still be typing in it.
void MainMenuController::UpdatePlayerName(const std::string& value) {
    PlayerProfile::SetPlayerName(value);
    const std::string name = PlayerProfile::PlayerName();
    if (mainMenuPlayerName) mainMenuPlayerName->SetText(name);
    if (mainMenuPlayerNameRich) mainMenuPlayerNameRich->SetText(engine::RichText::EscapeMarkup(name));
}

// Coins

void MainMenuController::SetupCoinDisplay() {
    if (!coinsText) {
        if (GameObject* label = FindChild(FindBelowRoot("MainMenu"), "Coin Text"))
            coinsText = label->GetComponent<engine::Text>();
    }
    CoinManager* wallet = CoinManager::Instance();
    if (!wallet) return;
    // Shows the current balance at once, as the listener added below only reports later changes.
    UpdateCoinsText(wallet->Coins());
    // Dropping the earlier handle first keeps a repeated set-up from registering the label twice.
    wallet->CoinsChanged.Remove(coinsListener);
    coinsListener = wallet->CoinsChanged.Add(this, &MainMenuController::UpdateCoinsText);
}

void MainMenuController::UpdateCoinsText(int coins) {
    if (coinsText) coinsText->SetText(std::to_string(coins));
}

// Ads

void MainMenuController::ShowBanners() {
    if (Ads_Manager* ads = Ads_Manager::instance()) {
        ads->ShowSmallBanner();
        ads->ShowSmallBanner2();
    }
}

// The panel opens whether or not an ad can follow; without an AdsHelper it simply opens alone.
void MainMenuController::ShowPanelThenInterstitial(GameObject* panel) {
    OpenPopup(panel);
    if (AdsHelper* helper = AdsHelper::instance()) {
        helper->RunWithPanelDelay(
            [] {
                // The manager is looked up when the callback runs, not captured, because it may be
                // gone by then.
                if (Ads_Manager* ads = Ads_Manager::instance()) ads->ShowAdmobInterstitial();
            },
            false);
    }
}

void MainMenuController::OnSettingsClicked() {
    ShowPanelThenInterstitial(settingPanel.get());
}

void MainMenuController::OnExitClicked() {
    ShowPanelThenInterstitial(exitPanel.get());
}

void MainMenuController::OnConfirmExitClicked() {
    engine::Application::Quit();
}

void MainMenuController::ShowInterstitialByIndex(int index) {
    if (!Ads_Manager::instance()) return;
    // The configured count is tested before the array bounds. With a count of 3, index 5 is
    // reported as the limit; with a count of 10, index 8 gets past this test and is refused by the
    // next one, which guards the seven-slot array.
    if (index >= KVX_AdIDs::IntersitialCount) {
        engine::Log::Info("Interstitial limit reached", this);
        return;
    }
    if (index < 0 || index >= kInterstitialSlots) {
        engine::Log::Warning("Invalid interstitial index", this);
        return;
    }
    AdsHelper* helper = AdsHelper::instance();
    if (!helper) return;
    // Copied into a local so that the callback carries just this flag and does not depend on the
    // menu still existing.
    const bool mediationFirst = interstitialConfig[static_cast<size_t>(index)];
    helper->RunWithPanelDelay(
        [mediationFirst] {
            Ads_Manager* ads = Ads_Manager::instance();
            if (!ads) return;
            if (mediationFirst)
                ads->ShowInterstitial();
            else
                ads->ShowAdmobInterstitial();
        },
        false);
}

// When no app-open ad is ready, slot 0 stands in and passes through the same limit and range
// checks as any other interstitial.
void MainMenuController::ShowAppOpen() {
    Ads_Manager* ads = Ads_Manager::instance();
    if (!ads) return;
    if (ads->IsSelectedAppOpenAdAvailable())
        ads->ShowSelectedAppOpen();
    else
        ShowInterstitialByIndex(0);
}

void MainMenuController::FreeCoins() {
    // The reward may come after the menu is gone: it reaches the wallet, never the menu.
    WatchVideoReward([] {
        if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(kFreeCoins);
    });
}

void MainMenuController::WatchVideoReward(std::function<void()> reward) {
    Ads_Manager* ads = Ads_Manager::instance();
    if (ads &&
        engine::ApplicationServices::internetReachability() != engine::NetworkReachability::NotReachable) {
        // Ownership of the callback passes to the ads manager, so a reward should capture nothing
        // that can disappear with the menu.
        ads->ShowRewardedVideo(std::move(reward));
        return;
    }
    // No ad, no reward: free coins are only ever paid for by an ad.
    engine::Log::Info(
        "Internet not reachable or AdsManager missing. Skipping Ad and unlocking directly for test.", this);
}

// Links

void MainMenuController::OpenLink(const std::string& url) {
    engine::ApplicationServices::OpenURL(url);
}

void MainMenuController::PrivacyPolicy() {
    OpenLink(privacyPolicy);
}

void MainMenuController::RateUS() {
    OpenLink(rateUs);
}

void MainMenuController::MoreApps() {
    OpenLink(moreGames);
}

// Coming back from a match

void MainMenuController::PrepareMenuAfterGameplay() {
    HideGameplayReturnPanels();
    GameObject* modeSelection = FindBelowRoot("ModeSelection");
    // FindChild ignores case but not blanks, so both spellings are tried.
    if (!modeSelection) modeSelection = FindBelowRoot("Mode Selection");
    if (!modeSelection) {
        engine::Log::Warning("ModeSelection panel was not found after returning from Gameplay.", this);
        return;
    }
    // The walk resumes from the mode selection: if it is the second screen the index becomes 1, so
    // Next closes it and opens screen 2, and Back returns to screen 0.
    currentScreenIndex = -1;
    for (size_t i = 0; i < selectionScreens.size(); ++i)
        if (selectionScreens[i].get() == modeSelection) currentScreenIndex = static_cast<int>(i);
    OpenPopup(modeSelection);
}

// Walks the whole hierarchy and does not stop at the first match, so several panels sharing a name
// are all hidden.
void MainMenuController::HideGameplayReturnPanels() {
    VisitDepthFirst(MenuRoot(), [](GameObject* object) {
        for (const char* name : kReturnPanels) {
            if (!engine::Names::EqualsIgnoreCase(object->name(), name)) continue;
            // An active panel with a DelayMRec is closed through that component; one without it,
            // or already inactive, is just switched off.
            DelayMRec* screen = object->GetComponent<DelayMRec>();
            if (screen && object->activeSelf())
                screen->HideForGameplayReturn();
            else
                object->SetActive(false);
            // Leaves the visitor for this object only; the walk goes on to its children.
            return;
        }
    });
}

// Repeats the hiding one frame later, to catch a panel that another object's start-up opened after
// the first pass. The mode selection is not in kReturnPanels, so it stays open.
engine::Routine MainMenuController::EnforceGameplayReturnPanels() {
    co_await engine::NextFrame();
    HideGameplayReturnPanels();
}
