/*
 * Shows rewarded ads through the ads manager and checks what happens to the action passed with the
 * request. The action is stored when the ad is asked for, runs when the scripted network grants
 * the reward, and is dropped when the ad fails to display. Tests advance the world past the five
 * seconds a reward takes, close the ad as a player would, and then wait for the next ad to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/services/LocalAdScreen.h"
#include "tests/ads/AdsTestSupport.h"

using namespace ads_test;
using engine::AdFormat;
using engine::LocalAdMediation;
using engine::LocalAdScreen;
using engine::LocalServiceScript;

TEST(RewardedAds, TheRewardRunsOnceAfterFiveSecondsAndNotForAnAdClosedEarlier) {
    struct Case {
        const char* what;
        float closeAfter;
        bool rewardAfterClose;
        int rewards;
    };
    // The reward falls due at five seconds: 6 s of watching earns it and 4 s does not. The third
    // row closes at 2 s but is scripted to grant the reward after the close, so the manager must
    // not throw the action away when the ad closes.
    for (const Case& c : {Case{"watched", 6, false, 1}, Case{"closed at 4 s", 4, false, 0},
                          Case{"the reward comes after the close", 2, true, 1}}) {
        GameHooks hooks;
        TestWorld world;
        Ads_Manager* ads = StartedManager(world);
        LocalServiceScript::Current().fullscreen.rewardAfterClose = c.rewardAfterClose;
        int rewards = 0;
        ads->ShowRewardedVideo([&] { ++rewards; });
        world.Advance(c.closeAfter);
        LocalAdScreen::Current().CloseByPlayer();
        // Leaves time for a late reward to arrive and for the replacement ad to load; the ready
        // check below depends on the latter.
        world.Advance(3);
        EXPECT_EQ(rewards, c.rewards) << c.what;
        // Spent once it has run; an ad closed early keeps it for a reward that may still come.
        EXPECT_EQ(Ads_Manager::HasRewardAction(), c.rewards == 0) << c.what;
        EXPECT_FALSE(ads->IsFullscreenAdPresentationInProgress()) << c.what;
        EXPECT_TRUE(ads->IsRewardedAdReady()) << c.what << ": a new one was asked for";
    }
}

TEST(RewardedAds, ASecondRequestWhileOneIsUpIsRefusedAndTheFirstActionStays) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    std::vector<std::string> ran;
    ads->ShowRewardedVideo([&] { ran.push_back("first"); });
    // One frame puts the first ad on screen, so the calls that follow meet an ad in progress and
    // not a request still waiting.
    world.Step();
    world.Log().Clear();
    ads->ShowRewardedVideo([&] { ran.push_back("second"); });
    EXPECT_FALSE(ads->ShowRewardedVideo()) << "a call without an action is refused as well";
    // The offline call leaves no line at all: the six lines expected below are three for each of
    // the two online calls.
    engine::ApplicationServices::SetInternetReachable(false);
    ads->ShowRewardedVideo();
    engine::ApplicationServices::SetInternetReachable(true);
    // The ad on screen is spent, so the calls find none ready and ask for the next one.
    EXPECT_EQ(world.Log().Infos(),
              (std::vector<std::string>{"Reward AppLovin Show Call", "Reward AppLovin Not Loaded",
                                        "Load Reward AppLovin", "Reward AppLovin Show Call",
                                        "Reward AppLovin Not Loaded", "Load Reward AppLovin"}));
    // Just past the five seconds. Only "first" may have run, which shows that the refused call did
    // not replace the stored action.
    world.Advance(5.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    LocalAdScreen::Current().CloseByPlayer();
    world.Advance(3);

    // An ad shown without an action never runs an earlier one.
    ASSERT_TRUE(ads->IsRewardedAdReady());
    // The first action has been spent and this call brings none, so its reward must leave the list
    // as it is.
    ASSERT_TRUE(ads->ShowRewardedVideo());
    world.Advance(5.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST(RewardedAds, AnAdThatFailsToDisplayDropsItsActionAndLoadFailuresBackOff) {
    GameHooks hooks;
    TestWorld world;
    Ads_Manager* ads = StartedManager(world);
    // One show fails and later ones would succeed again.
    LocalServiceScript::Current().mediation[AdFormat::Rewarded].failShows = 1;
    ads->ShowRewardedVideo([] { FAIL() << "never"; });
    // The action is held from the call on; the display failure arrives with the next step and
    // clears it.
    EXPECT_TRUE(Ads_Manager::HasRewardAction());
    world.Step();
    EXPECT_FALSE(Ads_Manager::HasRewardAction());
    EXPECT_TRUE(world.Log().Contains("Rewarded ad failed to display with error code: DisplayFailed"));

    // Set before time moves on, so the reload that follows the failed display finds no ad and
    // starts the back-off.
    LocalServiceScript::Current().mediation[AdFormat::Rewarded].fill = false;
    engine::Time::SetTimeScale(0.5f);
    world.Advance(2.5f);  // the deferred reload and its failure
    EXPECT_EQ(ads->rewardedRetries(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a failed load resets the time scale";
    const int before = LocalAdMediation::Current().loadRequests(AdFormat::Rewarded);
    // The first retry waits 2 s, and the extra 0.1 s makes sure the request has gone out.
    world.Advance(2.1f);
    EXPECT_EQ(LocalAdMediation::Current().loadRequests(AdFormat::Rewarded), before + 1);
}
