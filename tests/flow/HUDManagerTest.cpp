// The match's menu: pause and resume with the ad break's own pause, the guarded scene loads of
// restart and home, and the main menu's return flag.
#include <gtest/gtest.h>

#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CommercialBreak.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/HUDManager.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace match_test;

namespace {

// Runs the button's listeners directly instead of going through the EventSystem, so a click here
// says nothing about whether the button can be reached on screen. ASSERT_NE needs a void function
// and ends only this helper: after a missing button the calling test still goes on.
void Click(const char* button) {
    auto* b = Comp<engine::Button>(button);
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
}

// Looked up afresh on each call, because a restart replaces the scene and with it the HUD; a
// pointer kept from before the load would be stale.
HUDManager* Hud() {
    return engine::FindObjectOfType<HUDManager>(true);
}

bool PanelUp(const char* name) {
    engine::GameObject* go = Obj(name);
    return go && go->activeInHierarchy();
}

// Reads false both when there is no ads manager and when its panel is unset, so a false result
// alone does not prove that the panel was closed.
bool PreAdPanelUp() {
    Ads_Manager* ads = Ads_Manager::instance();
    return ads && ads->panelDelay && ads->panelDelay->activeSelf();
}

// A long match, so that it is still on while the test pauses it.
void LongMatch(GameplaySequenceController& c) {
    // QuickMatch has to come first: it sets the hiding time to 1 and the match to 10, and the two
    // lines below replace just those values while the short lobby, waiting and fade times stay.
    QuickMatch(c);
    c.hiderHideDuration = 5;
    c.matchDuration = 300;
}

// Brings the match as far as the hiders' hiding phase. The wait is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value, so after a timeout the test still runs
// and fails further down as well.
GameplaySequenceController* StartMatch(TestWorld& world) {
    auto* c = LoadGamePlay(world, LongMatch);
    EXPECT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HiderHiding; }, 10));
    return c;
}

// A menu that leaves the return request alone, so the test can read it.
void RegisterMainMenu() {
    // Registers a scene under the home scene's name that holds a single empty object.
    engine::SceneManager::RegisterScene(
        HUDManager::kHomeSceneName, [](engine::Scene&) { engine::GameObject::Create("Menu Placeholder"); });
}

// Only the match is there to load: a way home is refused.
void WithoutMainMenu() {
    // Call this after StartMatch: LoadGamePlay fills the registry again through RegisterScenes.
    // "GamePlay" is put back at once so that a restart still has something to load.
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::RegisterScene("GamePlay", content::BuildGamePlayScene);
}

}  // namespace

TEST(HUDManager, PauseStopsTheMatchBehindItsPanelWithAnAdAttemptAndResumeLetsItGo) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world);
    ASSERT_EQ(Hud()->MatchController(), c) << "found by a search from its own canvas";
    EXPECT_FALSE(PanelUp(GameplayNames::kPausePanel));

    Click(GameplayNames::kPauseButton);
    EXPECT_TRUE(c->IsGameplayPaused());
    EXPECT_TRUE(PanelUp(GameplayNames::kPausePanel));
    EXPECT_TRUE(PreAdPanelUp()) << "every pause tries an interstitial behind the pre-ad panel";
    // While the pause holds, the match's own delta reads zero, so whatever counts by it stands
    // still.
    const float clock = c->GetGameplayDeltaTime();
    EXPECT_EQ(clock, 0.0f);

    Click(GameplayNames::kResumeButton);
    EXPECT_FALSE(c->IsGameplayPaused());
    EXPECT_FALSE(PanelUp(GameplayNames::kPausePanel));

    // The scene-bindable interstitial runs the panel without touching the pause.
    world.Advance(3);
    // Three seconds outlast the panel opened by the pause. It must be seen closed here, or the
    // check after the next call could be passing on the old panel.
    ASSERT_FALSE(PreAdPanelUp());
    Hud()->ShowInterstitialAd();
    EXPECT_TRUE(PreAdPanelUp());
    EXPECT_FALSE(c->IsGameplayPaused());
}

TEST(HUDManager, ResumingFromTheMenuDuringABreakLeavesTheMatchPausedUntilTheBreakCloses) {
    GameHooks hooks;
    TestWorld world;
    // Shortened before the scene loads, so that the break falls within the ten-second wait below.
    KVX_AdIDs::idleAdTime = 3;
    auto* c = StartMatch(world);
    auto* adBreak = engine::FindObjectOfType<CommercialBreak>(true);
    ASSERT_TRUE(StepUntil(
        world, [&] { return adBreak->BreakVisible(); }, 10));
    EXPECT_TRUE(PanelUp(GameplayNames::kAdBreakPanel));

    // From here two pause requests are held at once, the break's and the menu's. Resume gives back
    // only the menu's, and the match runs again when the last one goes.
    Click(GameplayNames::kPauseButton);
    world.Advance(3);  // the pre-ad panel has gone
    Click(GameplayNames::kResumeButton);
    EXPECT_TRUE(c->IsGameplayPaused()) << "the break's own request still holds";
    // A further second shows that the pause also survives the following frames, not just the
    // moment of the click.
    world.Advance(1);
    EXPECT_TRUE(c->IsGameplayPaused());

    // Closing the break gives back the last request, so the match resumes without another press of
    // the resume button.
    Click(GameplayNames::kAdBreakButton);
    EXPECT_FALSE(c->IsGameplayPaused());
    EXPECT_FALSE(PanelUp(GameplayNames::kAdBreakPanel));
}

TEST(HUDManager, HomePressedTwiceStartsOneLoadAndTheMenuTakesTheFlagOnce) {
    GameHooks hooks;
    TestWorld world;
    StartMatch(world);
    RegisterMainMenu();
    // Created after StartMatch, so the load of the match itself is not among the recorded scene
    // names.
    TraceRecorder trace;
    Click(GameplayNames::kPauseButton);
    // Both calls come before any frame is stepped, so the second arrives while the first load is
    // still pending. Two accepted loads would record "MainMenu" twice.
    Hud()->LoadHomeScene();
    Hud()->LoadHomeScene();
    // The flag is up as soon as home is asked for, before the new scene has loaded, so the menu
    // can find it when it wakes.
    EXPECT_TRUE(HUDManager::MainMenuReturnRequested());
    world.Step(3);
    EXPECT_EQ(trace.Strings("scene", "name"), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(PreAdPanelUp()) << "the pre-ad panel that was filling does not stay over the menu";
    // Taking the request also clears it: the first call returns true and the next false.
    EXPECT_TRUE(HUDManager::ConsumeMainMenuReturnRequest());
    EXPECT_FALSE(HUDManager::ConsumeMainMenuReturnRequest());
}

TEST(HUDManager, RestartNeverSetsTheFlagButLeavesOneThatHomeSet) {
    GameHooks hooks;
    TestWorld world;
    StartMatch(world);
    WithoutMainMenu();
    Hud()->RestartGame();
    world.Step(3);
    EXPECT_FALSE(HUDManager::MainMenuReturnRequested());

    Hud()->LoadHomeScene();  // refused: there is no main menu yet
    // The flag is raised even though the load itself was refused, and the refusal does not take it
    // back.
    EXPECT_TRUE(HUDManager::MainMenuReturnRequested());
    // This load goes through after the refused one, and a restart neither sets the flag nor clears
    // it.
    Hud()->RestartGame();
    world.Step(3);
    EXPECT_TRUE(HUDManager::MainMenuReturnRequested()) << "kept until the menu takes it";
    EXPECT_TRUE(HUDManager::ConsumeMainMenuReturnRequest());
}

TEST(HUDManager, ARefusedLoadSaysSoKeepsTheMatchAsItWasAndAcceptsTheNextRequest) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world);
    WithoutMainMenu();
    Click(GameplayNames::kPauseButton);
    // Lets the pre-ad panel opened by the pause run out, so the home press is judged on its own.
    world.Advance(3);
    // Errors() is compared as a whole list below, so anything logged during the set-up has to go
    // first.
    world.Log().Clear();
    TraceRecorder trace;
    Click(GameplayNames::kPauseHomeButton);
    EXPECT_EQ(world.Log().Errors(),
              (std::vector<std::string>{
                  "Scene 'MainMenu' couldn't be loaded because it is not in the list of scenes.",
                  "Unable to start loading scene: MainMenu"}));
    // The guard against double loads is released by the refusal; if it stayed set, the restart at
    // the end would be ignored.
    EXPECT_FALSE(Hud()->SceneLoadInProgress());
    world.Step(3);
    EXPECT_TRUE(trace.Strings("scene", "name").empty());
    // The same controller object is still there, so the scene was not torn down and built again.
    EXPECT_EQ(Controller(), c);
    EXPECT_TRUE(c->IsGameplayPaused()) << "still paused, as it was";

    Click(GameplayNames::kPauseRestartButton);
    world.Step(3);
    EXPECT_EQ(trace.Strings("scene", "name"), std::vector<std::string>{"GamePlay"});
}

TEST(HUDManager, APauseWhileAFullScreenAdIsUpHoldsAndTheLockRefusesTheSecondAd) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world);
    Ads_Manager* ads = Ads_Manager::instance();
    ASSERT_NE(ads, nullptr);
    // The interstitial has to finish loading before it can be shown; the wait gives it up to
    // twenty seconds.
    ASSERT_TRUE(StepUntil(
        world, [&] { return ads->IsInterstitialAdReady(); }, 20));
    ads->ShowInterstitial();
    world.Step();
    ASSERT_TRUE(ads->IsFullscreenAdPresentationInProgress());
    // Kept to compare with later: a second ad on the screen would give a different id, even if the
    // first had closed by then.
    const uint64_t shown = engine::LocalAdScreen::Current().ShownId();

    Hud()->OnGamePause();
    world.Advance(2.5f);  // past the panel's half-way interstitial
    EXPECT_EQ(engine::LocalAdScreen::Current().ShownId(), shown) << "no second ad over the first";
    EXPECT_TRUE(c->IsGameplayPaused());
    EXPECT_TRUE(PanelUp(GameplayNames::kPausePanel));
}

TEST(HUDManager, AMidMatchRestartGivesAFreshUnpausedMatch) {
    GameHooks hooks;
    TestWorld world;
    StartMatch(world);
    world.Advance(2);
    // Counted two seconds into the hiding phase and compared at the same point of the next match.
    // Hiders left over from the first match would make the later count larger.
    const int hidersInPlay = HiderTarget::RemainingActiveCount();
    Click(GameplayNames::kPauseButton);
    Hud()->RestartGame();  // while the pre-ad panel fills
    world.Step(3);
    EXPECT_FALSE(PreAdPanelUp());
    auto* fresh = Controller();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsGameplayPaused());
    EXPECT_EQ(fresh->CurrentState(), State::Lobby);
    EXPECT_FALSE(PanelUp(GameplayNames::kPausePanel));
    // The countdown to the ad break starts from its full length again instead of carrying on from
    // the first match.
    EXPECT_EQ(Shown(Obj(GameplayNames::kAdBreakText)), "AD In: 120s");
    ASSERT_TRUE(StepUntil(
        world, [&] { return fresh->CurrentState() == State::HiderHiding; }, 60));
    world.Advance(2);
    EXPECT_EQ(HiderTarget::RemainingActiveCount(), hidersInPlay);
}

TEST(HUDManager, TheFinalScreensButtonsRestartAndGoHome) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    // The phases add up to 1 + 1 + 1 + 10 = 13 seconds plus fades, well inside the forty-second
    // wait for the final screen.
    auto* c = LoadGamePlay(world, QuickMatch);
    RegisterMainMenu();
    ASSERT_TRUE(StepUntil(
        world, [&] { return Obj(GameplayNames::kFinalScreen)->activeInHierarchy(); }, 40));
    ASSERT_EQ(c->CurrentState(), State::Complete);
    world.Advance(1);
    // The first finished match opens the rate-us prompt; it leaves both buttons reachable.
    EXPECT_TRUE(Obj("Rate Us Panel")->activeSelf());
    TraceRecorder trace;
    // Goes through the EventSystem, unlike Click, and so also shows that the open prompt does not
    // cover the button.
    EXPECT_TRUE(engine::EventSystem::ClickObject(GameplayNames::kRestartButton))
        << "the button takes the click";
    world.Step(3);
    EXPECT_EQ(trace.Strings("scene", "name"), std::vector<std::string>{"GamePlay"});
    EXPECT_FALSE(HUDManager::MainMenuReturnRequested());

    // The final screen is looked up by name on each poll, so this finds the one in the reloaded
    // scene and not the object that the restart destroyed.
    ASSERT_TRUE(StepUntil(
        world, [&] { return Obj(GameplayNames::kFinalScreen)->activeInHierarchy(); }, 40));
    world.Advance(1);
    EXPECT_TRUE(Obj("Rate Us Panel")->activeSelf()) << "a prompt left unrated comes back next match";
    EXPECT_TRUE(engine::EventSystem::ClickObject(GameplayNames::kHomeButton));
    world.Step(3);
    // The recorder has run since before the restart, so the list holds both loads in order and
    // would show any extra one.
    EXPECT_EQ(trace.Strings("scene", "name"), (std::vector<std::string>{"GamePlay", "MainMenu"}));
    EXPECT_TRUE(HUDManager::ConsumeMainMenuReturnRequest());
}
