#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;
using engine::AdFormat;
using engine::LocalAdMediation;
using engine::LocalSecondAdNetwork;
using engine::LocalServiceScript;
using Provider = Ads_Manager::AppOpenProvider;

// With both networks switched on, AdMob wins and one warning is logged. With the main switch off,
// or with neither network on, the provider is None and there is no warning.
TEST(AppOpenAds, TheFirstQueryFixesTheProviderForTheRun) {
    struct Case {
        bool on, admob, max;
        Provider provider;
        bool warned;
    };
    for (const Case& c :
         {Case{true, true, false, Provider::AdMob, false}, Case{true, false, true, Provider::Max, false},
          Case{true, true, true, Provider::AdMob, true}, Case{true, false, false, Provider::None, false},
          Case{false, true, true, Provider::None, false}}) {
        GameHooks hooks;
        TestWorld world;
        KVX_AdIDs::ifUseAppOpen = c.on;
        KVX_AdIDs::UseadmobAppOpen = c.admob;
        KVX_AdIDs::UseMaxAppOpen = c.max;
        Ads_Manager* ads = LoadManager(world);
        ads->IsSelectedAppOpenAdAvailable();
        ads->IsSelectedAppOpenAdAvailable();
        // Once chosen, later values switch app-open ads off at most; they never move them.
        if (c.provider != Provider::None) {
            KVX_AdIDs::UseadmobAppOpen = !c.admob;
            KVX_AdIDs::UseMaxAppOpen = !c.max;
            // The flip turns the chosen provider's own switch off, so nothing can be shown. In the
            // first case AdMob goes off and Max comes on, yet the provider stays AdMob and Max
            // does not take over.
            EXPECT_FALSE(ads->TryShowSelectedAppOpen());
            ads->IsSelectedAppOpenAdAvailable();
        }
        EXPECT_EQ(ads->resolvedProvider(), c.provider);
        // At least two queries have run by now, so a count of one also shows that the warning is
        // not repeated at each query.
        EXPECT_EQ(world.Log().Warnings().size(), c.warned ? 1u : 0u);
    }
}

TEST(AppOpenAds, WithBothSwitchesOnTheSecondNetworkServesAndTheMediationUnitIsNeverLoaded) {
    GameHooks hooks;
    TestWorld world;
    KVX_AdIDs::UseMaxAppOpen = true;
    Ads_Manager* ads = StartedManager(world);
    EXPECT_EQ(ads->resolvedProvider(), Provider::AdMob);
    EXPECT_TRUE(ads->IsSelectedAppOpenAdAvailable());
    EXPECT_EQ(LocalAdMediation::Current().loadRequests(AdFormat::AppOpen), 0);
    EXPECT_TRUE(ads->TryShowSelectedAppOpen());
    EXPECT_FALSE(Ads_Manager::firstOpen);
    EXPECT_TRUE(world.Log().Contains("FirstOpen AppOpen Ad"));
}

TEST(AppOpenAds, ASecondNetworkAdExpiresFourHoursAfterItsLoadOnTheInstantClock) {
    GameHooks hooks;
    TestWorld world;
    // The load happens just before the clocks go back an hour: the expiry still counts 4 real hours.
    engine::WallClock::UseTestClock(engine::WallClock::Ticks(2026, 10, 25, 0, 0),
                                    engine::TimeZone::European(3600));
    Ads_Manager* ads = StartedManager(world);
    ASSERT_TRUE(ads->IsAppOpenAdAvailable());
    // The clock moves in two steps, first to one second short of four hours, where the ad is still
    // good, then by that last second, where it has expired.
    engine::WallClock::AdvanceTestClock(4 * engine::WallClock::TicksPerHour -
                                        engine::WallClock::TicksPerSecond);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    engine::WallClock::AdvanceTestClock(engine::WallClock::TicksPerSecond);
    world.Log().Clear();
    const int before = LocalSecondAdNetwork::Current().loadRequests(AdFormat::AppOpen);
    // An expired ad counts as none: the show call fails and at once requests a replacement, which
    // the three log lines and the extra load request confirm.
    EXPECT_FALSE(ads->TryShowSelectedAppOpen());
    EXPECT_EQ(world.Log().Infos(), (std::vector<std::string>{"QV >> Admob: AppOpen Ad:ShowCall",
                                                             "QV >> Admob: AppOpen Ad: No Ad Loaded",
                                                             "QV >> Admob: AppOpen Ad : LoadRequest"}));
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::AppOpen), before + 1);
    // The test clock is set through static calls and would outlast this test, so the system clock
    // is put back for those that follow.
    engine::WallClock::UseSystemClock();
}

TEST(AppOpenAds, ALoadInProgressHoldsBackOthersAndAnAdThatArrivesUnwantedIsDestroyed) {
    GameHooks hooks;
    TestWorld world;
    TraceRecorder trace;
    // The start-up load is made to fail so that the manager begins without an ad; filling is
    // turned back on before the load under test.
    LocalServiceScript::Current().second[AdFormat::AppOpen].fill = false;
    Ads_Manager* ads = StartedManager(world);
    LocalServiceScript::Current().second[AdFormat::AppOpen].fill = true;
    const int before = LocalSecondAdNetwork::Current().loadRequests(AdFormat::AppOpen);
    // Two direct calls and one through the configuration reach the network as a single request,
    // because the first is still in progress.
    ads->LoadAdmobAppOpenAd();
    ads->LoadAdmobAppOpenAd();
    ads->ApplyAppOpenConfiguration();
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::AppOpen), before + 1);
    EXPECT_TRUE(ads->appOpenLoading());
    KVX_AdIDs::ifUseAppOpen = false;  // switched off remotely while it loads
    world.Advance(1.1f);
    EXPECT_FALSE(ads->appOpenLoading());
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
    EXPECT_EQ(trace.Strings("ad", "what").back(), "destroyed");
}

TEST(AppOpenAds, MediationNotificationsForAnotherUnitAreIgnoredButClicks) {
    GameHooks hooks;
    TestWorld world;
    KVX_AdIDs::UseadmobAppOpen = false;
    KVX_AdIDs::UseMaxAppOpen = true;
    Ads_Manager* ads = LoadManager(world);
    world.Advance(2.55f);
    ASSERT_TRUE(ads->appOpenLoading()) << "loaded when the mediation SDK is ready";
    engine::MediationEvents& e = LocalAdMediation::Current().Events(AdFormat::AppOpen);
    e.loadFailed.Invoke("someone-else", {"NoFill", "no"});
    e.loaded.Invoke("someone-else", {});
    // The click is logged although the unit is a stranger's, while the failure and the load before
    // it leave the manager's own load in progress.
    e.clicked.Invoke("someone-else", {});
    EXPECT_TRUE(ads->appOpenLoading());
    EXPECT_TRUE(world.Log().Contains("AppOpen AD is Clicked"));
    world.Advance(1);
    EXPECT_FALSE(ads->appOpenLoading());
    EXPECT_TRUE(ads->IsSelectedAppOpenAdAvailable());
    int ended = 0;
    ads->AppOpenPresentationEnded.Add([&] { ++ended; });
    EXPECT_TRUE(ads->TryShowSelectedAppOpen());
    world.Step();
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Step();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(ads->IsFullscreenAdPresentationInProgress());
}
