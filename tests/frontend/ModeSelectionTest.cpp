/*
 * Checks the side-selection screen on a hand-built layout: choosing a side, clearing the choice,
 * the entrance animation and a layout with pieces missing. BuildScreen activates the finished
 * layout, which puts it in its starting pose and begins the entrance. Tests then invoke the
 * buttons or step the world, and read active flags, scales, angles and alphas. The chosen side is
 * kept in Prefs, apart from the highlights, so the two are checked separately.
 */
#include "game/frontend/ModeSelection.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/PlayerProfile.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// Handles into the layout: hider is the button on "1", hunter the one on "2", and title is "Panel
// Name".
struct Screen {
    Ref<ModeSelection> selection;
    Ref<engine::Button> hider, hunter;
    Ref<GameObject> hiderHighlight, hunterHighlight, next;
    Ref<Transform> title;
};

GameObject* UiChild(const char* name, Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// The side-selection layout: "1" and "2" with their buttons and highlights, "Next button" and
// "Panel Name" below the screen object.
Screen BuildScreen() {
    Screen s;
    auto* root = UiChild("Mode Selection", nullptr);
    // Inactive while it is being filled, so that the component's work on being shown waits for
    // SetActive(true), when all the children it looks for exist.
    root->SetActive(false);
    auto* one = UiChild("1", root->transform());
    s.hider = one->AddComponent<engine::Button>();
    s.hiderHighlight = UiChild("Highlight", one->transform());
    auto* two = UiChild("2", root->transform());
    s.hunter = two->AddComponent<engine::Button>();
    s.hunterHighlight = UiChild("Highlight", two->transform());
    s.next = UiChild("Next button", root->transform());
    s.title = UiChild("Panel Name", root->transform())->transform();
    s.selection = root->AddComponent<ModeSelection>();
    root->SetActive(true);
    return s;
}

// BuildScreen adds no CanvasGroup; ModeSelection supplies it when the screen is shown. Calling
// this for an object it does not animate would dereference null.
float Alpha(const Transform* t) {
    return t->GetComponent<engine::CanvasGroup>()->alpha();
}

}  // namespace

TEST(ModeSelection, ChoosingASideStoresItAndShowsItsHighlightAndNext) {
    TestWorld world;
    Screen s = BuildScreen();
    EXPECT_FALSE(s.next->activeSelf());
    s.hunter->onClick.Invoke();
    // The key is spelled out so that renaming it, which would lose stored choices, fails here.
    EXPECT_EQ(engine::Prefs::GetInt("PlayerProfile.Mode"), 1);
    // The choice is written out at once, not just set in memory.
    EXPECT_FALSE(engine::Prefs::Current().HasUnsavedChanges());
    EXPECT_TRUE(s.hunterHighlight->activeSelf());
    EXPECT_FALSE(s.hiderHighlight->activeSelf());
    EXPECT_TRUE(s.next->activeSelf());
    s.hider->onClick.Invoke();
    EXPECT_EQ(PlayerProfile::SelectedMode(), PlayerProfile::GameMode::Hider);
    EXPECT_TRUE(s.hiderHighlight->activeSelf());
    EXPECT_FALSE(s.hunterHighlight->activeSelf());
}

TEST(ModeSelection, ShowingTheScreenAgainClearsTheChoiceButKeepsTheStoredSide) {
    TestWorld world;
    Screen s = BuildScreen();
    s.hunter->onClick.Invoke();
    s.selection->gameObject()->SetActive(false);
    s.selection->gameObject()->SetActive(true);
    EXPECT_FALSE(s.hunterHighlight->activeSelf());
    EXPECT_FALSE(s.hiderHighlight->activeSelf());
    EXPECT_FALSE(s.next->activeSelf());
    // Showing the screen again resets only what is visible: Next needs a new choice, but the
    // earlier side can still be read.
    EXPECT_EQ(PlayerProfile::SelectedMode(), PlayerProfile::GameMode::Hunter);
}

TEST(ModeSelection, EntranceTimelineOnUnscaledTimeWithItsInsertTimes) {
    // With frames of 0.01 s, Step(n) moves on by n hundredths of a second. The time scale of zero
    // would freeze the entrance if it ran on scaled time.
    TestWorld world(0.01f);
    engine::Time::SetTimeScale(0.0f);
    Screen s = BuildScreen();
    Transform* hider = s.hider->transform();
    Transform* hunter = s.hunter->transform();
    // Starting pose.
    EXPECT_FLOAT_EQ(s.title->localScale().x, 0.78f);
    EXPECT_FLOAT_EQ(Alpha(s.title.get()), 0.0f);
    EXPECT_FLOAT_EQ(hider->localScale().x, 0.86f);
    // Euler angles read from 0 to 360, so the hider's tilt of -3 degrees appears as 357. The
    // hunter leans the other way, by +3.
    EXPECT_NEAR(hider->localEulerAngles().z, 357.0f, 1e-3);
    EXPECT_NEAR(hunter->localEulerAngles().z, 3.0f, 1e-3);
    ASSERT_TRUE(s.selection->EntranceSequence());
    // The duration leaves out the 2 s delay, so the whole entrance takes 3.28 s, or 328 frames.
    EXPECT_NEAR(s.selection->EntranceSequence()->Duration(), 1.28f, 1e-5);

    world.Step(200);  // the 2 s delay
    EXPECT_FLOAT_EQ(s.title->localScale().x, 0.78f) << "nothing moves during the delay";
    world.Step(60);  // 0.60 s into the timeline: the title is done, the hider button starts
    EXPECT_NEAR(s.title->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(Alpha(s.title.get()), 1.0f, 1e-4);
    // An exact comparison, as no tween may have touched this value yet. Finished tweens are
    // compared with a tolerance instead.
    EXPECT_FLOAT_EQ(hider->localScale().x, 0.86f);
    world.Step(14);  // 0.74 s: the hunter's scale begins, its fade has not
    EXPECT_GT(hider->localScale().x, 0.86f);
    EXPECT_FLOAT_EQ(hunter->localScale().x, 0.86f);
    world.Step(24);  // 0.98 s: the fade begins
    EXPECT_GT(hunter->localScale().x, 0.86f);
    EXPECT_FLOAT_EQ(Alpha(hunter), 0.0f);
    // 200 + 60 + 14 + 24 + 31 = 329 frames, which is 1.29 s into the timeline and one frame past
    // its end.
    world.Step(31);  // past 1.28 s: everything at rest
    EXPECT_NEAR(hunter->localScale().x, 1.0f, 1e-4);
    EXPECT_NEAR(Alpha(hunter), 1.0f, 1e-4);
    EXPECT_NEAR(hunter->localEulerAngles().z, 0.0f, 1e-3);
    EXPECT_FALSE(s.selection->EntranceSequence()->IsActive());
}

TEST(ModeSelection, HidingTheScreenMidEntranceLeavesTheRestPoseAndShowingReplaysIt) {
    // 50 frames are 0.5 s into the 2 s delay; 250 frames are 0.5 s into the timeline, before the
    // hider button starts to move.
    for (int framesBeforeHiding : {50, 250}) {  // during the delay, mid-entrance
        TestWorld world(0.01f);
        Screen s = BuildScreen();
        world.Step(framesBeforeHiding);
        s.selection->gameObject()->SetActive(false);
        // Pieces whose tween has not begun must reach the rest pose too, instead of staying small,
        // tilted and transparent.
        for (Transform* t : {s.title.get(), s.hider->transform(), s.hunter->transform()}) {
            EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
            EXPECT_NEAR(t->localEulerAngles().z, 0.0f, 1e-4);
            EXPECT_FLOAT_EQ(Alpha(t), 1.0f);
        }
        s.selection->gameObject()->SetActive(true);
        // The starting pose is back as soon as the screen is shown, without a frame in between.
        EXPECT_FLOAT_EQ(s.title->localScale().x, 0.78f);
        EXPECT_FLOAT_EQ(Alpha(s.title.get()), 0.0f);
    }
}

TEST(ModeSelection, MissingPiecesAreSkippedSilently) {
    TestWorld world;
    // No buttons, highlights, title or Next. Choosing, clearing and 400 frames of entrance must
    // not log a single entry, and the side is stored all the same.
    auto* root = GameObject::Create("Bare");
    root->AddComponent<engine::RectTransform>();
    auto* selection = root->AddComponent<ModeSelection>();
    selection->SelectHunterMode();
    selection->ClearSelection();
    world.Step(400);
    EXPECT_TRUE(world.Log().Entries().empty());
    EXPECT_EQ(PlayerProfile::SelectedMode(), PlayerProfile::GameMode::Hunter);
}
