// The menu's medium-rectangle screen: its real-time picture loop and next button, closing and
// reopening, the medium rectangle it asks for and always hides again.
#include <gtest/gtest.h>

#include "content/kit/UiKit.h"
#include "content/menu/FirstMRecScreen.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdMediation.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/DelayMRec.h"
#include "tests/ads/AdsTestSupport.h"

using namespace ads_test;
using engine::GameObject;

namespace {

// The parts of one loaded screen that the tests act on or read; LoadScreen fills them while the
// scene is being built.
struct Screen {
    engine::Ref<GameObject> screen;
    engine::Ref<DelayMRec> mrec;
    engine::Ref<engine::Image> target;
    engine::Ref<GameObject> next;
};

// The screen as the menu places it, with or without the ad manager, closed.
Screen LoadScreen(TestWorld& world, bool withAds = true) {
    Screen s;
    // The builder writes into s by reference, so it has to have run by the time LoadScene returns.
    world.LoadScene("Menu Fixture", [&s, withAds](engine::Scene&) {
        if (withAds) content::MakeAdsManager();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = content::MakeCanvas("Menu Canvas");
        s.screen = content::BuildFirstMRecScreen(canvas->transform());
        s.mrec = s.screen->GetComponent<DelayMRec>();
        // The parts are found by their path under the screen, so renaming or moving one there
        // breaks this lookup.
        s.target = s.screen->transform()->Find("Middle/Target")->GetComponent<engine::Image>();
        s.next = s.screen->transform()->Find("Middle/Next button")->gameObject();
    });
    return s;
}

std::string SpriteName(const Screen& s) {
    // An image without a sprite gives a readable marker, so a comparison fails with a message
    // where a null sprite would be dereferenced.
    return s.target->sprite ? s.target->sprite->name() : std::string("<none>");
}

// The default must match the rectangle unit the manager uses, or the checks that it is hidden
// would pass whatever is on screen.
bool MRecShown(const char* unit = "mediation-mrec") {
    return engine::LocalAdMediation::Current().IsAdViewShown(engine::AdFormat::MRec, unit);
}

}  // namespace

TEST(DelayMRec, ThePictureCyclesAndTheNextButtonComesAfterThreeRealSecondsAlsoWhilePaused) {
    // The sprite changes every 0.75 real seconds: 0.8 shows the second, 1.55 the third, 2.3 the
    // first again, and at 3.05 the button is due. Scale 0 must give the same, so neither timer may
    // use scaled time.
    for (float timeScale : {1.0f, 0.0f}) {
        GameHooks hooks;
        TestWorld world;
        Screen s = LoadScreen(world);
        engine::Time::SetTimeScale(timeScale);
        s.screen->SetActive(true);
        EXPECT_FALSE(s.next->activeSelf());
        EXPECT_EQ(SpriteName(s), "M-Rec Loop 1");
        world.Advance(0.8f);
        EXPECT_EQ(SpriteName(s), "M-Rec Loop 2") << timeScale;
        world.Advance(0.75f);
        EXPECT_EQ(SpriteName(s), "M-Rec Loop 3") << timeScale;
        world.Advance(0.75f);
        EXPECT_EQ(SpriteName(s), "M-Rec Loop 1") << "wraps to the first";
        EXPECT_FALSE(s.next->activeSelf());
        world.Advance(0.75f);
        EXPECT_TRUE(s.next->activeSelf()) << timeScale;

        s.next->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(s.screen->activeSelf()) << "the next button closes the screen";
    }
}

TEST(DelayMRec, ClosingBeforeTheDelayStopsItAndReopeningWaitsTheWholeDelayAgain) {
    GameHooks hooks;
    TestWorld world;
    Screen s = LoadScreen(world);
    s.screen->SetActive(true);
    world.Advance(2.0f);
    s.mrec->HideForGameplayReturn();
    EXPECT_FALSE(s.screen->activeSelf());
    // Two seconds open and two closed add up to more than the three-second delay, so a timer that
    // kept running would show the button on reopening.
    world.Advance(2.0f);
    s.screen->SetActive(true);
    EXPECT_FALSE(s.next->activeSelf());
    EXPECT_EQ(SpriteName(s), "M-Rec Loop 1") << "the loop starts from the first sprite";
    // Measured from the reopening, the button is absent at 2.9 seconds and present at 3.1.
    world.Advance(2.9f);
    EXPECT_FALSE(s.next->activeSelf());
    world.Advance(0.2f);
    EXPECT_TRUE(s.next->activeSelf());
}

TEST(DelayMRec, AnUnsetSpriteKeepsThePreviousOneForItsInterval) {
    GameHooks hooks;
    TestWorld world;
    Screen s = LoadScreen(world);
    // The empty second entry keeps its turn: at 0.8 seconds the first sprite is still up, and at
    // 1.55 the third follows on schedule.
    s.mrec->swapSprites[1] = nullptr;
    s.screen->SetActive(true);
    world.Advance(0.8f);
    EXPECT_EQ(SpriteName(s), "M-Rec Loop 1");
    world.Advance(0.75f);
    EXPECT_EQ(SpriteName(s), "M-Rec Loop 3");
}

TEST(DelayMRec, EachOpeningAsksForTheRectangleAndEachClosingHidesIt) {
    GameHooks hooks;
    TestWorld world;
    Screen s = LoadScreen(world);
    // Opened before the rectangle has loaded: not shown on this opening, even once it loads.
    s.screen->SetActive(true);
    // Six seconds are enough for the mediation start and the rectangle's load, with the screen
    // open all along.
    world.Advance(6.0f);
    ASSERT_TRUE(Ads_Manager::instance()->mrecLoaded());
    EXPECT_FALSE(MRecShown());
    s.screen->SetActive(false);
    EXPECT_TRUE(world.Log().Contains("Hide MRec AppLovin"));

    s.screen->SetActive(true);
    EXPECT_TRUE(MRecShown()) << "reopened after the load";
    // Completing the screen hides the rectangle just as deactivating it does.
    s.mrec->CompleteScreen();
    EXPECT_FALSE(MRecShown());

    // Leaving the menu with the screen open hides the rectangle too.
    s.screen->SetActive(true);
    ASSERT_TRUE(MRecShown());
    // Here nobody closes the screen; it goes away with its scene, and that too must hide the
    // rectangle, which would otherwise stay over the next scene.
    world.LoadScene("Elsewhere", [](engine::Scene&) {});
    EXPECT_FALSE(MRecShown());
}

TEST(DelayMRec, WithoutAnAdManagerTheScreenWaitsForOneAndStillWorks) {
    GameHooks hooks;
    TestWorld world;
    Screen s = LoadScreen(world, false);
    s.screen->SetActive(true);
    // The button's delay does not depend on the manager, so it appears on time while the screen is
    // still waiting for one.
    world.Advance(3.1f);
    EXPECT_TRUE(s.next->activeSelf());
    EXPECT_TRUE(s.mrec->WaitingForAdManager());
    EXPECT_EQ(world.Log().Errors(), std::vector<std::string>{});
    // Closing must also end the wait, or a manager arriving later could be asked for a rectangle
    // with no screen open.
    s.screen->SetActive(false);
    EXPECT_FALSE(s.mrec->WaitingForAdManager());
}
