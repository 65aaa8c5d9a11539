// Paid impressions: the remote multiplier, the analytics event and the attribution record of both
// networks, the duplicate-revenue switch, and impressions that cannot be reported.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;

namespace {

// The handler (so that display events are sent) and the ad manager, as the boot scene has them.
Ads_Manager* LoadHandlerAndManager(TestWorld& world) {
    engine::SceneManager::RegisterScene("Splash", content::BuildSplashScene);
    world.LoadScene("Ads Fixture", [](engine::Scene&) {
        content::MakeFirebaseHandler();
        content::MakeAdsManager();
    });
    world.Advance(1.0f);  // analytics collection is on
    return Ads_Manager::instance();
}

// The unit inside the info is fixed at "unit-7", while the handlers also take a unit as their own
// argument. Passing a different argument lets a test tell which of the two ids ends up in a
// report.
engine::MediationAdInfo Impression(const char* format, double revenue) {
    engine::MediationAdInfo info;
    info.adUnitIdentifier = "unit-7";
    info.adFormat = format;
    info.networkName = "Some Network";
    info.revenue = revenue;
    return info;
}

// Searches from the newest event back, because a display event may follow the impression it
// belongs to. The parameters are returned as a copy, and the result is a null value when no
// impression has been recorded.
nlohmann::json LastImpression() {
    for (auto it = engine::LocalAnalytics::Current().events().rbegin();
         it != engine::LocalAnalytics::Current().events().rend(); ++it)
        if (it->name == "ad_impression") return it->params;
    return nullptr;
}

// Counts over the whole run, so a test in which earlier impressions are possible compares with a
// count taken beforehand.
int Impressions() {
    int n = 0;
    for (const auto& e : engine::LocalAnalytics::Current().events())
        n += e.name == "ad_impression";
    return n;
}

}  // namespace

// The setting is text, and a value that does not parse as a whole to a finite number falls back to
// 1, leaving the revenue as it came. Zero and negative numbers do parse, so they are kept and not
// replaced.
TEST(AdRevenue, TheMultiplierIsAPlainThirtyTwoBitNumberElseOne) {
    struct Case {
        const char* text;
        double multiplier;
    };
    // Surrounding white space, a leading plus and an exponent are accepted, while a comma, a
    // hexadecimal prefix, a double sign or trailing letters reject the whole text. The value
    // passes through a float: "1.1" becomes the nearest float, 1.100000023841858 once widened, and
    // "1e39" is beyond the largest float, about 3.4e38, so it counts as invalid.
    const Case cases[] = {{" 1.5 ", 1.5}, {"+2", 2},        {"1.1", 1.100000023841858},
                          {"1,5", 1},     {"1,000", 1},     {"abc", 1},
                          {"", 1},        {"0", 0},         {"-1", -1},
                          {"nan", 1},     {"Infinity", 1},  {"1e39", 1},
                          {"0x10", 1},    {"2.5e-1", 0.25}, {"+-1", 1},
                          {"\t3\n", 3},   {"1.5abc", 1},    {"-inf", 1}};
    for (const Case& c : cases) {
        KVX_AdIDs::revenue_multiplier = c.text;
        EXPECT_DOUBLE_EQ(Ads_Manager::RevenueMultiplier(), c.multiplier) << "'" << c.text << "'";
    }
    // This test builds no world that would start a fresh run, so it puts the shared ids back
    // itself; otherwise the last case, "-inf", would stay set for whatever runs next in the
    // process.
    KVX_AdIDs::ResetToBuiltIns();
}

TEST(AdRevenue, AMediationImpressionGoesToAnalyticsThenTheDisplayEventThenAttribution) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = LoadHandlerAndManager(world);
    // Set after the manager is up, so the test also depends on the multiplier being read when an
    // impression is reported and not once at start.
    KVX_AdIDs::revenue_multiplier = "1.5";
    TraceRecorder trace;
    ads->OnAdRevenuePaidEvent("callback-unit", Impression("INTER", 0.002));

    const nlohmann::json params = LastImpression();
    EXPECT_EQ(params["ad_platform"], "AppLovin");
    EXPECT_EQ(params["ad_source"], "Some Network");
    EXPECT_EQ(params["ad_unit_name"], "unit-7");
    EXPECT_EQ(params["ad_format"], "INTER");
    EXPECT_DOUBLE_EQ(params["value"].get<double>(), 0.003);
    EXPECT_EQ(params["currency"], "USD");
    const auto& record = engine::LocalAttribution::Current().records().back();
    EXPECT_EQ(record.monetizationNetwork, "Some Network");
    EXPECT_EQ(record.mediationNetwork, engine::AttributionMediationNetwork::MediationSdk);
    EXPECT_DOUBLE_EQ(record.revenue, 0.003);
    EXPECT_EQ(record.currency, "USD");
    EXPECT_EQ(record.additionalParameters,
              (std::map<std::string, std::string>{{"ad_unit", "unit-7"}, {"ad_type", "INTER"}}));

    // Each service keeps only its own list, so the order between the two can be seen only in the
    // trace. Both kinds of entry go into one list, with the attribution entries labelled by ad
    // type.
    std::vector<std::string> order;
    for (const auto& e : trace.Events()) {
        if (e["ev"] == "analytics") order.push_back(e["name"]);
        if (e["ev"] == "attribution") order.push_back("attribution " + e["ad_type"].get<std::string>());
    }
    // The display event carries the unit passed to the handler, "callback-unit", whereas the
    // impression and the attribution record carry "unit-7" from the info.
    EXPECT_EQ(order, (std::vector<std::string>{"ad_impression", "Max:callback-unit", "attribution INTER"}));
    const auto attribution = trace.Events("attribution").back();
    EXPECT_EQ(attribution["network"], "Some Network");
    EXPECT_EQ(attribution["mediation"], "mediation_sdk");
    EXPECT_DOUBLE_EQ(attribution["revenue"].get<double>(), 0.003) << "not rounded";
    EXPECT_EQ(attribution["ad_unit"], "unit-7");
}

TEST(AdRevenue, EachMediationFormatReportsOnceAndOnlyTheRectangleAndAppOpenLogTheirLine) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = LoadHandlerAndManager(world);
    using Handler = void (Ads_Manager::*)(const std::string&, const engine::MediationAdInfo&);
    struct Case {
        Handler handler;
        const char* format;
        bool errorLine;
    };
    const Case cases[] = {{&Ads_Manager::OnAdRevenuePaidEventBanner, "BANNER", false},
                          {&Ads_Manager::OnAdRevenuePaidEventBannerMRec, "MREC", true},
                          {&Ads_Manager::OnAdRevenuePaidEvent, "INTER", false},
                          {&Ads_Manager::OnAdRevenuePaidEventAppOpen, "APPOPEN", true},
                          {&Ads_Manager::OnAdRevenuePaidEventRewarded, "REWARDED", false}};
    for (const Case& c : cases) {
        // The five formats share one world. The error list is compared as a whole, so lines of the
        // previous format have to go, and the counts below are taken anew for the same reason.
        world.Log().Clear();
        const int before = Impressions();
        const size_t records = engine::LocalAttribution::Current().records().size();
        (ads->*c.handler)("unit-7", Impression(c.format, 0.0125));
        EXPECT_EQ(Impressions(), before + 1) << c.format;
        EXPECT_EQ(engine::LocalAttribution::Current().records().size(), records + 1) << c.format;
        const std::vector<std::string> expected =
            c.errorLine ? std::vector<std::string>{std::string("Format:") + c.format +
                                                   " Netwok:Some Network rev:0.0125 ID:unit-7"}
                        : std::vector<std::string>{};
        EXPECT_EQ(world.Log().Errors(), expected) << c.format;
    }
}

// The paid value arrives in millionths of a currency unit, so 2500 has to be recorded as 0.0025.
// Attribution gets a record with the switch on or off; analytics gets an impression only with it
// on.
TEST(AdRevenue, TheSecondNetworkReportsInItsOwnCurrencyAndToAnalyticsOnlyOnTheSwitch) {
    struct Case {
        const char* currency;
        bool duplicate;
        const char* recordCurrency;
    };
    for (const Case& c : {Case{"EUR", false, "EUR"}, Case{"EUR", true, "EUR"}, Case{"", true, "USD"},
                          Case{"USD", true, "USD"}}) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = LoadHandlerAndManager(world);
        KVX_AdIDs::Ifsend_admob_duplicate_revenue = c.duplicate;
        const int before = Impressions();
        engine::AdValue value;
        value.value = 2500;
        value.currencyCode = c.currency;
        ads->OnAdmobAdRevenuePaidEvent(value, engine::AdapterResponseInfo{"Source X", "X.Adapter"},
                                       "second-unit", "Interstitial");
        const auto& record = engine::LocalAttribution::Current().records().back();
        EXPECT_EQ(record.monetizationNetwork, "Source X");
        EXPECT_EQ(record.mediationNetwork, engine::AttributionMediationNetwork::SecondNetwork);
        EXPECT_DOUBLE_EQ(record.revenue, 0.0025);
        EXPECT_EQ(record.currency, c.recordCurrency) << c.currency;
        EXPECT_EQ(record.additionalParameters, (std::map<std::string, std::string>{
                                                   {"ad_unit", "second-unit"}, {"ad_type", "Interstitial"}}));
        EXPECT_EQ(Impressions(), before + (c.duplicate ? 1 : 0));
        if (!c.duplicate) continue;
        const nlohmann::json params = LastImpression();
        EXPECT_EQ(params["ad_platform"], "AdMob");
        EXPECT_EQ(params["ad_source"], "Source X");
        EXPECT_EQ(params["ad_unit_name"], "second-unit");
        EXPECT_EQ(params["ad_format"], "Interstitial");
        EXPECT_DOUBLE_EQ(params["value"].get<double>(), 0.0025);
        // Analytics is given the currency code just as the network sent it; a fallback, where the
        // recordCurrency column shows one, applies to the attribution record alone.
        EXPECT_EQ(params["currency"], c.currency);
    }
}

TEST(AdRevenue, ImpressionsThatCannotBeReportedReachNeitherService) {
    GameHooks hooks;
    TestWorld world;
    // The handler is loaded too, because without it no display event could be sent and the last
    // check would pass for the wrong reason.
    Ads_Manager* ads = LoadHandlerAndManager(world);
    // Switched on because otherwise a second-network event would not reach analytics anyway, and
    // the unchanged count would prove nothing.
    KVX_AdIDs::Ifsend_admob_duplicate_revenue = true;
    const int before = Impressions();
    const size_t records = engine::LocalAttribution::Current().records().size();
    const engine::AdValue value{engine::AdValue::Precision::Precise, 1000, "USD"};
    const engine::AdapterResponseInfo adapter{"Source X", "X.Adapter"};

    // Missing parts of a second-network event.
    world.Log().Clear();
    // Each call lacks one of the three things a report needs: the value, the adapter's response or
    // the ad unit. All three end in the same message, which is why it is counted.
    ads->OnAdmobAdRevenuePaidEvent(std::nullopt, adapter, "unit", "Banner");
    ads->OnAdmobAdRevenuePaidEvent(value, std::nullopt, "unit", "Banner");
    ads->OnAdmobAdRevenuePaidEvent(value, adapter, "", "Banner");
    int missing = 0;
    for (const auto& e : world.Log().Entries())
        missing += e.message == "AdValue or AdapterResponseInfo is null";
    EXPECT_EQ(missing, 3);

    // Revenues that are not finite, from the network or through a huge multiplier.
    world.Log().Clear();
    ads->OnAdRevenuePaidEvent("unit", Impression("INTER", std::numeric_limits<double>::quiet_NaN()));
    ads->OnAdRevenuePaidEventBanner("unit", Impression("BANNER", std::numeric_limits<double>::infinity()));
    // As a float 3e38 is still finite, so the multiplier itself is accepted. The product is not:
    // 1e300 times 3e38 exceeds the largest double, about 1.8e308, and becomes infinity, so
    // finiteness has to be checked after multiplying.
    KVX_AdIDs::revenue_multiplier = "3e38";
    ads->OnAdRevenuePaidEventRewarded("unit", Impression("REWARDED", 1e300));
    EXPECT_EQ(world.Log().Warnings().size(), 3u);
    EXPECT_EQ(Impressions(), before);
    EXPECT_EQ(engine::LocalAttribution::Current().records().size(), records);
    for (const auto& e : engine::LocalAnalytics::Current().events())
        EXPECT_NE(e.name, "Max:unit") << "no display event for an impression that was not reported";
}

TEST(AdRevenue, AnalyticsRecordsImpressionsWithoutTheBootScene) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = LoadManager(world);
    ASSERT_EQ(KVX_FirebaseHandler::Instance(), nullptr);
    ads->OnAdRevenuePaidEventBanner("unit", Impression("BANNER", 0.001));
    EXPECT_EQ(Impressions(), 1);
}

// Checks the multiplier from the setting's text through to both services. Text that does not parse
// leaves 0.002 as it is, and a product of zero or below is still reported: "-1" gives -0.002.
TEST(AdRevenue, AMediationImpressionGoesToAnalyticsAndAttributionTimesTheRemoteMultiplier) {
    struct Case {
        const char* multiplier;
        double value;
    };
    for (const Case& c : {Case{"1.5", 0.003}, Case{" 2 ", 0.004}, Case{"1,5", 0.002}, Case{"lots", 0.002},
                          Case{"0", 0.0}, Case{"-1", -0.002}}) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = LoadManager(world);
        KVX_AdIDs::revenue_multiplier = c.multiplier;
        engine::MediationAdInfo info{"unit-1", "INTER", "Net", "", 0.002};
        ads->OnAdRevenuePaidEvent("unit-1", info);
        const auto& events = engine::LocalAnalytics::Current().events();
        ASSERT_EQ(events.size(), 1u) << "no handler, so no design event";
        EXPECT_EQ(events[0].name, "ad_impression");
        EXPECT_NEAR(events[0].params["value"].get<double>(), c.value, 1e-9) << c.multiplier;
        EXPECT_EQ(events[0].params["ad_platform"], "AppLovin");
        const auto& records = engine::LocalAttribution::Current().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NEAR(records[0].revenue, c.value, 1e-9) << c.multiplier;
        EXPECT_EQ(records[0].additionalParameters.at("ad_type"), "INTER");
    }
}

// One complete event and three incomplete ones go through the same manager, so exactly one
// attribution record may result, and at most one analytics event.
TEST(AdRevenue, ASecondNetworkImpressionReachesAnalyticsOnlyOnTheSwitchAndAttributionInItsCurrency) {
    for (bool duplicate : {false, true}) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = LoadManager(world);
        KVX_AdIDs::Ifsend_admob_duplicate_revenue = duplicate;
        engine::AdValue value;
        value.value = 2500;
        value.currencyCode = "EUR";
        ads->OnAdmobAdRevenuePaidEvent(value, engine::AdapterResponseInfo{"Source", "X"}, "unit", "Banner");
        ads->OnAdmobAdRevenuePaidEvent(std::nullopt, engine::AdapterResponseInfo{"Source", "X"}, "unit",
                                       "Banner");
        ads->OnAdmobAdRevenuePaidEvent(value, std::nullopt, "unit", "Banner");
        ads->OnAdmobAdRevenuePaidEvent(value, engine::AdapterResponseInfo{"Source", "X"}, "", "Banner");
        EXPECT_EQ(LinesStartingWith(world.Log(), "AdValue or AdapterResponseInfo is null").size(), 3u);
        const auto& records = engine::LocalAttribution::Current().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NEAR(records[0].revenue, 0.0025, 1e-12);
        EXPECT_EQ(records[0].currency, "EUR") << "the paid value's own currency, as analytics has it";
        const auto& events = engine::LocalAnalytics::Current().events();
        ASSERT_EQ(events.size(), duplicate ? 1u : 0u);
        if (duplicate) {
            EXPECT_EQ(events[0].params["currency"], "EUR") << "the network's own currency";
        }
    }
}
