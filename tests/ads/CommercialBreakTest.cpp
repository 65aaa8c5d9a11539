// The in-match ad break: what it counts, when it comes, its label, and how it meets the menu
// pause, the end of the match and other full-screen ads.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/CommercialBreak.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/flow/GameplayNames.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace match_test;

namespace {

// Looks the break up anew on each call, so tests that build a world per case do not hold on to one
// from the last.
CommercialBreak* Break() {
    return engine::FindObjectOfType<CommercialBreak>(true);
}

std::string Label() {
    return Shown(Obj(GameplayNames::kAdBreakText));
}

// A match with a long hiding time and clock, so that a break of a test's interval comes within.
GameplaySequenceController* StartMatch(TestWorld& world, float hide = 200, float clock = 300) {
    // QuickMatch runs first so that the two times set after it stand whatever it chose. With the
    // defaults the hiding time alone, 200 seconds, outlasts the longest interval waited for, 120.
    auto* c = LoadGamePlay(world, [hide, clock](GameplaySequenceController& g) {
        QuickMatch(g);
        g.hiderHideDuration = hide;
        g.matchDuration = clock;
    });
    return c;
}

// Steps until the break is up; the unscaled seconds that took, or -1.
float SecondsUntilBreak(TestWorld& world, float limit) {
    // Unscaled time is measured so that tests with a changed time scale see real seconds. A break
    // that is already up gives 0, so callers asserting more than 0 reject that as well as the -1.
    const float start = engine::Time::unscaledTime();
    if (!StepUntil(
            world, [] { return Break()->BreakVisible(); }, limit))
        return -1;
    return engine::Time::unscaledTime() - start;
}

}  // namespace

TEST(CommercialBreak, TheIntervalIsReadOnceAndCountsOnlyUnpausedTimeOutsideTheLobby) {
    struct Case {
        int64_t interval;
        const char* firstLabel;
    };
    for (const Case k : {Case{120, "AD In: 120s"}, Case{60, "AD In: 60s"}}) {
        GameHooks hooks;
        TestWorld world;
        engine::ApplicationServices::SetInternetReachable(false);  // no interstitials to hold the match
        // The interval has to be set before the match loads, because the break takes it then; the
        // change to 5 after loading must have no effect.
        KVX_AdIDs::idleAdTime = k.interval;
        auto* c = StartMatch(world);
        KVX_AdIDs::idleAdTime = 5;  // a fetch that lands now does not change the running break
        EXPECT_EQ(Label(), k.firstLabel);
        EXPECT_EQ(Break()->BreakInterval(), static_cast<float>(k.interval));
        ASSERT_TRUE(StepUntil(
            world, [&] { return c->CurrentState() != State::Lobby; }, 10));
        EXPECT_EQ(Break()->ElapsedGameplayTime(), 0.0f) << "the lobby is not counted";
        // The wait is measured from the end of the lobby. The limit leaves five seconds beyond the
        // interval, so a late break fails on the tolerance and only a missing one gives -1.
        const float took = SecondsUntilBreak(world, k.interval + 5.0f);
        EXPECT_NEAR(took, static_cast<float>(k.interval), 0.05f);
        EXPECT_TRUE(c->IsGameplayPaused());
        EXPECT_TRUE(Obj(GameplayNames::kAdBreakPanel)->activeInHierarchy());
    }
}

// No interval is set, so the default of 120 applies: 50 seconds are counted, 30 are paused and 70
// remain, which puts the break 150 seconds after the lobby.
TEST(CommercialBreak, APauseOfThirtySecondsAtFiftyPushesTheBreakBackByThirty) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    auto* c = StartMatch(world);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() != State::Lobby; }, 10));
    world.Advance(50);
    c->SetMenuPaused(true);
    world.Advance(30);
    EXPECT_NEAR(Break()->ElapsedGameplayTime(), 50, 0.05f);
    c->SetMenuPaused(false);
    EXPECT_NEAR(SecondsUntilBreak(world, 80), 70, 0.05f);
}

TEST(CommercialBreak, TheCountFollowsScaledTime) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    KVX_AdIDs::idleAdTime = 20;
    auto* c = StartMatch(world);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() != State::Lobby; }, 10));
    engine::Time::SetTimeScale(2.0f);
    // At double speed 20 scaled seconds pass in 10 real ones.
    EXPECT_NEAR(SecondsUntilBreak(world, 30), 10, 0.05f);
}

TEST(CommercialBreak, TheButtonClosesTheBreakOnceAndShowsAnInterstitialBehindThePanel) {
    GameHooks hooks;
    TestWorld world;
    KVX_AdIDs::idleAdTime = 10;
    auto* c = StartMatch(world);
    ASSERT_GT(SecondsUntilBreak(world, 20), 0);
    auto* button = Comp<engine::Button>(GameplayNames::kAdBreakButton);
    button->onClick.Invoke();
    EXPECT_FALSE(Break()->BreakVisible());
    EXPECT_FALSE(c->IsGameplayPaused()) << "the match runs again while the panel fills";
    // Closing starts a full new interval: the count returns to zero and the label to the whole 10
    // seconds.
    EXPECT_EQ(Break()->ElapsedGameplayTime(), 0.0f);
    EXPECT_EQ(Label(), "AD In: 10s");
    EXPECT_EQ(AdsHelper::instance()->runningPanels(), 1);
    // The button can still be invoked after the break has closed, so the handler itself has to
    // ignore the press or a second panel would run.
    button->onClick.Invoke();
    EXPECT_EQ(AdsHelper::instance()->runningPanels(), 1) << "a second press does nothing";
    world.Advance(1.1f);
    EXPECT_TRUE(Ads_Manager::instance()->IsFullscreenAdPresentationInProgress())
        << "the interstitial half-way through the panel";
}

TEST(CommercialBreak, TheEndOfTheMatchHidesTheBreakAndKeepsTheCount) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    KVX_AdIDs::idleAdTime = 4;
    // With 1 second of hiding and a clock of 6, a break at 4 counted seconds falls after the
    // hiding time and before the clock runs out.
    auto* c = StartMatch(world, 1, 6);
    ASSERT_GT(SecondsUntilBreak(world, 10), 0);
    // Kept for comparison, since ending the match leaves the count where it was, unlike the
    // button, which resets it.
    const float counted = Break()->ElapsedGameplayTime();
    // The clock stands still under the break; the caught player ends the match from outside it.
    ASSERT_TRUE(Comp<HiderTarget>("Player Hider")->Catch());
    c->FinishCaughtPlayerMatch();
    world.Step();
    EXPECT_FALSE(Break()->BreakVisible());
    EXPECT_FALSE(Obj(GameplayNames::kAdBreakPanel)->activeSelf());
    EXPECT_FALSE(c->IsGameplayPaused());
    EXPECT_EQ(Break()->ElapsedGameplayTime(), counted);
    const std::string label = Label();
    // Thirty seconds is many times the interval of 4, so a count that was still running would have
    // brought another break.
    world.Advance(30);
    EXPECT_FALSE(Break()->BreakVisible()) << "no break after the end";
    EXPECT_EQ(Label(), label);
}

TEST(CommercialBreak, TheLabelChangesAtMostOnceARealSecondAndOnlyWhenItsNumberDoes) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    auto* c = StartMatch(world);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() != State::Lobby; }, 10));
    // Recording starts once the lobby is over, when the count runs. Ten seconds give about ten
    // label changes, and one either way allows for where the second boundaries fall.
    TraceRecorder trace;
    world.Advance(10);
    int writes = 0;
    for (const auto& e : trace.Events("text"))
        writes += e["obj"] == GameplayNames::kAdBreakText;
    EXPECT_GE(writes, 9);
    EXPECT_LE(writes, 11);
    // The earlier writes are dropped so that any label event found below was made during the
    // pause.
    trace.Clear();
    c->SetMenuPaused(true);
    world.Advance(5);
    for (const auto& e : trace.Events("text"))
        EXPECT_NE(e["obj"], GameplayNames::kAdBreakText) << "the count stands still, and so does its label";
}

TEST(CommercialBreak, ALongIntervalShowsItsWholeSeconds) {
    struct Case {
        int64_t interval;
        std::string label;
    };
    // The first interval is above 2,147,483,647, the largest signed 32-bit value, so a label
    // formed through such an integer would come out wrong. Zero and negative intervals both read
    // as 0 seconds. Only the first label is checked, as no time is advanced.
    for (const Case& k :
         {Case{3'000'000'000LL, "AD In: 3000000000s"}, Case{0, "AD In: 0s"}, Case{-5, "AD In: 0s"}}) {
        GameHooks hooks;
        TestWorld world;
        KVX_AdIDs::idleAdTime = k.interval;
        StartMatch(world);
        EXPECT_EQ(Label(), k.label);
    }
}

TEST(CommercialBreak, AnotherFullScreenAdHoldsTheMatchWhileItIsUp) {
    GameHooks hooks;
    TestWorld world;
    auto* c = StartMatch(world);
    ASSERT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() != State::Lobby; }, 10));
    Ads_Manager* ads = Ads_Manager::instance();
    ASSERT_TRUE(StepUntil(
        world, [&] { return ads->IsInterstitialAdReady(); }, 20));
    ads->ShowInterstitial();
    world.Step(2);
    ASSERT_TRUE(ads->IsFullscreenAdPresentationInProgress());
    // The match is paused by the break object although no break of its own is due; the hold is a
    // separate state from a visible break.
    EXPECT_TRUE(c->IsGameplayPaused());
    EXPECT_TRUE(Break()->HoldingForFullscreenAd());
    const float counted = Break()->ElapsedGameplayTime();
    world.Advance(2);
    EXPECT_EQ(Break()->ElapsedGameplayTime(), counted) << "the count stands still meanwhile";

    // The menu pause on top of it is the player's: withdrawing the hold leaves it.
    c->SetMenuPaused(true);
    engine::LocalAdScreen::Current().CloseByPlayer();
    // The ad's hold goes but the menu pause remains, so the match stays paused until the player's
    // own pause is lifted below.
    world.Step(3);
    EXPECT_FALSE(ads->IsFullscreenAdPresentationInProgress());
    EXPECT_FALSE(Break()->HoldingForFullscreenAd());
    EXPECT_TRUE(c->IsGameplayPaused());
    c->SetMenuPaused(false);
    EXPECT_FALSE(c->IsGameplayPaused());

    // The hold goes at once when the match ends, the ad still up.
    world.Advance(2.0f);
    // The first interstitial has been used up, so the second part waits until another is ready.
    ASSERT_TRUE(StepUntil(
        world, [&] { return ads->IsInterstitialAdReady(); }, 20));
    ads->ShowInterstitial();
    world.Step(2);
    ASSERT_TRUE(Break()->HoldingForFullscreenAd());
    ASSERT_TRUE(Comp<HiderTarget>("Player Hider")->Catch());
    c->FinishCaughtPlayerMatch();
    world.Step();
    EXPECT_TRUE(ads->IsFullscreenAdPresentationInProgress());
    // The ad is still on screen here, so the hold must have been dropped by the end of the match
    // and not by the ad closing.
    EXPECT_FALSE(Break()->HoldingForFullscreenAd());
    EXPECT_FALSE(c->IsGameplayPaused());
}

TEST(CommercialBreak, WithoutItsPanelLabelOrButtonABreakStillPausesTheMatch) {
    GameHooks hooks;
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    KVX_AdIDs::idleAdTime = 3;
    // The references are cleared while the scene is being built, before the break can use them,
    // which is why this test does not go through StartMatch.
    auto* c = LoadGamePlay(world, [](GameplaySequenceController& g) {
        QuickMatch(g);
        g.hiderHideDuration = 100;
        auto* b = engine::FindObjectOfType<CommercialBreak>(true);
        b->adText = nullptr;
        b->iLikeAdsPanel = nullptr;
        b->iLikeAdsButton = nullptr;
    });
    ASSERT_GT(SecondsUntilBreak(world, 10), 0);
    EXPECT_TRUE(c->IsGameplayPaused());
    EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{});
    // Without a button the break is closed by its method, which must also cope with the missing
    // panel and label.
    Break()->CloseCommercialBreak();
    EXPECT_FALSE(c->IsGameplayPaused());
}
