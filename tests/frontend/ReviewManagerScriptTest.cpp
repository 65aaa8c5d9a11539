/*
 * Takes the rate-us panel through finished matches, ratings and the store review.
 * NotifyGameFinished counts a match and opens the panel when a prompt is due; a star press picks
 * the rating and the "Rate us" button submits it. A low rating stores the match number of the next
 * prompt, while four or five stars store completion and start the review request. The counts live
 * in Prefs, so tests set them before they build the panel.
 */
#include "game/frontend/ReviewManagerScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalReview.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using engine::Transform;

namespace {

GameObject* UiChild(const std::string& name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}

struct Panel {
    Ref<ReviewManagerScript> review;
    Ref<GameObject> panel, rateUs;
    std::vector<Ref<Transform>> fills;  // in child order; empty for a star without one
};

struct PanelOptions {
    std::vector<std::string> stars{"Star 1", "Star 2", "Star 3", "Star 4", "Star 5"};
    // Matched to stars by index, so a test that changes the stars must supply at least as many
    // entries here.
    std::vector<bool> fills{true, true, true, true, true};
    bool starsHolder = true;
    // When on, a low rating prompts again after the very next match; the two bounds below count
    // only when it is off.
    bool everyGame = true;
    int minimum = 3, maximum = 5;
};

// The final screen with "Rate Us Panel / Middle BG / Stars, Rate us".
Panel BuildPanel(const PanelOptions& o = {}) {
    Panel p;
    auto* screen = UiChild("Final Screen", nullptr);
    p.review = screen->AddComponent<ReviewManagerScript>();
    p.review->showEveryGameAfterLowRating = o.everyGame;
    p.review->minimumGamesBeforeRetry = o.minimum;
    p.review->maximumGamesBeforeRetry = o.maximum;
    auto* panel = UiChild("rate us panel", screen->transform());
    p.panel = panel;
    auto* middle = UiChild("Middle BG", panel->transform());
    if (o.starsHolder) {
        auto* stars = UiChild("Stars", middle->transform());
        for (size_t i = 0; i < o.stars.size(); ++i) {
            auto* star = UiChild(o.stars[i], stars->transform());
            star->AddComponent<engine::Button>();
            // A star without a fill still adds a null entry, which keeps the indices in step with
            // the stars.
            p.fills.emplace_back(o.fills[i] ? UiChild("Fill", star->transform())->transform() : nullptr);
        }
        // Has no button, so it must not be taken for a star.
        UiChild("Label without a button", stars->transform());
    }
    auto* rate = UiChild("Rate us", middle->transform());
    rate->AddComponent<engine::Button>();
    p.rateUs = rate;
    return p;
}

float Scale(const Ref<Transform>& t) {
    return t->localScale().x;
}

// Takes a rating from 1 to 5, while StarButtons counts from 0. The panel must be open. The 0.3 s
// afterwards give it time to close.
void Rate(TestWorld& world, Panel& p, int stars) {
    p.review->StarButtons()[static_cast<size_t>(stars - 1)]->Press();
    p.rateUs->GetComponent<engine::Button>()->Press();
    world.Advance(0.3f);
}

}  // namespace

TEST(ReviewManagerScript, TheFirstFinishedMatchOpensThePanelOnUnscaledTime) {
    TestWorld world;
    Panel p = world.Build([] { return BuildPanel(); });
    // The builder leaves the panel active, so it is the component that hides it.
    EXPECT_FALSE(p.panel->activeSelf());
    engine::Time::SetTimeScale(0);
    p.review->NotifyGameFinished();
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::GamesFinishedKey), 1);
    EXPECT_TRUE(p.panel->activeSelf());
    // It opens at scale zero and grows, so it is active before anything can be seen.
    EXPECT_FLOAT_EQ(p.panel->transform()->localScale().x, 0);
    world.Advance(0.4f);
    EXPECT_FLOAT_EQ(p.panel->transform()->localScale().x, 1);
    EXPECT_FALSE(p.rateUs->activeSelf()) << "hidden until a star is chosen";
    // Press reaches the handler even though the button is hidden, so the handler itself has to
    // ignore a rating of 0.
    p.rateUs->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(p.panel->activeSelf()) << "nothing to submit yet";
}

TEST(ReviewManagerScript, ALowRatingPromptsAgainAfterTheNextMatchWithTheFlagOn) {
    TestWorld world;
    // Three matches are already counted, so the next one is the 4th. A low rating then stores 4 +
    // 1 = 5.
    Prefs::SetInt(ReviewManagerScript::GamesFinishedKey, 3);
    Panel p = world.Build([] { return BuildPanel(); });
    p.review->NotifyGameFinished();
    Rate(world, p, 2);
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::NextPromptGameKey), 5);
    EXPECT_FALSE(p.panel->activeSelf());
    p.review->NotifyGameFinished();
    EXPECT_TRUE(p.panel->activeSelf()) << "the 5th match";
    // Reopening drops the previous two-star choice along with its fills.
    EXPECT_EQ(p.review->SelectedRating(), 0);
    for (const auto& fill : p.fills)
        EXPECT_FLOAT_EQ(Scale(fill), 0);
}

TEST(ReviewManagerScript, WithTheFlagOffTheNextPromptIsARandomGapWithinTheBounds) {
    struct Case {
        int minimum, maximum;
        std::set<int> allowed;
    };
    // The rating is given at match 4. Bounds 3 and 5 lead to 7, 8 or 9; with 0 and 0 the gap is
    // raised to 1, giving 5; with 4 and 2 the minimum wins, giving 8.
    for (const Case& c : {Case{3, 5, {7, 8, 9}}, Case{0, 0, {5}}, Case{4, 2, {8}}}) {
        std::set<int> seen;
        // The sets must be equal, so the 24 seeds have to reach both ends of the range and nothing
        // outside it. Fixed seeds keep the outcome the same on each run.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            TestWorld world(1.0f / 60.0f, seed);
            Prefs::SetInt(ReviewManagerScript::GamesFinishedKey, 3);
            Panel p = world.Build(
                [&] { return BuildPanel({.everyGame = false, .minimum = c.minimum, .maximum = c.maximum}); });
            p.review->NotifyGameFinished();
            Rate(world, p, 1);
            seen.insert(Prefs::GetInt(ReviewManagerScript::NextPromptGameKey));
        }
        EXPECT_EQ(seen, c.allowed) << c.minimum << ".." << c.maximum;
    }
}

TEST(ReviewManagerScript, FourStarsCompleteItForGoodAndRunTheStoreReview) {
    TestWorld world;
    TraceRecorder trace;
    Panel p = world.Build([] { return BuildPanel(); });
    p.review->NotifyGameFinished();
    p.review->StarButtons()[3]->Press();
    p.rateUs->GetComponent<engine::Button>()->Press();
    // Completion is stored on submitting, before the store has answered.
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::ReviewCompletedKey), 1);
    EXPECT_TRUE(p.review->RequestInProgress());
    p.review->StarButtons()[0]->Press();
    EXPECT_EQ(p.review->SelectedRating(), 4) << "presses during the request are ignored";
    world.Advance(0.5f);
    EXPECT_FALSE(p.review->RequestInProgress());
    EXPECT_EQ(engine::LocalReview::Current().requests(), 1);
    EXPECT_EQ(engine::LocalReview::Current().launches(), 1);
    EXPECT_EQ(trace.Strings("review", "step"), (std::vector<std::string>{"request", "launch"}));
    EXPECT_EQ(trace.Strings("review", "result"), (std::vector<std::string>{"ok", "ok"}));
    EXPECT_TRUE(world.Log().Warnings().empty());

    // Once completed, a finished match neither opens the panel nor raises the count.
    p.review->NotifyGameFinished();
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::GamesFinishedKey), 1) << "nothing counted any more";
}

TEST(ReviewManagerScript, StoreReviewFailuresAreWarnedAndEndTheRequest) {
    struct Case {
        const char* what;
        bool offline;
        bool failLaunch;
        std::string warning;
        int launches;
    };
    // Offline, the request fails and no launch is tried. In the second case the request succeeds,
    // so one launch is counted although it fails.
    for (const Case& c :
         {Case{"offline", true, false, "Google Play review request failed: NetworkError", 0},
          Case{"launch", false, true, "Google Play review launch failed: InternalError", 1}}) {
        TestWorld world;
        engine::ApplicationServices::SetInternetReachable(!c.offline);
        if (c.failLaunch)
            engine::LocalReview::Current().failNextLaunch = engine::ReviewErrorCode::InternalError;
        Panel p = world.Build([] { return BuildPanel(); });
        p.review->NotifyGameFinished();
        Rate(world, p, 5);
        world.Advance(0.3f);
        EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{c.warning}) << c.what;
        EXPECT_EQ(engine::LocalReview::Current().launches(), c.launches) << c.what;
        EXPECT_FALSE(p.review->RequestInProgress()) << c.what;
        // A failure does not undo completion, so the player is not prompted again.
        EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::ReviewCompletedKey), 1) << c.what;
    }
}

TEST(ReviewManagerScript, StarsAreOrderedByTheLastDigitOfTheirNames) {
    EXPECT_EQ(ReviewManagerScript::ExtractStarNumber(""), INT_MAX);
    EXPECT_EQ(ReviewManagerScript::ExtractStarNumber("Star"), INT_MAX);
    EXPECT_EQ(ReviewManagerScript::ExtractStarNumber("Star 4"), 4);
    // Only the last digit counts, so 10 yields 0 and would sort before star 1. A name without
    // digits yields INT_MAX and sorts last.
    EXPECT_EQ(ReviewManagerScript::ExtractStarNumber("Star 10"), 0);
    EXPECT_EQ(ReviewManagerScript::ExtractStarNumber("3rd star"), 3);

    TestWorld world;
    Panel p = world.Build([] {
        // The stars are created out of order, and the second entry, "Star 1", gets no fill.
        return BuildPanel({.stars = {"Star 3", "Star 1", "Star 2"}, .fills = {true, false, true}});
    });
    ASSERT_EQ(p.review->StarButtons().size(), 3u);
    const std::vector<std::string> order{p.review->StarButtons()[0]->gameObject()->name(),
                                         p.review->StarButtons()[1]->gameObject()->name(),
                                         p.review->StarButtons()[2]->gameObject()->name()};
    EXPECT_EQ(order, (std::vector<std::string>{"Star 1", "Star 2", "Star 3"}));
    p.review->NotifyGameFinished();
    // Index 0 is "Star 1" after sorting, though it was created second.
    p.review->StarButtons()[0]->Press();
    EXPECT_EQ(p.review->SelectedRating(), 1) << "a star without a fill still selects";
    world.Advance(0.5f);
    EXPECT_TRUE(p.rateUs->activeSelf());
}

TEST(ReviewManagerScript, StarFiveThenStarTwoLeavesTwoFillsGrowingFromEmpty) {
    TestWorld world;
    Panel p = world.Build([] { return BuildPanel(); });
    engine::Time::SetTimeScale(0);
    p.review->NotifyGameFinished();
    p.review->StarButtons()[4]->Press();
    // Long enough for the five-star animation to be under way, but not finished, when the choice
    // changes.
    world.Advance(0.15f);
    p.review->StarButtons()[1]->Press();
    // The second press sets every fill back to zero at once, including the two that are about to
    // grow again.
    for (const auto& fill : p.fills)
        EXPECT_FLOAT_EQ(Scale(fill), 0);
    world.Step(3);
    EXPECT_GT(Scale(p.fills[0]), 0);
    EXPECT_FLOAT_EQ(Scale(p.fills[1]), 0) << "the second waits for its stagger";
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(Scale(p.fills[0]), 1);
    EXPECT_FLOAT_EQ(Scale(p.fills[1]), 1);
    // These would grow if the animation of the first choice were still running.
    for (size_t i = 2; i < p.fills.size(); ++i)
        EXPECT_FLOAT_EQ(Scale(p.fills[i]), 0) << i;
}

TEST(ReviewManagerScript, AMissingStarsHolderLogsItsErrorAndTheComponentStaysEnabled) {
    TestWorld world;
    Panel p = world.Build([] { return BuildPanel({.starsHolder = false}); });
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"Rate Us Panel could not find its Stars holder."});
    EXPECT_TRUE(p.review->enabled);
    // Without stars nothing can be rated, yet matches are still counted and the panel opens.
    p.review->NotifyGameFinished();
    EXPECT_TRUE(p.panel->activeSelf());
}

TEST(ReviewManagerScript, CountsSaturateAtTheLargestInteger) {
    TestWorld world;
    // Adding one to INT_MAX would overflow a signed int, so the count has to stay where it is. It
    // equals the stored prompt number, so the panel is still due.
    Prefs::SetInt(ReviewManagerScript::GamesFinishedKey, INT_MAX);
    Prefs::SetInt(ReviewManagerScript::NextPromptGameKey, INT_MAX);
    Panel p = world.Build([] { return BuildPanel({.everyGame = false}); });
    p.review->NotifyGameFinished();
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::GamesFinishedKey), INT_MAX);
    EXPECT_TRUE(p.panel->activeSelf());
    Rate(world, p, 1);
    // The gap of 3 to 5 matches is cut off at INT_MAX as well, instead of wrapping to a negative
    // number.
    EXPECT_EQ(Prefs::GetInt(ReviewManagerScript::NextPromptGameKey), INT_MAX);
}
