/*
 * Drives the ad manager against the local ad services and checks its start-up, its lock on
 * fullscreen ads and its behaviour when the app or the manager goes away. A typical test advances
 * the world until both networks have started and their first ads are loaded, then shows an ad and
 * closes it through the local ad screen. Answers from the services and the manager's reloads can
 * arrive in later frames, so the world is stepped between an action and the check of its outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;
using engine::AdFormat;
using engine::LocalAdMediation;
using engine::LocalAdScreen;
using engine::LocalSecondAdNetwork;
using engine::LocalServiceScript;

TEST(Ads_Manager, ALaterManagerResetsTimeAndSleepThenDestroysItselfAndTheFirstKeepsItsState) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* first = StartedManager(world);
    ASSERT_TRUE(first->mediationReady() && first->secondNetworkReady());
    engine::Time::SetTimeScale(0.5f);
    engine::ApplicationServices::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    // The time scale and the sleep setting change while the second manager is being made, but its
    // destruction takes effect only in the next step. After that the reference compares equal to
    // null.
    engine::Ref<engine::GameObject> second = content::MakeAdsManager();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::ApplicationServices::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    world.Step();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(Ads_Manager::instance(), first);
    EXPECT_TRUE(first->mediationReady());
    EXPECT_EQ(engine::LocalAdMediation::Current().loadRequests(AdFormat::Interstitial), 1)
        << "nothing started twice";
}

TEST(Ads_Manager, ASmallMachineGetsTheLowestQuality) {
    // The limit is inclusive: 1024 still gets level 0, while 1025 gets 3. The size has to be set
    // before the scene is loaded, because the manager picks the quality as it starts.
    for (const auto& [memory, quality] : {std::pair{1024, 0}, std::pair{1025, 3}, std::pair{512, 0}}) {
        GameHooks hooks;
        TestWorld world;
        engine::ApplicationServices::SetSystemMemorySize(memory);
        LoadManager(world);
        EXPECT_EQ(engine::ApplicationServices::qualityLevel(), quality) << memory;
    }
}

TEST(Ads_Manager, TheSdksStartTwoSecondsApartAndOnlyWhileTheAppIsFocused) {
    GameHooks hooks;
    TestWorld world;
    LoadManager(world);
    world.Advance(1);
    // Focus goes before the first SDK has started and returns at four seconds; the start then
    // comes in the very next frame, with no fresh wait. The second network is due two seconds
    // after that, so it is still quiet at 1.9 s and has begun at 2.1 s.
    engine::Application::SetFocused(false);
    world.Advance(3);
    EXPECT_FALSE(world.Log().Contains("Initial Max AppLovin"));
    engine::Application::SetFocused(true);
    world.Step();
    EXPECT_TRUE(world.Log().Contains("Initial Max AppLovin")) << "in the first focused frame";
    world.Advance(1.9f);
    EXPECT_FALSE(world.Log().Contains("QV >> Admob:LoadAllAds"));
    world.Advance(0.2f);
    EXPECT_TRUE(world.Log().Contains("QV >> Admob:LoadAllAds"));
    EXPECT_EQ(LocalAdMediation::Current().sdkKey(), "local-mediation-sdk-key");
    EXPECT_EQ(LocalAdMediation::Current().ExtraParameter("pisw"), "true");
    EXPECT_TRUE(LocalSecondAdNetwork::Current().raisesEventsOnMainThread());
}

TEST(Ads_Manager, ConsentIsTheStoredSettingAndGivenWhenThereIsNone) {
    struct Case {
        const char* what;
        int stored;  // -1: no key
        bool consent;
    };
    for (const Case& c : {Case{"no setting", -1, true}, Case{"consent", 1, true}, Case{"none", 0, false}}) {
        GameHooks hooks;
        TestWorld world;
        if (c.stored >= 0) engine::Prefs::SetInt("Ads.UserConsent", c.stored);
        LoadManager(world);
        world.Advance(2.1f);
        EXPECT_EQ(LocalAdMediation::Current().consent(), c.consent) << c.what;
    }
}

TEST(Ads_Manager, EachReadyMobileAdsAdapterRunsTheLoadsButTheFirstLoadsComeOnce) {
    GameHooks hooks;
    TestWorld world;
    // Has to be scripted before the networks start. Two adapters are ready and match, so the load
    // step runs twice, yet each first load is requested only once. The third adapter just gets its
    // not-ready line.
    LocalServiceScript::Current().second.adapters = {
        {"A.MobileAds", {true, "Ready"}}, {"B.MobileAds", {true, "Ready"}}, {"C.Other", {false, "Timeout"}}};
    StartedManager(world);
    EXPECT_EQ(LinesStartingWith(world.Log(), "QV >> Adapter"),
              (std::vector<std::string>{
                  "QV >> Adapter: A.MobileAds is initialized.", "QV >> AdapterClassname = A.MobileAds",
                  "QV >> Adapter: B.MobileAds is initialized.", "QV >> AdapterClassname = B.MobileAds",
                  "QV >> Adapter: Timeout not ready.Name=C.Other"}));
    EXPECT_EQ(LinesStartingWith(world.Log(), "QV >> Matched MobileAds").size(), 2u);
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::AppOpen), 1);
}

// Two separate rules hold a show back: an ad being on screen, and the time since the last one
// ended. The first lifts within a step of closing, the second only later, so at 1.0 s the call
// logs its ShowCall line and is refused, and at 1.25 s it succeeds.
TEST(Ads_Manager, TheLockRefusesAShowOneSecondAfterAnAdEndedAndAllowsItAfterOneAndAQuarter) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->IsFullscreenAdPresentationInProgress());
    world.Step();
    LocalAdScreen::Current().CloseByPlayer();
    world.Step();
    EXPECT_FALSE(ads->IsFullscreenAdPresentationInProgress());
    world.Advance(1.0f);
    world.Log().Clear();
    EXPECT_FALSE(ads->TryShowSelectedAppOpen());
    EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{"QV >> Admob: AppOpen Ad:ShowCall"});
    world.Advance(0.25f);
    EXPECT_TRUE(ads->TryShowSelectedAppOpen());
    EXPECT_TRUE(LocalAdScreen::Current().IsUp());
}

// A row sets up an outcome, shows an ad and says whether the player has to close it. An ending
// that kept the lock would hold back later fullscreen ads, so a new way to show or fail needs a
// row here.
TEST(Ads_Manager, EveryWayAnAdEndsReleasesTheLock) {
    struct Case {
        const char* what;
        std::function<void(LocalServiceScript&)> script;
        std::function<void(Ads_Manager&)> show;
        bool close;  // the player closes it
    };
    const Case cases[] = {
        {"mediation interstitial closed", [](LocalServiceScript&) {},
         [](Ads_Manager& a) { a.ShowInterstitial(); }, true},
        {"mediation interstitial fails to display",
         [](LocalServiceScript& s) { s.mediation[AdFormat::Interstitial].failShows = 1; },
         [](Ads_Manager& a) { a.ShowInterstitial(); }, false},
        {"mediation interstitial show throws",
         [](LocalServiceScript& s) { s.mediation[AdFormat::Interstitial].throwShows = 1; },
         [](Ads_Manager& a) { a.ShowInterstitial(); }, false},
        {"second interstitial closed", [](LocalServiceScript&) {},
         [](Ads_Manager& a) { a.ShowAdmobInterstitial(); }, true},
        {"second interstitial fails to show",
         [](LocalServiceScript& s) { s.second[AdFormat::Interstitial].failShows = 1; },
         [](Ads_Manager& a) { a.ShowAdmobInterstitial(); }, false},
        {"second interstitial destroyed on screen", [](LocalServiceScript&) {},
         [](Ads_Manager& a) {
             a.ShowAdmobInterstitial();
             // Loading a new ad destroys the one on screen, and this has to count as its end.
             a.LoadInterAd("another-unit");
         },
         false},
        {"rewarded closed", [](LocalServiceScript&) {}, [](Ads_Manager& a) { a.ShowRewardedVideo([] {}); },
         true},
        {"rewarded fails to display",
         [](LocalServiceScript& s) { s.mediation[AdFormat::Rewarded].failShows = 1; },
         [](Ads_Manager& a) { a.ShowRewardedVideo([] {}); }, false},
        {"second app-open closed", [](LocalServiceScript&) {},
         [](Ads_Manager& a) { a.TryShowSelectedAppOpen(); }, true},
        {"second app-open fails to show",
         [](LocalServiceScript& s) { s.second[AdFormat::AppOpen].failShows = 1; },
         [](Ads_Manager& a) { a.TryShowSelectedAppOpen(); }, false},
    };
    for (const Case& c : cases) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = StartedManager(world);
        // Scripted only after the first ads have loaded, so that a failure strikes the show and
        // not the load.
        c.script(LocalServiceScript::Current());
        int closed = 0;
        ads->InterstitialClosed.Add([&] { ++closed; });
        c.show(*ads);
        // A show that throws or fails can be over before the call returns, in which case the lock
        // may already be free.
        const bool endedInTheCall = !world.Log().Exceptions().empty() || closed > 0;
        EXPECT_TRUE(ads->IsFullscreenAdPresentationInProgress() || endedInTheCall) << c.what;
        world.Step();
        if (c.close) LocalAdScreen::Current().CloseByPlayer();
        world.Step(2);
        EXPECT_FALSE(ads->IsFullscreenAdPresentationInProgress()) << c.what;
        EXPECT_FALSE(LocalAdScreen::Current().IsUp()) << c.what;
        if (std::string(c.what) == "second interstitial destroyed on screen") {
            EXPECT_EQ(closed, 1) << "as a close would";
        }
        world.Advance(1.3f);
        // An app-open case has just used the app-open ad, so a new one may not be loaded yet;
        // those rows are excused by name.
        EXPECT_TRUE(ads->TryShowSelectedAppOpen() ||
                    std::string(c.what).find("app-open") != std::string::npos)
            << c.what << ": the next ad may show once the spacing has passed";
    }
}

TEST(Ads_Manager, AReloadScheduledAsTheAppLeavesRunsOneFrameAfterItIsBack) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    ads->ShowInterstitial();
    world.Step();
    LocalAdScreen::Current().CloseByPlayer();
    world.Step();
    const int before = LocalAdMediation::Current().loadRequests(AdFormat::Interstitial);
    engine::Application::EnterBackground();
    // Time spent in the background does not run the reload. After the return the first frame still
    // asks for nothing, and the second one does.
    world.Advance(3);
    EXPECT_EQ(LocalAdMediation::Current().loadRequests(AdFormat::Interstitial), before);
    engine::Application::ReturnFromBackground();
    world.Step();
    EXPECT_EQ(LocalAdMediation::Current().loadRequests(AdFormat::Interstitial), before);
    world.Step();
    EXPECT_EQ(LocalAdMediation::Current().loadRequests(AdFormat::Interstitial), before + 1);
}

TEST(Ads_Manager, AnswersThatArriveAfterTheManagerIsGoneDoNothing) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    // Two answers are left open, a reward and a load, before the manager is destroyed. The eight
    // seconds below leave time for both, and a reward handed out would fail the test through this
    // function.
    ads->ShowRewardedVideo([] { FAIL() << "no reward for a manager that is gone"; });
    ads->LoadInterAd("late-unit");
    engine::Destroy(ads->gameObject());
    world.Step();
    ASSERT_EQ(Ads_Manager::instance(), nullptr);
    world.Log().Clear();
    world.Advance(8);
    EXPECT_FALSE(world.Log().Contains("QV >> Admob:Interstitial Ad loaded."));
    EXPECT_FALSE(world.Log().Contains("Rewarded ad received reward"));
}

TEST(Ads_Manager, FourSecondsInItReportsTheAppOpenCountOnceAnalyticsIsOn) {
    GameHooks hooks;
    TestWorld world;
    engine::SceneManager::RegisterScene("Splash", content::BuildSplashScene);
    engine::ApplicationServices::SetInternetReachable(false);
    world.LoadScene("Boot", content::BuildBootScene);
    // Bounds the report from both sides: nothing at 3.9 s, and exactly one event at 4.1 s.
    // Comparing the whole list of names also rules out a second copy.
    world.Advance(3.9f);
    EXPECT_TRUE(engine::LocalAnalytics::Current().events().empty());
    world.Advance(0.2f);
    EXPECT_EQ(engine::LocalAnalytics::Current().EventNames(),
              std::vector<std::string>{"first_app_open_called_times_2_dw"});
}
