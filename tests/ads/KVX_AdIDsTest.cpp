/*
 * Compares the whole set of ad settings with a literal table, changes two of them, and checks that
 * a fresh world brings the table back.
 */
#include <gtest/gtest.h>

#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"

using namespace ads_test;

TEST(KVX_AdIDs, EveryFieldStartsAtItsBuiltInValueInEachRun) {
    // The comparison takes in names, values and JSON types: "1" as text is not the number 1. A
    // setting added, removed or given a new default must be changed here too, while the order of
    // the entries does not matter.
    const auto builtIns = nlohmann::json::parse(R"({
        "IfUseSmallBanner": true, "IfUseMRec": true, "IfUseInetstitial": true, "ifUseAppOpen": true,
        "UseCrossPermotion": true, "IfUseInterbeforegameplay": true, "IfUseInterinsidegameplay": true,
        "IfUseMRecbeforegameplay": true, "IfUseMRecinsidegameplay": true, "IfMRecUseNewRequest": true,
        "CanUseCPonfailedtoloadInter": true, "CanUseCPonfailedtoloadMRec": true,
        "CanUseCPonfailedtoloadBanner": true, "ifUseStaticInterstitial": true, "UseCPIcon": true,
        "IfUseApplovinMax": true, "IfUseAdmobAds": true, "IntersitialCount": 5,
        "isFirstIntersitialMax": true, "isSecondIntersitialMax": true, "isThirdIntersitialMax": true,
        "isFourthIntersitialMax": true, "isFifthIntersitialMax": true, "isSixthIntersitialMax": true,
        "isSeventhIntersitialMax": true, "showAppOpenBeforeInter": false, "UseadmobAppOpen": true,
        "UseMaxAppOpen": false, "UseAppOpenOnSplash": true, "UseAdmobBanner": true, "UseAdmobInter": true,
        "AppOpenAfterRewardedOccurance": 1, "IfNeedAppOpen": true, "revenue_multiplier": "1",
        "IfneedBanner": true, "idleAdTime": 120, "notificationScheduleHours": "2,4,8,24",
        "notificationTestMinutes": "0", "Ifsend_admob_duplicate_revenue": false,
        "Ifsend_max_duplicate_revenue": false, "App_open_percent": 40, "App_open_percent_For_Inter": 10,
        "App_open_count": 2, "App_open_count_For_InterCross": 1, "restartCount": 1, "isPreBuild": true})");
    {
        // The inner block ends this world before the next is built, as two runs of the game would
        // follow each other.
        GameHooks hooks;
        TestWorld world;
        EXPECT_EQ(KVX_AdIDs::Values(), builtIns);
        EXPECT_EQ(builtIns.size(), 46u);
        // The fields are static and would outlive the world. One number and one string are
        // changed, so the last comparison fails if either kind is left over.
        KVX_AdIDs::idleAdTime = 7;
        KVX_AdIDs::revenue_multiplier = "2";
    }
    GameHooks hooks;
    TestWorld world;
    EXPECT_EQ(KVX_AdIDs::Values(), builtIns) << "a new run starts from the built-ins";
}
