#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"

using namespace ads_test;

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

TEST(AdRevenue, ASecondNetworkImpressionReachesAnalyticsOnlyOnTheSwitchAndAlwaysInDollarsForAttribution) {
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
        EXPECT_EQ(records[0].currency, "USD");
        const auto& events = engine::LocalAnalytics::Current().events();
        ASSERT_EQ(events.size(), duplicate ? 1u : 0u);
        if (duplicate) {
            EXPECT_EQ(events[0].params["currency"], "EUR") << "the network's own currency";
        }
    }
}
