// The main menu: the flow to the match and its latch, pop-ups on real time, the profile widgets,
// the coin label, the menu's ads and links, and the way back from a match.
#include "game/frontend/MainMenuController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "game/ads/DelayMRec.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/flow/CoinManager.h"
#include "game/flow/HUDManager.h"
#include "game/frontend/PlayerProfile.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;
using namespace menu_test;

namespace {

// A missing panel counts as closed. activeSelf looks at the panel's own switch, so a panel under a
// hidden parent can still count as open.
bool Open(const engine::Ref<GameObject>& panel) {
    return panel && panel->activeSelf();
}

// Reads the x axis alone as the measure of the pop-up animation. Unlike Open, it needs the panel
// to exist.
float Scale(const engine::Ref<GameObject>& panel) {
    return panel->transform()->localScale().x;
}

// Counts the loads since the recorder was made, so create the recorder before the step under test.
// Each matching name adds 1 through the bool.
int MatchLoads(const TraceRecorder& trace) {
    int loads = 0;
    for (const std::string& name : trace.Strings("scene", "name"))
        loads += name == "GamePlay";
    return loads;
}

// The menu loaded the way a match's home button loads it.
MainMenuController* LoadMenuFromAMatch(TestWorld& world, const MenuSetup& s) {
    // Both scenes have to be registered before LoadHomeScene asks for the menu. The builder runs
    // later, when that scene loads, so it captures the setup by value.
    RegisterGamePlayPlaceholder();
    engine::SceneManager::RegisterScene("MainMenu", [s](engine::Scene&) { BuildMenu(s); });
    world.LoadScene("Match", [](engine::Scene&) { GameObject::Create("HUD")->AddComponent<HUDManager>(); });
    engine::FindObjectOfType<HUDManager>(true)->LoadHomeScene();
    world.Step();  // the menu arrives and starts
    return Menu();
}

}  // namespace

TEST(MainMenuController, NextAndBackWalkTheScreensAndTheLoadStartsOnce) {
    GameHooks hooks;
    TestWorld world;
    MainMenuController* menu = LoadMenu(world);
    const auto& screens = menu->selectionScreens;
    // Closed screens rest at scale 0, so that opening one grows it from nothing.
    for (const auto& screen : screens) {
        EXPECT_FALSE(Open(screen));
        EXPECT_EQ(Scale(screen), 0.0f);
    }
    EXPECT_FALSE(Open(menu->exitPanel));
    EXPECT_FALSE(Open(menu->loadingPanel));

    menu->OnNextClicked();
    EXPECT_EQ(menu->CurrentScreenIndex(), 0);
    EXPECT_TRUE(Open(screens[0]));
    menu->OnBackClicked();
    // Index -1 stands for the main view with no selection screen open. The index changes at once,
    // while the panel stays active until its closing animation ends, hence the wait before the
    // next check.
    EXPECT_EQ(menu->CurrentScreenIndex(), -1);
    world.Advance(0.6f);
    EXPECT_FALSE(Open(screens[0])) << "closed, and no screen open";

    // Three taps without a frame between them still advance the index three times. Screens passed
    // on the way must end up closed even though their opening animation was cut short.
    for (int i = 0; i < 3; ++i)
        menu->OnNextClicked();
    EXPECT_EQ(menu->CurrentScreenIndex(), 2);
    world.Advance(0.6f);
    EXPECT_TRUE(Open(screens[2]));
    EXPECT_FALSE(Open(screens[1]));

    TraceRecorder trace;
    menu->OnNextClicked();
    // The first tap goes past the last screen and sets the loading latch; the second finds it set.
    // Without the latch, two loads would be started and MatchLoads would return 2.
    menu->OnNextClicked();  // a second tap in the same frame
    EXPECT_TRUE(menu->LoadingStarted());
    EXPECT_TRUE(Open(menu->loadingPanel));
    world.Advance(1.0f);
    menu->OnBackClicked();
    menu->OnNextClicked();
    // Index 3 equals the number of screens. Back must not lower it during the load, or a screen
    // would open over the loading panel.
    EXPECT_EQ(menu->CurrentScreenIndex(), 3) << "past the end while the match loads";
    // Four seconds in all since the tap, which is more than the three the loading bar takes, so
    // the load has happened by now.
    world.Advance(3.0f);
    EXPECT_EQ(MatchLoads(trace), 1);
}

TEST(MainMenuController, PopupsOpenAndCloseWhileTheGameIsStoppedButTheBarWaitsForScaledTime) {
    GameHooks hooks;
    TestWorld world;
    MainMenuController* menu = LoadMenu(world, {.screens = 0});
    // With the time scale at 0, scaled time stands still while Advance still moves real time. A
    // pop-up that ran on scaled time would stay at its first size.
    engine::Time::SetTimeScale(0.0f);
    menu->OnSettingsClicked();
    EXPECT_TRUE(Open(menu->settingPanel));
    world.Advance(0.25f);
    EXPECT_GT(Scale(menu->settingPanel), 0.5f);
    world.Advance(0.3f);
    EXPECT_EQ(Scale(menu->settingPanel), 1.0f);
    menu->OnClosePanelClicked(menu->settingPanel.get());
    // Closing also takes about half a second: the panel is still active after 0.3 seconds and gone
    // after 0.6.
    world.Advance(0.3f);
    EXPECT_TRUE(Open(menu->settingPanel));
    world.Advance(0.3f);
    EXPECT_FALSE(Open(menu->settingPanel));

    menu->OnNextClicked();  // no screens: straight to the loading
    world.Advance(2.0f);
    // Two real seconds at scale 0 add nothing to the bar. Once time runs again, 1.5 of its 3
    // seconds fill it to one half, so the stopped time is not made up afterwards.
    EXPECT_EQ(menu->loadingSlider->fillAmount(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    world.Advance(1.5f);
    EXPECT_NEAR(menu->loadingSlider->fillAmount(), 0.5f, 0.02f);
}

TEST(MainMenuController, InterstitialSlotsAreBoundedByTheCountAndTheSevenSlots) {
    GameHooks hooks;
    TestWorld world;
    LoadManager(world);
    MainMenuController* menu = LoadMenu(world);
    // With a count of 5 the last usable index is 4. Index 5 is a real slot but beyond the count,
    // so it logs the limit line. Index -1 is no slot at all and warns. With the count raised to
    // 10, index 7 still warns, because the slots end at 6.
    KVX_AdIDs::IntersitialCount = 5;
    world.Log().Clear();
    menu->ShowInterstitialByIndex(4);
    EXPECT_EQ(AdsHelper::instance()->runningPanels(), 1);
    menu->ShowInterstitialByIndex(5);
    menu->ShowInterstitialByIndex(-1);
    KVX_AdIDs::IntersitialCount = 10;
    menu->ShowInterstitialByIndex(7);
    EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{"Interstitial limit reached"});
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"Invalid interstitial index", "Invalid interstitial index"}));
    // Still the one panel from index 4: none of the refused calls may start another.
    EXPECT_EQ(AdsHelper::instance()->runningPanels(), 1);
}

TEST(MainMenuController, TheSlotSwitchesAreCopiedWhenTheMenuIsMade) {
    GameHooks hooks;
    TestWorld world;
    KVX_AdIDs::isThirdIntersitialMax = false;
    MainMenuController* menu = LoadMenu(world);
    // Flipped after the menu was made, so it must have no effect: slot 2, the third one, stays off
    // while the others are on.
    KVX_AdIDs::isThirdIntersitialMax = true;
    for (int slot = 0; slot < MainMenuController::kInterstitialSlots; ++slot)
        EXPECT_EQ(menu->InterstitialConfig(slot), slot != 2) << slot;
}

TEST(MainMenuController, AppOpenShowsALoadedAdOrElseTheFirstSlot) {
    for (bool loaded : {true, false}) {
        GameHooks hooks;
        TestWorld world;
        // Cut off before the ads manager starts, so that no app open ad can load and the menu has
        // to fall back to an interstitial panel.
        if (!loaded) engine::ApplicationServices::SetInternetReachable(false);
        StartedManager(world);
        MainMenuController* menu = LoadMenu(world);
        menu->ShowAppOpen();
        EXPECT_EQ(engine::LocalAdScreen::Current().IsUp(), loaded) << loaded;
        EXPECT_EQ(AdsHelper::instance()->runningPanels(), loaded ? 0 : 1) << loaded;
    }
}

TEST(MainMenuController, FreeCoinsComeOnlyThroughAWatchedAd) {
    for (bool online : {true, false}) {
        GameHooks hooks;
        TestWorld world;
        StartedManager(world);
        MainMenuController* menu = LoadMenu(world);
        // Changed after the ads manager has started online in both passes, so the menu has to
        // check the connection at the time of the tap.
        engine::ApplicationServices::SetInternetReachable(online);
        const int before = CoinManager::Instance()->Coins();
        world.Log().Clear();
        menu->FreeCoins();
        if (online) {
            // The player watches for six seconds and closes the ad; the extra second lets the
            // reward arrive. Offline there is no ad to close, and the balance has to stay the
            // same.
            world.Advance(6.0f);
            engine::LocalAdScreen::Current().CloseByPlayer();
            world.Advance(1.0f);
        }
        EXPECT_EQ(CoinManager::Instance()->Coins(), before + (online ? 100 : 0)) << online;
        EXPECT_EQ(
            world.Log().Contains(
                "Internet not reachable or AdsManager missing. Skipping Ad and unlocking directly for test."),
            !online);
    }
}

TEST(MainMenuController, AFreeCoinsRewardAfterTheMenuIsGoneStillReachesTheWallet) {
    GameHooks hooks;
    TestWorld world;
    StartedManager(world);
    MainMenuController* menu = LoadMenu(world);
    const int before = CoinManager::Instance()->Coins();
    menu->FreeCoins();
    // Replaces the scene and the menu with it while the ad is still up. The reward must therefore
    // go to the CoinManager without touching the menu object, and menu must not be used from here
    // on.
    world.LoadScene("Elsewhere", [](engine::Scene&) {});
    world.Advance(6.0f);
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Advance(1.0f);
    EXPECT_EQ(CoinManager::Instance()->Coins(), before + 100);
}

TEST(MainMenuController, TheCoinLabelShowsTheBalanceAndEveryRewardAtOnce) {
    GameHooks hooks;
    TestWorld world;
    // Stored before the menu loads, because the label's first text comes from the saved balance.
    engine::Prefs::SetInt(CoinManager::CoinsKey, 250);
    LoadMenu(world);
    auto* label = Named("Coin Text")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "250");
    // No frame is stepped before the label is read, so the update has to come straight from the
    // CoinsChanged event. A count of 1 shows that a single listener is attached and none was added
    // twice.
    CoinManager::Instance()->AddCoins(40);
    EXPECT_EQ(label->text(), "290");
    EXPECT_EQ(CoinManager::Instance()->CoinsChanged.Count(), 1u);
}

TEST(MainMenuController, TheProfilePanelStoresWhatThePlayerDoesAndShowsItOnBothViews) {
    GameHooks hooks;
    TestWorld world;
    engine::Prefs::SetString(PlayerProfile::NameKey, "Ada");
    LoadMenu(world);
    auto* input = Named("User Name")->GetComponent<engine::InputField>();
    auto* label = Named("Player Name")->GetComponent<engine::Text>();
    EXPECT_EQ(input->text(), "Ada");
    EXPECT_EQ(label->text(), "Ada");
    EXPECT_EQ(PlayerProfile::AvatarIndex(), 6) << "the default written at start";
    // Buttons are named from 1 and avatars are counted from 0, so button 7 carries avatar 6 and,
    // further down, button 8 stores 7.
    EXPECT_EQ(Named("Profile Avatar")->GetComponent<engine::Image>()->sprite,
              Named("7")->GetComponent<engine::Image>()->sprite)
        << "button 7 is avatar 6";

    // An empty name is replaced in the preferences and on the label, but not in the input field.
    // Writing the replacement there would fill the field while the player is clearing it to type a
    // new name.
    input->SetText("");
    EXPECT_EQ(engine::Prefs::GetString(PlayerProfile::NameKey), "Player 437");
    EXPECT_EQ(label->text(), "Player 437");
    EXPECT_EQ(input->text(), "") << "the input keeps what the player typed";

    // One click has to change the stored index and both pictures, the one in the profile panel and
    // the one on the main view.
    Named("8")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::Prefs::GetInt(PlayerProfile::AvatarKey), 7);
    const auto picture = Named("8")->GetComponent<engine::Image>()->sprite;
    EXPECT_EQ(Named("Profile Avatar")->GetComponent<engine::Image>()->sprite, picture);
    EXPECT_EQ(Named("Profile Target")->GetComponent<engine::Image>()->sprite, picture);
}

TEST(MainMenuController, APlayersNameShowsAsWrittenNeverAsMarkup) {
    for (bool rich : {false, true}) {
        GameHooks hooks;
        TestWorld world;
        engine::Prefs::SetString(PlayerProfile::NameKey, "<b>Bo</b><color=red>b");
        LoadMenu(world, {.richNameLabel = rich});
        GameObject* name = Named("Player Name");
        // The plain label shows its text as it is, so the raw string is compared. The rich label
        // interprets tags, so the text left after parsing is compared: it matches when the tags
        // were escaped and come out as ordinary characters.
        if (rich)
            EXPECT_EQ(name->GetComponent<engine::RichText>()->GetParsedText(), "<b>Bo</b><color=red>b");
        else
            EXPECT_EQ(name->GetComponent<engine::Text>()->text(), "<b>Bo</b><color=red>b");
    }
}

TEST(MainMenuController, ComingBackFromAMatchHidesThePopupsTwiceAndOpensTheSideSelection) {
    GameHooks hooks;
    TestWorld world;
    TraceRecorder trace;
    MainMenuController* menu = LoadMenuFromAMatch(world, {.returnPanels = true});
    ASSERT_NE(menu, nullptr);
    // The request is cleared when the menu reads it; left set, it would send the next ordinary
    // menu load to the side selection as well.
    EXPECT_FALSE(HUDManager::MainMenuReturnRequested()) << "the menu took the request";
    EXPECT_EQ(menu->CurrentScreenIndex(), 2);
    EXPECT_TRUE(Open(menu->selectionScreens[2]));
    for (const char* name : {"DailyReward", "OT Profile Selection", "First M-Rec Screen"})
        EXPECT_FALSE(Named(name)->activeSelf()) << name;

    // Reopens a panel after the first hiding pass. A single pass at start would leave it on
    // screen, which is why the menu hides them again one frame later.
    Named("DailyReward")->SetActive(true);  // something opens one in the menu's first frame
    world.Step();
    EXPECT_FALSE(Named("DailyReward")->activeSelf()) << "hidden again a frame later";
    // Index 2 is the last screen, so one Next starts the match just as it does on the ordinary way
    // through the screens.
    menu->OnNextClicked();
    EXPECT_TRUE(menu->LoadingStarted()) << "Next goes on from the side selection";
}

TEST(MainMenuController, AMediumRectangleScreenIsHiddenItsOwnWay) {
    GameHooks hooks;
    TestWorld world;
    RegisterGamePlayPlaceholder();
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {
        BuildMenu({.returnPanels = true});
        // Added after BuildMenu because the panel has to exist first, and within the builder so
        // that it is there when the menu starts.
        Named("First M-Rec Screen")->AddComponent<DelayMRec>();
    });
    world.LoadScene("Match", [](engine::Scene&) { GameObject::Create("HUD")->AddComponent<HUDManager>(); });
    engine::FindObjectOfType<HUDManager>(true)->LoadHomeScene();
    // The first step brings in the menu and the second gives the later hiding pass its frame.
    world.Step(2);
    EXPECT_FALSE(Named("First M-Rec Screen")->activeSelf());
}

TEST(MainMenuController, WithoutASideSelectionTheReturnWarnsAndShowsTheMainView) {
    GameHooks hooks;
    TestWorld world;
    MainMenuController* menu = LoadMenuFromAMatch(world, {.modeSelection = false, .returnPanels = true});
    // The hiding runs twice, yet the warning may appear once. The pop-ups are still hidden without
    // a side selection, and the index stays at -1.
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"ModeSelection panel was not found after returning from Gameplay."});
    EXPECT_EQ(menu->CurrentScreenIndex(), -1);
    EXPECT_FALSE(Named("DailyReward")->activeSelf());
    EXPECT_TRUE(Named("MainMenu")->activeSelf());
}

TEST(MainMenuController, TheLinksOpenTheirAddressesAndTraceIt) {
    GameHooks hooks;
    TestWorld world;
    std::vector<std::string> opened;
    // Stands in for the system launcher: it records the last argument, which is the address, and
    // reports success, so no browser opens during the test.
    engine::ApplicationServices::SetLauncher([&](const std::vector<std::string>& argv, std::string&) {
        opened.push_back(argv.back());
        return true;
    });
    MainMenuController* menu = LoadMenu(world);
    TraceRecorder trace;
    menu->PrivacyPolicy();
    menu->RateUS();
    menu->MoreApps();
    // A file address never reaches the launcher, so opened holds three entries. The attempt is
    // still traced as the fourth link event, with ok set to false.
    menu->moreGames = "file:///etc/passwd";
    menu->MoreApps();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "https://example.org/rate",
                                                "https://example.org/more"}));
    const auto links = trace.Events("link");
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0]["url"], "https://example.org/privacy");
    EXPECT_EQ(links[0]["ok"], true);
    EXPECT_EQ(links[3]["ok"], false);
}

TEST(MainMenuController, ALoadThatCannotStartSaysSoAndKeepsTheLoadingPanel) {
    GameHooks hooks;
    TestWorld world;
    MainMenuController* menu = LoadMenu(world, {.screens = 0});
    // The name is not registered as a scene, so the load fails once the bar has run its three
    // seconds. The specific reason is logged before the menu's own message.
    menu->gameplaySceneName = "Nowhere";
    menu->OnNextClicked();
    world.Advance(3.5f);
    EXPECT_EQ(world.Log().Errors(),
              (std::vector<std::string>{
                  "Scene 'Nowhere' couldn't be loaded because it is not in the list of scenes.",
                  "Unable to start loading scene: Nowhere"}));
    // After the failure the panel stays up with a full bar; the menu does not go back to the
    // screens by itself.
    EXPECT_TRUE(Open(menu->loadingPanel));
    EXPECT_EQ(menu->loadingSlider->fillAmount(), 1.0f);
}
