/*
 * Runs the panel shown before an ad on a stepped clock and checks when it fills, when the action
 * fires and when the panel goes away. A scene supplies the ad manager, which holds the panel and
 * its fill image, and the helper, which drives them frame by frame. With a positive duration
 * RunWithPanelDelay returns long before the action, so a test steps the world to see it. Further
 * tests take away the duration, the image, the panel or the manager, or cut a run short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsHelper.h"
#include "tests/ads/AdsTestSupport.h"

using namespace ads_test;

namespace {

// Plain pointers into the current scene, so a Panel is of use only while its world exists. The
// panel and the image are looked up through the manager on each call, and fill() answers -1 when
// there is no image, a value no filling bar has.
struct Panel {
    Ads_Manager* ads;
    AdsHelper* helper;
    engine::GameObject* panel() const { return ads->panelDelay.get(); }
    float fill() const { return ads->fillImage ? ads->fillImage->fillAmount() : -1; }
};

Panel LoadPanel(TestWorld& world, bool withFill = true) {
    world.LoadScene("Panel Fixture", [withFill](engine::Scene&) {
        auto* manager = content::MakeAdsManager();
        if (!withFill) manager->GetComponent<Ads_Manager>()->fillImage = nullptr;
        engine::GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();
    });
    return {Ads_Manager::instance(), AdsHelper::instance()};
}

}  // namespace

TEST(AdsHelper, ThePanelFillsOverItsDurationOnTheChosenClockAndTheActionRunsHalfway) {
    struct Case {
        bool unscaled;
        float timeScale;
        float actionBy, hiddenBy;  // seconds of unscaled time
    };
    // The expected times follow from a duration of two seconds and a first step of 0.05 taken in
    // the call. On the unscaled clock the halfway point is 1 - 0.05 = 0.95 s away. On the scaled
    // clock at half speed the rest takes twice as long: 0.95 / 0.5 = 1.9 and 1.95 / 0.5 = 3.9.
    // With a time scale of 0 only the unscaled clock still moves.
    for (const Case& c :
         {Case{true, 0.5f, 0.95f, 1.95f}, Case{false, 0.5f, 1.9f, 3.9f}, Case{true, 0.0f, 0.95f, 1.95f}}) {
        GameHooks hooks;
        TestWorld world(0.05f);
        Panel p = LoadPanel(world);
        engine::Time::SetTimeScale(c.timeScale);
        int ran = 0;
        p.helper->RunWithPanelDelay([&] { ++ran; }, c.unscaled);
        EXPECT_TRUE(p.panel()->activeSelf());
        EXPECT_TRUE(p.ads->wantsBanner1() && p.ads->wantsBanner2());
        const double start = engine::Time::unscaledTimeAsDouble();
        double actionAt = -1, hiddenAt = -1;
        // The limit of ten seconds ends the loop if the panel is never hidden; hiddenAt then stays
        // -1 and the check below fails.
        while (hiddenAt < 0 && engine::Time::unscaledTimeAsDouble() - start < 10) {
            world.Step();
            const double now = engine::Time::unscaledTimeAsDouble() - start;
            if (ran == 1 && actionAt < 0) {
                actionAt = now;
                EXPECT_NEAR(p.fill(), 0.5f, 0.03f);
            }
            if (!p.panel()->activeSelf()) hiddenAt = now;
        }
        // The first step is taken in the call, with the last frame's time; the panel goes in the
        // frame after the bar is full.
        EXPECT_NEAR(actionAt, c.actionBy, 0.06) << c.unscaled << " " << c.timeScale;
        EXPECT_NEAR(hiddenAt, c.hiddenBy + 0.05, 0.06) << c.unscaled << " " << c.timeScale;
        EXPECT_EQ(p.fill(), 1.0f);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(p.ads->wantsBanner1()) << "the banners stay";
    }
}

// The second run starts 0.5 s after the first, and each lasts two seconds. At 1.5 s both are past
// their halfway point, at 2.05 s the first has ended and hidden the shared panel, at 2.35 s the
// second is still filling, and at 2.65 s it is done.
TEST(AdsHelper, OverlappingRunsShareThePanelAndEachRunsItsOwnAction) {
    GameHooks hooks;
    TestWorld world(0.05f);
    Panel p = LoadPanel(world);
    std::vector<std::string> ran;
    p.helper->RunWithPanelDelay([&] { ran.push_back("first"); }, true);
    world.Advance(0.5f);
    p.helper->RunWithPanelDelay([&] { ran.push_back("second"); }, true);
    world.Advance(1.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    world.Advance(0.55f);
    EXPECT_FALSE(p.panel()->activeSelf()) << "the first to finish hides it";
    world.Advance(0.3f);
    EXPECT_FALSE(p.panel()->activeSelf());
    EXPECT_LT(p.fill(), 1.0f) << "while the other goes on filling the bar";
    world.Advance(0.3f);
    EXPECT_EQ(p.fill(), 1.0f);
}

TEST(AdsHelper, WithoutADurationThePanelFlashesWithinTheCallAndTheActionNeverRuns) {
    for (float duration : {0.0f, -1.0f}) {
        GameHooks hooks;
        TestWorld world;
        Panel p = LoadPanel(world);
        p.helper->loadingDuration = duration;
        bool ran = false;
        p.helper->RunWithPanelDelay([&] { ran = true; }, false);
        EXPECT_FALSE(p.panel()->activeSelf());
        EXPECT_EQ(p.fill(), 1.0f);
        EXPECT_TRUE(p.ads->wantsBanner1() && p.ads->wantsBanner2());
        world.Advance(3);
        EXPECT_FALSE(ran) << duration;
    }
}

TEST(AdsHelper, WithoutAFillImageOrAPanelTheActionStillRuns) {
    {
        GameHooks hooks;
        TestWorld world;
        Panel p = LoadPanel(world, false);
        bool ran = false;
        p.helper->RunWithPanelDelay([&] { ran = true; }, true);
        world.Advance(2.1f);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(p.panel()->activeSelf());
    }
    GameHooks hooks;
    TestWorld world;
    world.LoadScene("No Panel", [](engine::Scene&) {
        engine::GameObject::Create("Ads Manager")->AddComponent<Ads_Manager>();
        engine::GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();
    });
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "Ads_Manager has no pre-ad panel (panelDelay); interstitials run without it."});
    bool ran = false;
    AdsHelper::instance()->RunWithPanelDelay([&] { ran = true; }, true);
    world.Advance(2.1f);
    EXPECT_TRUE(ran);
}

TEST(AdsHelper, ARunCutShortWithItsObjectHidesThePanelButOnlyDisablingTheHelperDoesNot) {
    struct Case {
        const char* what;
        std::function<void(AdsHelper*)> cut;
        bool panelStays;
    };
    for (const Case& c :
         {Case{"object deactivated", [](AdsHelper* h) { h->gameObject()->SetActive(false); }, false},
          Case{"object destroyed", [](AdsHelper* h) { engine::Destroy(h->gameObject()); }, false},
          Case{"helper disabled", [](AdsHelper* h) { h->enabled = false; }, true}}) {
        GameHooks hooks;
        TestWorld world;
        Panel p = LoadPanel(world);
        p.helper->RunWithPanelDelay({}, true);
        // Half a second into a two-second run the panel would still be up, so if it is gone, the
        // cut removed it. It belongs to the manager and can be read even after the helper's object
        // is destroyed.
        world.Advance(0.5f);
        c.cut(p.helper);
        world.Step();
        EXPECT_EQ(p.panel()->activeSelf(), c.panelStays) << c.what;
        EXPECT_TRUE(p.ads->wantsBanner1()) << c.what;
    }
    GameHooks hooks;
    TestWorld world;
    world.LoadScene("Helper Only", [](engine::Scene&) {
        engine::GameObject::Create("Ads Helper")->AddComponent<AdsHelper>();
    });
    bool ran = false;
    AdsHelper::instance()->RunWithPanelDelay([&] { ran = true; }, true);
    world.Advance(2);
    EXPECT_FALSE(ran) << "no ad manager, no ad";
}
