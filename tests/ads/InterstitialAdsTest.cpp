/*
 * Drives the interstitial side of the ads manager against two scripted local networks, one called
 * mediation and one called second. A scripted setup is built first, then the manager is started,
 * and a show call is judged by its log lines, the traced ad events and the request counts. The
 * three tests cover the choice of network and its fallback, the growing wait after failed
 * mediation loads, and the pause between closing a second-network ad and asking for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using engine::LocalSecondAdNetwork;
using engine::LocalServiceScript;

namespace {

// The network whose interstitial went on screen, "" for none.
std::string Displayed(const TraceRecorder& trace) {
    // The first matching event decides, so a later interstitial within the same trace would go
    // unseen. Events without a format count as "" and are passed over.
    for (const auto& e : trace.Events("ad"))
        if (e["what"] == "displayed" && e.value("format", "") == "interstitial") return e["net"];
    return "";
}

}  // namespace

TEST(Interstitials, EachShowFallsBackToTheOtherNetworkAsTheSwitchesAndReadinessAllow) {
    enum Call { Mediation, Second };
    struct Case {
        const char* what;
        Call call;
        bool mediationFills, secondFills, hack, offline, secondStarts;
        const char* shown;
        std::vector<std::string> lines;  // what the call logs
    };
    // The two entry points fall back differently. From the mediation call, Hack closes the way to
    // the second network but still lets a ready mediation ad through; from the second call, Hack
    // stops everything, without a log line. Offline, the mediation call does nothing, while the
    // second call still shows the ad it already holds and marks its log line with ":Offline".
    const Case cases[] = {
        {"both ready",
         Mediation,
         true,
         true,
         false,
         false,
         true,
         "mediation",
         {"Inters AppLovin Show Call", "Inters AppLovin Will Display"}},
        {"only the second ready",
         Mediation,
         false,
         true,
         false,
         false,
         true,
         "second",
         {"Inters AppLovin Show Call", "QV >> Admob:iad:ShowCall", "QV >> Admob:iad:WillDisplay",
          "Inters AppLovin Not Loaded", "Load Inters AppLovin"}},
        {"none ready",
         Mediation,
         false,
         false,
         false,
         false,
         true,
         "",
         {"Inters AppLovin Show Call", "QV >> Admob: inter ad :LoadRequest", "Inters AppLovin Not Loaded",
          "Load Inters AppLovin"}},
        {"Hack, only the second ready",
         Mediation,
         false,
         true,
         true,
         false,
         true,
         "",
         {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"}},
        {"Hack, the mediation ad ready",
         Mediation,
         true,
         true,
         true,
         false,
         true,
         "mediation",
         {"Inters AppLovin Show Call", "Inters AppLovin Will Display"}},
        {"offline", Mediation, true, true, false, true, true, "", {}},
        {"second network not started",
         Mediation,
         false,
         true,
         false,
         false,
         false,
         "",
         {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"}},
        {"second first, both ready",
         Second,
         true,
         true,
         false,
         false,
         true,
         "second",
         {"QV >> Admob:iad:ShowCall", "QV >> Admob:iad:WillDisplay"}},
        {"second first, only mediation ready",
         Second,
         true,
         false,
         false,
         false,
         true,
         "mediation",
         {"QV >> Admob:iad:ShowCall", "Inters AppLovin Show Call", "Inters AppLovin Will Display",
          "QV >> Admob:Interstitial Ad No Inventory."}},
        {"second first, Hack", Second, true, true, true, false, true, "", {}},
        {"second first, offline",
         Second,
         true,
         true,
         false,
         true,
         true,
         "second",
         {"QV >> Admob:iad:ShowCall:Offline", "QV >> Admob:iad:WillDisplay"}},
        {"second first, not started", Second, true, true, false, false, false, "", {}},
    };
    // Hooks, world and manager are rebuilt for each row, so an ad loaded or a switch set by one
    // row cannot decide the next.
    for (const Case& c : cases) {
        GameHooks hooks;
        TestWorld world;
        LocalServiceScript& script = LocalServiceScript::Current();
        // Fill and start answers go into the script before the manager exists, because its
        // start-up is what begins the networks and asks for the first ads.
        script.mediation[AdFormat::Interstitial].fill = c.mediationFills;
        script.second[AdFormat::Interstitial].fill = c.secondFills;
        script.second.answerStart = c.secondStarts;
        if (c.hack) engine::Prefs::SetInt("Hack", 1);
        Ads_Manager* ads = StartedManager(world);
        TraceRecorder trace;
        // The connection is cut after start-up, not before, so the offline rows run with ads
        // already loaded. That is why "second first, offline" can still expect an ad on screen.
        engine::ApplicationServices::SetInternetReachable(!c.offline);
        // Drops the start-up lines, leaving those of the show call to compare.
        world.Log().Clear();
        if (c.call == Mediation) {
            ads->ShowInterstitial();
        } else {
            ads->ShowAdmobInterstitial();
        }
        std::vector<std::string> lines;
        // Messages that begin with "Interstitial" are left out of the comparison; rfind with
        // position 0 matches at the very start of the text and nowhere else.
        for (const auto& e : world.Log().Entries())
            if (e.message.rfind("Interstitial", 0) != 0) lines.push_back(e.message);
        EXPECT_EQ(lines, c.lines) << c.what;
        // The lines are compared before this step, so they must come from the call itself. The
        // display event is looked up after the step, once the networks have had a frame to act.
        world.Step();
        EXPECT_EQ(Displayed(trace), c.shown) << c.what;
    }
}

TEST(Interstitials, MediationLoadFailuresBackOffUpTo64SecondsAndASuccessStartsOver) {
    GameHooks hooks;
    TestWorld world(1.0f / 20.0f);
    TraceRecorder trace;
    LocalServiceScript::Current().mediation[AdFormat::Interstitial].fill = false;
    Ads_Manager* ads = LoadManager(world);
    // Counts mediation requests alone; the second network asks for interstitials too and would
    // blur the gaps.
    auto requests = [&] {
        std::vector<double> at;
        for (const auto& e : trace.Events("ad"))
            if (e["what"] == "request" && e.value("format", "") == "interstitial" && e["net"] == "mediation")
                at.push_back(e["t"]);
        return at;
    };
    // The first 3 s cover start-up and the first request. Each following term is a wait plus the 1
    // s a load takes to fail: 2+1, 4+1, 8+1, 16+1, 32+1, 64+1 and 64+1. The last second lets the
    // eighth load fail, which is why eight retries are counted although there are only seven gaps.
    world.Advance(3 + 3 + 5 + 9 + 17 + 33 + 65 + 65 + 1);
    const auto at = requests();
    ASSERT_EQ(at.size(), 8u);
    std::vector<int> gaps;
    // Rounding absorbs the 1/20 s frames: requests 3.05 s apart give 2.05 and so a gap of 2.
    for (size_t i = 1; i < at.size(); ++i)
        gaps.push_back(static_cast<int>(std::lround(at[i] - at[i - 1] - 1.0)));  // less the load's second
    EXPECT_EQ(gaps, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(ads->interstitialRetries(), 8);

    LocalServiceScript::Current().mediation[AdFormat::Interstitial].fill = true;
    // The wait in progress is still 64 s; with 1 s for the load, 66 s leave a second to spare.
    world.Advance(66);
    ASSERT_TRUE(LocalAdMediation::Current().IsAdReady(AdFormat::Interstitial, ads->LovinInterstitial));
    EXPECT_EQ(ads->interstitialRetries(), 0);
    // One scripted failure is enough: the reload after this ad closes fails, and the count must
    // then begin at 1 instead of going on from 8.
    LocalServiceScript::Current().mediation[AdFormat::Interstitial].failLoads = 1;
    ads->ShowInterstitial();
    world.Step();
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Advance(2.5f);
    EXPECT_EQ(ads->interstitialRetries(), 1);
    const size_t before = requests().size();
    // At 4.2 s after the close there is no new request, at 4.4 s there is. Taking off 1 s for the
    // failed load and 2 s for the retry leaves 1.2 to 1.4 s between the close and the reload.
    world.Advance(1.7f);
    EXPECT_EQ(requests().size(), before);
    world.Advance(0.2f);
    EXPECT_EQ(requests().size(), before + 1) << "2 s again";
}

TEST(Interstitials, AfterASecondNetworkAdClosesTheNextIsAskedForAfterTheSettleTime) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    int displayed = 0, closed = 0;
    ads->InterstitialDisplayed.Add([&] { ++displayed; });
    ads->InterstitialClosed.Add([&] { ++closed; });
    ads->ShowAdmobInterstitial();
    world.Step();
    // An ad is spent as soon as it is shown, so the status drops while the ad is still on screen.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(displayed, 1);
    // Taken after the close has been handled, so the next request is the only one that can raise
    // it.
    const int before = LocalSecondAdNetwork::Current().loadRequests(AdFormat::Interstitial);
    // Brackets the settle time: nothing has been asked for 1.2 s on, and exactly one request has
    // gone out after another 0.1 s.
    world.Advance(1.2f);
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::Interstitial), before);
    world.Advance(0.1f);
    EXPECT_EQ(LocalSecondAdNetwork::Current().loadRequests(AdFormat::Interstitial), before + 1);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    // The scripted load takes about a second, after which the manager must report an ad as
    // available again.
    world.Advance(1.1f);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(ads->IsInterstitialAdAvailable());
    EXPECT_TRUE(world.Log().Contains("QV >> Admob:Interstitial Ad Destroyed.")) << "the shown one goes";
}
