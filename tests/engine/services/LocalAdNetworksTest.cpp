/*
 * Drives two local ad networks and the full-screen ad they share through loads, shows, closes and
 * scripted failures, all on the test world's clock. Answers come later through events or
 * callbacks, so a test subscribes, makes the call, moves the world with Step or Advance, and
 * compares the recorded lines. LocalServiceScript decides how loads and shows turn out and has to
 * be set before the call it should affect. A full-screen ad goes through a fixed order:
 * initialize, load, show, close. The last test feeds the script itself a mix of good and bad JSON
 * entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::AdFormat;
using engine::LocalAdMediation;
using engine::LocalAdScreen;
using engine::LocalSecondAdNetwork;
using engine::LocalServiceScript;

namespace {

// Records what the mediation SDK says about one format, in order.
struct MediationLog {
    // Short labels in order of arrival. Comparing the whole list also catches an extra or
    // misplaced event.
    std::vector<std::string> lines;
    // Listens to one format only, and only from now on: a log built after a load does not contain
    // that load's line. The handlers capture this object's address, so it must not be copied or
    // moved while events can still fire.
    explicit MediationLog(AdFormat format) {
        engine::MediationEvents& e = LocalAdMediation::Current().Events(format);
        e.loaded.Add(
            [this](const std::string& u, const engine::MediationAdInfo&) { lines.push_back("loaded " + u); });
        e.loadFailed.Add([this](const std::string& u, const engine::MediationErrorInfo& err) {
            // An empty unit leaves two spaces in the line, as in "load failed  InvalidAdUnitId".
            lines.push_back("load failed " + u + " " + err.code);
        });
        e.displayed.Add(
            [this](const std::string&, const engine::MediationAdInfo&) { lines.push_back("displayed"); });
        e.displayFailed.Add(
            [this](const std::string&, const engine::MediationErrorInfo& err,
                   const engine::MediationAdInfo&) { lines.push_back("display failed " + err.code); });
        e.hidden.Add(
            [this](const std::string&, const engine::MediationAdInfo&) { lines.push_back("hidden"); });
        e.clicked.Add(
            [this](const std::string&, const engine::MediationAdInfo&) { lines.push_back("clicked"); });
        e.revenuePaid.Add([this](const std::string&, const engine::MediationAdInfo& info) {
            // std::to_string prints six decimals, so 0.001 becomes "0.001000" and its first five
            // characters are "0.001". Amounts that differ only after the third decimal give the
            // same line.
            lines.push_back("paid " + std::to_string(info.revenue).substr(0, 5));
        });
        e.receivedReward.Add([this](const std::string&, const engine::MediationReward&,
                                    const engine::MediationAdInfo&) { lines.push_back("reward"); });
    }
};

// Takes mediation to its initialized state. The 0.6 s is past the start delay, which the first
// test places between 0.45 and 0.55 s. A failed ASSERT in a helper returns from the helper only,
// not from the test that called it.
void StartMediation(TestWorld& world) {
    LocalAdMediation::Current().InitializeSdk();
    world.Advance(0.6f);
    ASSERT_TRUE(LocalAdMediation::Current().IsInitialized());
}

// Loads one ad and waits past the load delay, which lies between 0.95 and 1.05 s unless scripted
// otherwise. StartMediation has to come first.
void LoadReady(TestWorld& world, AdFormat format, const std::string& unit) {
    LocalAdMediation::Current().LoadAd(format, unit);
    world.Advance(1.1f);
    ASSERT_TRUE(LocalAdMediation::Current().IsAdReady(format, unit));
}

}  // namespace

TEST(LocalAdMediation, StartsAndLoadsOnlyAfterTheirDelaysNeverInsideTheCall) {
    TestWorld world;
    auto& sdk = LocalAdMediation::Current();
    int started = 0;
    sdk.sdkInitialized.Add([&] { ++started; });
    sdk.InitializeSdk();
    EXPECT_EQ(started, 0);
    // The two advances bracket the start: nothing yet at 0.45 s, done by 0.55 s.
    world.Advance(0.45f);
    EXPECT_EQ(started, 0);
    world.Advance(0.1f);
    EXPECT_EQ(started, 1);
    // Calling it again after the start must not fire the event a second time, even with a full
    // second to do so.
    sdk.InitializeSdk();
    world.Advance(1);
    EXPECT_EQ(started, 1) << "one start";

    MediationLog log(AdFormat::Interstitial);
    sdk.LoadAd(AdFormat::Interstitial, "inter");
    EXPECT_TRUE(log.lines.empty());
    // The same bracket for a load: silent at 0.95 s, loaded by 1.05 s.
    world.Advance(0.95f);
    EXPECT_TRUE(log.lines.empty());
    world.Advance(0.1f);
    EXPECT_EQ(log.lines, std::vector<std::string>{"loaded inter"});
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Interstitial, "inter"));
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Rewarded, "inter")) << "formats are apart";
}

TEST(LocalAdMediation, LoadsFailForEachScriptedReason) {
    struct Case {
        const char* what;
        std::string unit;
        // The network counts at both ends of a load, when it is asked for and when it is answered.
        // Being offline at either moment is enough for NoNetwork.
        bool offlineAtRequest, offlineAtAnswer;
        // How many of the coming loads fail. With fill off a load gets NoFill even when this count
        // is 0.
        int failLoads;
        bool fill;
        const char* expected;
    };
    for (const Case& c : {Case{"filled", "u", false, false, 0, true, "loaded u"},
                          Case{"offline when asked", "u", true, false, 0, true, "load failed u NoNetwork"},
                          Case{"offline when answered", "u", false, true, 0, true, "load failed u NoNetwork"},
                          Case{"no unit", "", false, false, 0, true, "load failed  InvalidAdUnitId"},
                          Case{"next load fails", "u", false, false, 1, true, "load failed u NoFill"},
                          Case{"never fills", "u", false, false, 0, false, "load failed u NoFill"}}) {
        TestWorld world;
        StartMediation(world);
        // The script is kept per format, so it must be set on the same format that the load below
        // uses.
        LocalServiceScript::Current().mediation[AdFormat::Rewarded].failLoads = c.failLoads;
        LocalServiceScript::Current().mediation[AdFormat::Rewarded].fill = c.fill;
        MediationLog log(AdFormat::Rewarded);
        engine::ApplicationServices::SetInternetReachable(!c.offlineAtRequest);
        LocalAdMediation::Current().LoadAd(AdFormat::Rewarded, c.unit);
        // Set again after the call but before the delay runs out, which lets one case be offline
        // only at the request and another only at the answer.
        engine::ApplicationServices::SetInternetReachable(!c.offlineAtAnswer);
        world.Advance(1.1f);
        EXPECT_EQ(log.lines, std::vector<std::string>{c.expected}) << c.what;
    }
}

TEST(LocalAdMediation, AFullScreenAdIsARealScreenThatBlocksTheUiAndPausesTheListenerUntilClosed) {
    TestWorld world;
    TraceRecorder trace;
    StartMediation(world);
    LoadReady(world, AdFormat::Interstitial, "inter");
    // Built after the load, so the list starts with the show.
    MediationLog log(AdFormat::Interstitial);
    LocalAdMediation::Current().ShowAd(AdFormat::Interstitial, "inter", "menu");
    EXPECT_TRUE(log.lines.empty()) << "nothing inside the call";
    world.Step();
    // One step delivers both lines, the display first and its payment second.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"displayed", "paid 0.001"}));
    auto* screen = engine::GameObject::Find(LocalAdScreen::kScreenName);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(engine::GameObject::Find("Ad EventSystem"), nullptr) << "brought where the scene has none";
    EXPECT_TRUE(engine::AudioListener::IsPaused());
    EXPECT_FALSE(LocalAdMediation::Current().IsAdReady(AdFormat::Interstitial, "inter"))
        << "an ad shows once";

    EXPECT_TRUE(engine::EventSystem::ClickObject(LocalAdScreen::kAdAreaName));
    world.Step();
    EXPECT_EQ(log.lines.back(), "clicked");

    // Another show while it is up, and the same ad again, are answered as display failures.
    LoadReady(world, AdFormat::Rewarded, "rew");
    // Both shows are refused: the rewarded one because a screen is already up, the interstitial
    // because its ad has been used. This log listens to interstitials only, so just one failure
    // appears in it.
    LocalAdMediation::Current().ShowAd(AdFormat::Rewarded, "rew");
    LocalAdMediation::Current().ShowAd(AdFormat::Interstitial, "inter");
    world.Step();
    EXPECT_TRUE(engine::EventSystem::ClickObject(LocalAdScreen::kCloseButtonName));
    world.Step();
    // The refusals do not disturb the ad on screen: it stays up until its close button is clicked,
    // and "hidden" comes last.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"displayed", "paid 0.001", "clicked",
                                                   "display failed AdNotReady", "hidden"}));
    EXPECT_EQ(engine::GameObject::Find(LocalAdScreen::kScreenName), nullptr);
    EXPECT_FALSE(engine::AudioListener::IsPaused());
    EXPECT_TRUE(LocalAdMediation::Current().IsAdReady(AdFormat::Rewarded, "rew"))
        << "a refused show keeps its ad";
    // The trace has been recording since before the load, so unlike the log it starts with the
    // request. Filtering by unit drops the rewarded ad's entries. The second "show" is the refused
    // one, followed by its "display_failed" while the first ad is still open.
    std::vector<std::string> whats;
    for (const auto& e : trace.Events("ad"))
        if (e.value("unit", "") == "inter") whats.push_back(e["what"]);
    EXPECT_EQ(whats, (std::vector<std::string>{"request", "loaded", "show", "displayed", "paid", "clicked",
                                               "show", "display_failed", "closed"}));
}

TEST(LocalAdMediation, ARewardedAdGrantsAfterFiveSecondsOnScreenAndNothingWhenClosedEarlier) {
    struct Case {
        const char* what;
        float closeAt;  // real seconds after the show, 0 for never
        // Puts the grant after the close. The case closes at 2 s, short of the five seconds, and
        // still gets its reward.
        bool rewardAfterClose;
        std::vector<std::string> expected;
    };
    // The close times lie a second either side of the five-second grant: at 4 s the close wins and
    // there is no reward, at 6 s the reward has already come before "hidden".
    for (const Case& c :
         {Case{"watched", 0, false, {"displayed", "paid 0.001", "reward"}},
          Case{"closed at 4 s", 4, false, {"displayed", "paid 0.001", "hidden"}},
          Case{"closed at 6 s", 6, false, {"displayed", "paid 0.001", "reward", "hidden"}},
          Case{"reward after the close", 2, true, {"displayed", "paid 0.001", "hidden", "reward"}}}) {
        TestWorld world;
        StartMediation(world);
        LoadReady(world, AdFormat::Rewarded, "rew");
        LocalServiceScript::Current().fullscreen.rewardAfterClose = c.rewardAfterClose;
        MediationLog log(AdFormat::Rewarded);
        LocalAdMediation::Current().ShowAd(AdFormat::Rewarded, "rew");
        if (c.closeAt > 0) {
            world.Advance(c.closeAt);
            LocalAdScreen::Current().CloseByPlayer();
        }
        // Long enough for a late reward to turn up. In the 4 s case the clock reaches 12 s, so a
        // missing "reward" line means none was granted, not that the test stopped too soon.
        world.Advance(8);
        EXPECT_EQ(log.lines, c.expected) << c.what;
    }
}

TEST(LocalAdMediation, ScriptedShowFailuresThrowOrFailToDisplayAndUnattendedRunsClose) {
    TestWorld world;
    StartMediation(world);
    auto& script = LocalServiceScript::Current();
    LoadReady(world, AdFormat::AppOpen, "open");
    // The count is used up by one show. That call throws and leaves the ad ready, so the same ad
    // can be shown again below without another load.
    script.mediation[AdFormat::AppOpen].throwShows = 1;
    EXPECT_THROW(LocalAdMediation::Current().ShowAd(AdFormat::AppOpen, "open"), std::runtime_error);
    EXPECT_TRUE(LocalAdMediation::Current().IsAdReady(AdFormat::AppOpen, "open"));
    // This kind of failure is reported by an event on the next step instead of an exception, and
    // no screen is up afterwards.
    script.mediation[AdFormat::AppOpen].failShows = 1;
    MediationLog log(AdFormat::AppOpen);
    LocalAdMediation::Current().ShowAd(AdFormat::AppOpen, "open");
    world.Step();
    EXPECT_EQ(log.lines, std::vector<std::string>{"display failed DisplayFailed"});
    EXPECT_FALSE(LocalAdScreen::Current().IsUp());

    script.fullscreen.autoClose = true;
    // The log is still listening and also gets this load's line, which is why only its last line
    // is compared at the end.
    LoadReady(world, AdFormat::AppOpen, "open");
    LocalAdMediation::Current().ShowAd(AdFormat::AppOpen, "open");
    // The ad closes by itself at about 6 s: still up at 5.9 s, gone at 6.1 s. Six is also the
    // default closeSeconds that the script test below expects.
    world.Advance(5.9f);
    EXPECT_TRUE(LocalAdScreen::Current().IsUp());
    world.Advance(0.2f);
    EXPECT_FALSE(LocalAdScreen::Current().IsUp());
    EXPECT_EQ(log.lines.back(), "hidden");
}

TEST(LocalAdMediation, AdViewsLoadWhenCreatedAndAgainEveryThirtySecondsShownOrNot) {
    TestWorld world;
    StartMediation(world);
    auto& sdk = LocalAdMediation::Current();
    MediationLog log(AdFormat::Banner);
    // Failing the first load leaves the view with nothing to show, so what appears later must come
    // from the timed reload.
    LocalServiceScript::Current().mediation[AdFormat::Banner].failLoads = 1;
    sdk.CreateAdView(AdFormat::Banner, "right", engine::AdViewPosition::TopRight);
    world.Advance(1.1f);
    EXPECT_EQ(log.lines, std::vector<std::string>{"load failed right NoFill"});
    // The wish to be shown is remembered. Once the reload fills, the view counts as shown without
    // a second call.
    sdk.ShowAdView(AdFormat::Banner, "right");
    EXPECT_FALSE(sdk.IsAdViewShown(AdFormat::Banner, "right")) << "nothing to show yet";
    // This brings the clock to 32.1 s after creation, past the thirty-second wait and the load
    // delay of about one second.
    world.Advance(31);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"load failed right NoFill", "loaded right", "paid 0.001"}));
    EXPECT_TRUE(sdk.IsAdViewShown(AdFormat::Banner, "right"));
    auto* rect = engine::GameObject::Find("Banner Ad mediation");
    ASSERT_NE(rect, nullptr);
    // Hiding switches the object off but keeps the view alive, so its reloads go on. A hidden
    // reload adds "loaded right" without a "paid" line.
    sdk.HideAdView(AdFormat::Banner, "right");
    EXPECT_FALSE(rect->activeSelf());
    world.Advance(31);
    EXPECT_EQ(log.lines.back(), "loaded right") << "a hidden view reloads, with no impression";
    sdk.DestroyAdView(AdFormat::Banner, "right");
    world.Advance(31);
    // The four lines are the failed load, the loaded and paid pair, and the reload while hidden.
    EXPECT_EQ(log.lines.size(), 4u) << "a destroyed view asks no more";
}

TEST(LocalSecondAdNetwork, StartsWithItsAdaptersAndAStartCanBeLeftUnanswered) {
    {
        TestWorld world;
        std::vector<std::string> ready;
        LocalSecondAdNetwork::Current().Initialize([&](const engine::InitializationStatus& status) {
            for (const auto& [name, a] : status.adapterStatusMap)
                ready.push_back(
                    name + (a.initializationState == engine::AdapterStatus::State::Ready ? " ready" : ""));
        });
        EXPECT_TRUE(ready.empty());
        world.Advance(0.6f);
        // Without any script there is a single adapter, and the status map holds its name and
        // state.
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_NE(ready[0].find("MobileAds"), std::string::npos);
        EXPECT_NE(ready[0].find(" ready"), std::string::npos);
    }
    TestWorld world;
    // With this off the callback has still not come after 10 s, though 0.6 s was enough above.
    // Game code that waits for the start needs a way on without it.
    LocalServiceScript::Current().second.answerStart = false;
    bool answered = false;
    LocalSecondAdNetwork::Current().Initialize([&](const engine::InitializationStatus&) { answered = true; });
    world.Advance(10);
    EXPECT_FALSE(answered);
}

TEST(LocalSecondAdNetwork, AFullScreenAdOpensPaysInMicrosClosesAndADestroyedOneLeavesTheScreen) {
    TestWorld world;
    TraceRecorder trace;
    auto& network = LocalSecondAdNetwork::Current();
    // An empty callback is accepted; the start goes ahead and loads work after it.
    network.Initialize({});
    world.Advance(0.6f);
    std::shared_ptr<engine::SecondNetworkAd> ad;
    network.LoadInterstitial(
        "inter", {}, [&](std::shared_ptr<engine::SecondNetworkAd> a, std::optional<engine::AdError> e) {
            EXPECT_FALSE(e.has_value());
            // Ownership moves out of the callback, so the test itself keeps the ad alive for the
            // calls to Show below.
            ad = std::move(a);
        });
    world.Advance(1.1f);
    ASSERT_TRUE(ad && ad->CanShowAd());
    std::vector<std::string> lines;
    ad->onAdFullScreenContentOpened.Add([&] { lines.push_back("opened"); });
    ad->onAdImpressionRecorded.Add([&] { lines.push_back("impression"); });
    // The value is a whole number of millionths: 1000 here is the same amount as the 0.001 that
    // mediation reports.
    ad->onAdPaid.Add([&](const engine::AdValue& v) { lines.push_back("paid " + std::to_string(v.value)); });
    ad->onAdFullScreenContentClosed.Add([&] { lines.push_back("closed"); });
    ad->onAdFullScreenContentFailed.Add([&](const engine::AdError&) { lines.push_back("failed"); });
    ad->Show();
    EXPECT_TRUE(lines.empty());
    world.Step();
    LocalAdScreen::Current().CloseByPlayer();
    world.Step();
    EXPECT_EQ(lines, (std::vector<std::string>{"opened", "impression", "paid 1000", "closed"}));
    EXPECT_FALSE(ad->CanShowAd());
    // The ad has been used up, but showing it again is not silently dropped: the failure event
    // comes on the next step.
    ad->Show();
    world.Step();
    EXPECT_EQ(lines.back(), "failed") << "every show is answered";

    std::shared_ptr<engine::SecondNetworkAd> second;
    network.LoadAppOpen("open", {},
                        [&](std::shared_ptr<engine::SecondNetworkAd> a, std::optional<engine::AdError>) {
                            second = std::move(a);
                        });
    world.Advance(1.1f);
    ASSERT_TRUE(second);
    bool closed = false;
    second->onAdFullScreenContentClosed.Add([&] { closed = true; });
    second->Show();
    world.Step();
    ASSERT_TRUE(LocalAdScreen::Current().IsUp());
    // Destroying an ad that is showing takes its screen down without the closed event. Code that
    // resumes the game on that event has to resume it itself after Destroy.
    second->Destroy();
    world.Step();
    EXPECT_FALSE(LocalAdScreen::Current().IsUp());
    EXPECT_FALSE(closed) << "a destroyed ad says nothing more";
    const auto paid = trace.Events("ad");
    // Stays false if the second network traced no payment. Otherwise it tells whether the last
    // such entry kept its revenue as an integer, which a conversion to a fraction would have lost.
    bool micros = false;
    for (const auto& e : paid)
        if (e["what"] == "paid" && e["net"] == "second") micros = e["revenue"].is_number_integer();
    EXPECT_TRUE(micros);
}

TEST(LocalServiceScript, ServicesJsonScriptsTheServicesAndBadEntriesKeepTheirDefaults) {
    TestWorld world;
    LocalServiceScript& script = LocalServiceScript::Current();
    // Good and bad entries sit side by side, also within one section, so the checks show that a
    // bad value does not stop its neighbours: fetchSeconds becomes 2 although fetchOutcome is
    // rejected.
    script.Apply(nlohmann::json::parse(R"({
        "analytics": {"dependency": "UnavailableMissing", "fetchSeconds": 2, "fetchOutcome": "sometimes"},
        "mediation": {"initSeconds": 1.5, "revenue": 0.004, "interstitial": {"loadSeconds": 3, "fill": false, "failLoads": 2},
                      "rewarded": {"failShows": -1}, "popup": {}},
        "second": {"adapters": {"Other.Adapter": false}},
        "fullscreen": {"rewardSeconds": 1, "closeSeconds": "soon"},
        "colour": "blue"})"),
                 "services.json");
    EXPECT_EQ(script.analytics.dependency, "UnavailableMissing");
    EXPECT_EQ(script.analytics.fetchSeconds, 2);
    EXPECT_EQ(script.analytics.fetchOutcome, "success");
    EXPECT_EQ(script.mediation.initSeconds, 1.5);
    EXPECT_EQ(script.mediation.revenue, 0.004);
    EXPECT_EQ(script.mediation[AdFormat::Interstitial].loadSeconds, 3);
    EXPECT_FALSE(script.mediation[AdFormat::Interstitial].fill);
    EXPECT_EQ(script.mediation[AdFormat::Interstitial].failLoads, 2);
    EXPECT_EQ(script.mediation[AdFormat::Rewarded].failShows, 0);
    // Naming adapters replaces the default list instead of adding to it: the size is still 1, and
    // the one entry is the adapter given here.
    EXPECT_EQ(script.second.adapters.size(), 1u);
    EXPECT_FALSE(script.second.adapters.at("Other.Adapter").first);
    EXPECT_EQ(script.fullscreen.rewardSeconds, 1);
    EXPECT_EQ(script.fullscreen.closeSeconds, 6);
    // The warnings follow the sorted key order that nlohmann::json uses for objects, not the order
    // in the text: analytics, colour, fullscreen, mediation, and inside mediation popup before
    // rewarded. Each one starts with the file name passed to Apply and gives the dotted path of
    // the setting.
    EXPECT_EQ(
        world.Log().Warnings(),
        (std::vector<std::string>{
            "services.json: \"analytics.fetchOutcome\" wants success, error, cancelled, failure or pending, "
            "not "
            "\"sometimes\"; keeping \"success\".",
            "services.json: unknown setting \"colour\" ignored.",
            "services.json: \"fullscreen.closeSeconds\" wants seconds (a number, 0 or more), not \"soon\"; "
            "keeping 6.0.",
            "services.json: unknown setting \"mediation.popup\" ignored.",
            "services.json: \"mediation.rewarded.failShows\" wants a whole number, 0 or more, not -1; "
            "keeping "
            "0.",
        }));
}
