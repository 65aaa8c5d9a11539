// The splash: its percentage on real time, the background cross-fade, the one app-open ad of a
// launch, the wait for a full-screen ad and the load of the main menu.
#include "game/frontend/SplashLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/kit/UiKit.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "game/ads/KVX_AdIDs.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/TraceRecorder.h"

using namespace ads_test;
using engine::Color32;
using engine::Vector2;

namespace {

// The defaults describe a splash of 12 s with three pictures. Tests override single fields with
// designated initialisers, which C++ accepts only in declaration order, so a new field belongs
// where the existing calls still name their fields in order.
struct SplashSetup {
    int pictures = 3;
    bool randomOrder = true;
    float changeInterval = 1.25f;
    float blendDuration = 0.55f;
    float duration = 12.0f;
    bool allowAppOpen = true;
    std::string scene = "MainMenu";
};

// Builds separate sprite objects, so a test can tell two pictures apart by comparing pointers. The
// red channel is 40 * i, which differs from picture to picture for the small counts used here;
// from i = 7 (280) it would wrap in the byte.
std::vector<std::shared_ptr<engine::Sprite>> Pictures(int count) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(engine::Sprite::Solid("Picture " + std::to_string(i), 2, 2,
                                            Color32(static_cast<uint8_t>(40 * i), 90, 200, 255)));
    return out;
}

// The name has to match the default scene of SplashSetup and the one MenuLoaded looks for. Without
// this registration the load fails with an error and the splash stays, as the test with "Nowhere"
// shows.
void RegisterMenuPlaceholder() {
    engine::SceneManager::RegisterScene(
        "MainMenu", [](engine::Scene&) { engine::GameObject::Create("Menu Placeholder"); });
}

// The splash layout: a background picture and a rich-text percentage on a canvas.
SplashLoader* LoadSplash(TestWorld& world, const SplashSetup& s = {}) {
    // Registered before the splash exists, because a splash of no length asks for the menu within
    // its first steps.
    RegisterMenuPlaceholder();
    world.LoadScene("Splash", [s](engine::Scene&) {
        auto* canvas = content::MakeCanvas("Splash Canvas");
        auto* background = content::Stretched("Background", canvas->transform());
        auto* picture = content::AddImage(background->gameObject(), engine::Color::white());
        // A sibling after the background makes the place of the blend copy testable: it has to
        // slip in between the two, where appending it at the end of the canvas would give another
        // index.
        content::UiObject("Foreground", canvas->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0),
                          Vector2(10, 10));
        auto* label =
            content::AddRichText(content::UiObject("Loading Text", canvas->transform(), Vector2(0.5f, 0.1f),
                                                   Vector2(0, 0), Vector2(600, 50))
                                     ->gameObject(),
                                 "", 30, engine::Color::white());
        // The fields are filled in after AddComponent, so the loader may not depend on them at the
        // moment it is created, only once the scene has been built.
        auto* loader = canvas->gameObject()->AddComponent<SplashLoader>();
        loader->progressText = label;
        loader->mainBgImage = picture;
        loader->bgSprites = Pictures(s.pictures);
        loader->randomizeBackgroundOrder = s.randomOrder;
        loader->bgChangeInterval = s.changeInterval;
        loader->bgBlendDuration = s.blendDuration;
        loader->fakeLoadDuration = s.duration;
        loader->allowStartupAppOpen = s.allowAppOpen;
        loader->sceneToLoad = s.scene;
    });
    return engine::FindObjectOfType<SplashLoader>(true);
}

// Reads through the loader and its label, so it may be called only while the splash is still
// loaded.
std::string Label(SplashLoader* loader) {
    return loader->progressText->text();
}

bool MenuLoaded() {
    return engine::SceneManager::GetActiveScene().name() == "MainMenu";
}

// Steps until the menu has loaded (the splash is gone then) and returns the attempts the splash
// made.
std::vector<float> AttemptsUntilTheMenu(TestWorld& world, SplashLoader* loader, float maxSeconds = 20.0f) {
    // The list is copied before each step, because the step that loads the menu destroys the
    // loader and its own list with it. The time limit ends the loop for a splash that never
    // finishes, so callers check MenuLoaded themselves.
    std::vector<float> times;
    const int frames = static_cast<int>(maxSeconds / world.FixedStep());
    for (int i = 0; i < frames && !MenuLoaded(); ++i) {
        times = loader->AppOpenAttemptTimes();
        world.Step();
    }
    return times;
}

// An ad manager that never gets an ad: the device is offline.
Ads_Manager* ManagerWithoutAds(TestWorld& world) {
    // Reachability goes off before the manager is loaded, so there is no moment at which it could
    // still fetch an ad.
    engine::ApplicationServices::SetInternetReachable(false);
    return LoadManager(world);
}

}  // namespace

TEST(SplashLoader, ThePercentageRoundsHalvesToTheEvenNeighbour) {
    // The eighths are exact in binary, so their percentages are true ties: 12.5 goes down to 12
    // and 37.5 up to 38, the even neighbour each time. 0.126 is no tie and gives 13, and progress
    // outside 0 to 1 is clamped.
    const struct {
        float progress;
        int shown;
    } cases[] = {{0.0f, 0},    {0.0625f, 6}, {0.125f, 12}, {0.375f, 38}, {0.625f, 62},
                 {0.875f, 88}, {0.126f, 13}, {1.0f, 100},  {-1.0f, 0},   {2.0f, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(SplashLoader::DisplayedPercentage(c.progress), c.shown) << c.progress;
}

TEST(SplashLoader, TheLabelCountsOnRealTimeToOneHundredThenTheMenuLoads) {
    GameHooks hooks;
    // A step of 0.125 s is exact in binary, so 96 steps add up to precisely 12 s and the ties at
    // 1.5 s, 4.5 s and 7.5 s are hit without rounding error.
    TestWorld world(0.125f);
    SplashLoader* loader = LoadSplash(world);
    engine::Time::SetTimeScale(0.0f);  // real time: a stopped game clock does not hold the splash
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 96; ++frame) {
        world.Step();
        shown.push_back(Label(loader));
    }
    EXPECT_EQ(shown[11], "Loading Game in 12%");  // 1.5 s of 12
    EXPECT_EQ(shown[35], "Loading Game in 38%");  // 4.5 s
    EXPECT_EQ(shown[59], "Loading Game in 62%");  // 7.5 s
    EXPECT_EQ(shown.back(), "Loading Game in 100%");
    // Frame 12 is the tie of 12.5% and frame 13 is already 13.54%, shown as 14. A 13 could
    // therefore come only from rounding the tie upwards.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Loading Game in 13%"), 0);
    // The full label stays up for a frame of its own: the menu comes with the step after the one
    // that reached 100%.
    EXPECT_FALSE(MenuLoaded());
    world.Step();
    EXPECT_TRUE(MenuLoaded());
}

TEST(SplashLoader, ALoadOfNoLengthStillMakesTheForcedAttemptAndLoadsAtOnce) {
    // A negative duration has to behave like zero. Progress is complete at once, so there is no
    // span in which an attempt at the usual threshold could come first, and the one attempt
    // counted is the forced one.
    for (float duration : {0.0f, -5.0f}) {
        GameHooks hooks;
        TestWorld world(0.005f);
        Ads_Manager* ads = StartedManager(world);
        // A precondition: with no ad ready the attempt would be refused, and the checks below
        // would say nothing about the forced one.
        ASSERT_TRUE(ads->IsSelectedAppOpenAdAvailable());
        SplashLoader* loader = LoadSplash(world, {.duration = duration});
        world.Step(2);
        EXPECT_EQ(Label(loader), "Loading Game in 100%") << duration;
        EXPECT_EQ(loader->AppOpenAttemptTimes().size(), 1u) << duration;
        EXPECT_TRUE(loader->AppOpenRequestAccepted()) << duration;
        // The accepted ad holds the menu back, so it must be closed before the load can go on.
        engine::LocalAdScreen::Current().CloseByPlayer();
        world.Step(3);
        EXPECT_TRUE(MenuLoaded()) << duration;
    }
}

TEST(SplashLoader, OneOrNoPictureNeverBlends) {
    for (int pictures : {0, 1}) {
        GameHooks hooks;
        TestWorld world;
        SplashLoader* loader = LoadSplash(world, {.pictures = pictures});
        // With one picture the blend image is created but stays idle; with none there is no blend
        // image at all.
        EXPECT_EQ(loader->BlendImage() != nullptr, pictures == 1) << pictures;
        for (int i = 0; i < 8 * 60; ++i) {
            world.Step();
            ASSERT_FALSE(loader->BlendRunning()) << pictures;
        }
        // The index is 0 for an empty list too, so it must not be taken as proof that bgSprites
        // has an element.
        EXPECT_EQ(loader->CurrentBackgroundIndex(), 0);
    }
}

TEST(SplashLoader, TheBlendCopyLiesOverThePictureTransparentAndDeaf) {
    GameHooks hooks;
    TestWorld world;
    SplashLoader* loader = LoadSplash(world);
    engine::Image* copy = loader->BlendImage();
    ASSERT_NE(copy, nullptr);
    engine::Transform* main = loader->mainBgImage->transform();
    EXPECT_EQ(copy->gameObject()->name(), "Background_Blend");
    EXPECT_EQ(copy->transform()->parent(), main->parent());
    // Directly after the picture means above it but below the foreground and the label, so a fade
    // never covers the text.
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), main->GetSiblingIndex() + 1);
    EXPECT_FALSE(copy->raycastTarget);
    // Clear at rest, so the copy stays invisible although it already carries the same sprite as
    // the picture.
    EXPECT_EQ(copy->color().a, 0.0f);
    auto* from = engine::RectTransform::Of(main);
    auto* to = engine::RectTransform::Of(copy->transform());
    ASSERT_NE(to, nullptr);
    // The same anchors and size make the incoming picture land exactly on the old one; a
    // difference would show as a jump when the fade ends.
    EXPECT_EQ(to->anchorMin(), from->anchorMin());
    EXPECT_EQ(to->anchorMax(), from->anchorMax());
    EXPECT_EQ(to->sizeDelta(), from->sizeDelta());
    EXPECT_EQ(copy->sprite, loader->mainBgImage->sprite);
}

TEST(SplashLoader, BackgroundsChangeWithoutRepeatsAndTwoAlternate) {
    struct Case {
        int pictures;
        bool random;
    };
    for (const Case c : {Case{4, true}, Case{2, true}, Case{3, false}}) {
        GameHooks hooks;
        TestWorld world(0.05f, 11);
        SplashLoader* loader = LoadSplash(world, {.pictures = c.pictures, .randomOrder = c.random});
        // Starts with the picture shown first, so nine changes give ten entries. A change to the
        // same picture would leave no entry and make the list too short.
        std::vector<int> order{loader->CurrentBackgroundIndex()};
        // The index moves when a fade completes, not when it starts. The ninth starts at 11.25 s
        // and lasts 0.55 s, so it is done at 11.8 s, just inside this loop, and the loop ends
        // before the 12 s load takes the loader away.
        for (int i = 0; i < 238; ++i) {  // 11.9 s
            world.Step();
            if (loader->CurrentBackgroundIndex() != order.back())
                order.push_back(loader->CurrentBackgroundIndex());
            EXPECT_EQ(loader->mainBgImage->sprite, loader->bgSprites[static_cast<size_t>(order.back())]);
        }
        // Changes are due at 1.25 s, 2.5 s, ... 11.25 s: each of the nine went to another picture.
        ASSERT_EQ(order.size(), 10u) << c.pictures;
        // With two pictures, a random order without repeats can only alternate, so the in-order
        // formula fits it as well: 0, 1, 0 for two and 0, 1, 2, 0 for three.
        if (c.pictures == 2 || !c.random) {
            for (size_t i = 1; i < order.size(); ++i)
                EXPECT_EQ(order[i], (order[i - 1] + 1) % c.pictures) << c.pictures << " at " << i;
        }
    }
}

TEST(SplashLoader, AChangeDuringAFadeStopsItUncompletedAndFadesAgainFromClear) {
    GameHooks hooks;
    TestWorld world(0.05f);
    // The fade of 3 s is longer than the interval of 1 s, so the change at 2 s finds the first
    // fade only a third of the way through.
    SplashLoader* loader = LoadSplash(
        world, {.pictures = 3, .randomOrder = false, .changeInterval = 1.0f, .blendDuration = 3.0f});
    auto first = loader->mainBgImage->sprite;
    world.Advance(1.5f);
    EXPECT_TRUE(loader->BlendRunning());
    EXPECT_GT(loader->BlendImage()->color().a, 0.0f);
    EXPECT_EQ(loader->BlendImage()->sprite, loader->bgSprites[1]);
    world.Advance(0.5f);  // the second change, at 2 s
    EXPECT_TRUE(loader->BlendRunning());
    // Close to clear again: the second fade starts from nothing rather than from the alpha the
    // first had reached.
    EXPECT_LT(loader->BlendImage()->color().a, 0.05f);
    // The next picture is worked out from the index, and the index still says 0, so (0 + 1) % 3
    // names picture 1 a second time.
    EXPECT_EQ(loader->CurrentBackgroundIndex(), 0) << "the stopped fade did not complete";
    EXPECT_EQ(loader->mainBgImage->sprite, first);
    EXPECT_EQ(loader->BlendImage()->sprite, loader->bgSprites[1])
        << "from the same picture, the next one again";
}

TEST(SplashLoader, AttemptsStartAtTheThresholdStaySpacedWithoutAnAdAndOneIsForcedAtTheEnd) {
    GameHooks hooks;
    TestWorld world(0.05f);
    ManagerWithoutAds(world);
    SplashLoader* loader = LoadSplash(world);
    // Attempt times are on the clock since startup, which need not read zero when the splash
    // begins, so they are compared with this start.
    const float start = engine::Time::realtimeSinceStartup();
    const std::vector<float> times = AttemptsUntilTheMenu(world, loader);
    ASSERT_TRUE(MenuLoaded());
    // The first attempt comes at 3.6 s, 30% of 12 s. Spaced by 1.25 s, the next fall near 4.85,
    // 6.1, 7.35, 8.6, 9.85 and 11.1 s, which makes seven. Another would be due after the end, so
    // the eighth is the forced one at 12 s.
    ASSERT_EQ(times.size(), 8u);
    // The tolerance is one step of 0.05 s and a little for float error, as an attempt can happen
    // only on a frame.
    EXPECT_NEAR(times[0] - start, 3.6f, 0.051f);
    // The last attempt is left out of this loop because the forced one ignores the spacing: from
    // 11.1 s to 12 s is only about 0.9 s.
    for (size_t i = 1; i + 1 < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 1.25f - 1e-4f) << i;
    EXPECT_NEAR(times.back() - start, 12.0f, 0.051f) << "forced, closer than the spacing";
    EXPECT_LT(times.back() - times[times.size() - 2], 1.25f);
}

TEST(SplashLoader, NoAttemptWhenASwitchIsOff) {
    // Each round turns off exactly one of three switches: the general one for app-open ads, the
    // one for the splash, and the loader's own field. Any of them alone must be enough to stop the
    // attempts.
    for (int off = 0; off < 3; ++off) {
        GameHooks hooks;
        TestWorld world(0.05f);
        StartedManager(world);
        KVX_AdIDs::ifUseAppOpen = off != 0;
        KVX_AdIDs::UseAppOpenOnSplash = off != 1;
        SplashLoader* loader = LoadSplash(world, {.allowAppOpen = off != 2});
        // The limit is just above the 12 s of the load, so a splash that waited for an ad would
        // not reach the menu in time.
        EXPECT_TRUE(AttemptsUntilTheMenu(world, loader, 12.2f).empty()) << off;
        EXPECT_TRUE(MenuLoaded()) << off << ": it never waited";
    }
}

TEST(SplashLoader, AnAcceptedAdLetsTheLoadRunOnThenHoldsTheMenuUntilItCloses) {
    GameHooks hooks;
    TestWorld world(0.05f);
    StartedManager(world);
    SplashLoader* loader = LoadSplash(world);
    // Just past the 3.6 s threshold, so the first attempt has been made and accepted.
    world.Advance(3.7f);
    ASSERT_TRUE(loader->AppOpenRequestAccepted());
    EXPECT_TRUE(SplashLoader::SessionAppOpenAccepted());
    EXPECT_TRUE(engine::LocalAdScreen::Current().IsUp());
    // This brings the total to 12.7 s, beyond the load's 12 s: progress ran on behind the ad and
    // only the change of scene is held back.
    world.Advance(9.0f);
    EXPECT_EQ(Label(loader), "Loading Game in 100%");
    EXPECT_EQ(loader->AppOpenAttemptTimes().size(), 1u) << "no attempt after the accepted one";
    EXPECT_FALSE(MenuLoaded()) << "waits for the ad";
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Step(4);
    EXPECT_TRUE(MenuLoaded());
}

TEST(SplashLoader, ASecondVisitTriesAgainOnlyWhenNoAdWasAcceptedEarlierInTheRun) {
    for (bool acceptedFirst : {true, false}) {
        GameHooks hooks;
        TestWorld world(0.05f);
        // As in ManagerWithoutAds, the network goes off before the manager starts, so no ad can be
        // ready.
        if (!acceptedFirst) engine::ApplicationServices::SetInternetReachable(false);
        StartedManager(world);
        SplashLoader* first = LoadSplash(world);
        world.Advance(4.0f);
        EXPECT_EQ(first->AppOpenRequestAccepted(), acceptedFirst);
        if (acceptedFirst) engine::LocalAdScreen::Current().CloseByPlayer();
        // 13 s in total, enough for the load to end. The menu then replaces the splash, and the
        // pointer in first must not be used any more.
        world.Advance(9.0f);
        ASSERT_TRUE(MenuLoaded());

        SplashLoader* second = LoadSplash(world);
        // 5 s passes the threshold at 3.6 s but not the end of the load, so an attempt seen here
        // is a regular one and not the forced one.
        world.Advance(5.0f);
        EXPECT_EQ(second->AppOpenAttemptTimes().empty(), acceptedFirst) << acceptedFirst;
    }
}

TEST(SplashLoader, AStartUpOfTheAppClearsTheAcceptedFlag) {
    GameHooks hooks;
    {
        // The inner block ends this world before the next one is made, which stands for closing
        // the app and starting it again. The flag is static, so it is not reset just because the
        // loader that set it is gone.
        TestWorld world(0.05f);
        StartedManager(world);
        LoadSplash(world);
        world.Advance(4.0f);
        ASSERT_TRUE(SplashLoader::SessionAppOpenAccepted());
    }
    TestWorld world(0.05f);
    EXPECT_FALSE(SplashLoader::SessionAppOpenAccepted());
}

TEST(SplashLoader, ALoadThatCannotStartSaysSoAndTheSplashStays) {
    GameHooks hooks;
    TestWorld world(0.05f);
    SplashLoader* loader = LoadSplash(world, {.duration = 1.0f, .scene = "Nowhere"});
    // Half a second runs on after the load has ended, and the list below is compared as a whole,
    // so a load retried on each of those steps would fail the test.
    world.Advance(1.5f);
    EXPECT_EQ(world.Log().Errors(),
              (std::vector<std::string>{
                  "Scene 'Nowhere' couldn't be loaded because it is not in the list of scenes.",
                  "Unable to start loading scene: Nowhere"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");
    EXPECT_EQ(Label(loader), "Loading Game in 100%");
}

TEST(SplashLoader, TheRealSplashHasItsPicturesAndItsRichTextLabel) {
    GameHooks hooks;
    TestWorld world;
    RegisterMenuPlaceholder();
    // Uses the scene builder of the content instead of LoadSplash, so this checks the shipped
    // layout and its wiring.
    world.LoadScene("Splash", content::BuildSplashScene);
    SplashLoader* loader = engine::FindObjectOfType<SplashLoader>(true);
    ASSERT_NE(loader, nullptr);
    EXPECT_GE(loader->bgSprites.size(), 3u);
    ASSERT_TRUE(loader->progressText);
    ASSERT_TRUE(loader->mainBgImage);
    EXPECT_EQ(loader->mainBgImage->sprite, loader->bgSprites[0]);
    EXPECT_NE(loader->BlendImage(), nullptr);
    // No step has run since the load: the label must be written when the splash starts, not on its
    // first update.
    EXPECT_EQ(Label(loader), "Loading Game in 0%");
}
