// Painting in the real "GamePlay" scene: the paint button, a stroke on the hider's body, and the
// catch and the end of the match that take paint mode away.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ai/HiderTarget.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/painting/HexaSetter.h"
#include "game/painting/SelfPaintingController.h"
#include "tests/flow/MatchTestSupport.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TraceRecorder.h"

using engine::Vector2;
using namespace match_test;

namespace {

// A hider-side match stepped into its hiding time.
SelfPaintingController* HidingInTheMatch(TestWorld& world, float matchSeconds = 10.0f) {
    // The selected mode is set before the scene loads, so the match that comes up is already a
    // hider's.
    PlayerProfile::SetSelectedMode(PlayerProfile::GameMode::Hider);
    auto* c = LoadGamePlay(world, [matchSeconds](GameplaySequenceController& g) {
        QuickMatch(g);
        g.hiderHideDuration = 5;
        g.matchDuration = matchSeconds;
    });
    // A match that never reaches its hiding phase is recorded as a failure here, but the helper
    // still returns, so a caller has to check the pointer itself.
    EXPECT_TRUE(StepUntil(
        world, [&] { return c->CurrentState() == State::HiderHiding; }, 30));
    world.Step(3);
    return engine::FindObjectOfType<SelfPaintingController>(true);
}

// Plays one stroke: a press at `from`, `frames` equal moves ending exactly on `to`, then the
// release there. Each state gets a world step of its own, so a stroke takes `frames` + 2 steps.
// From y 340 to 280 in 20 frames the pointer moves 3 px a frame: 337, 334, down to 280.
void Drag(TestWorld& world, Vector2 from, Vector2 to, int frames) {
    painting_fixture::Mouse(from, 1);
    world.Step();
    for (int i = 1; i <= frames; ++i) {
        painting_fixture::Mouse(from + (to - from) * (float(i) / float(frames)));
        world.Step();
    }
    painting_fixture::Mouse(to, 0);
    world.Step();
}

// Counts from the last `Clear()` of the recorder, so a test clears it just before the stroke it
// measures.
int Paints(const TraceRecorder& trace) {
    return static_cast<int>(trace.Events("paint").size());
}

}  // namespace

TEST(PaintingInMatch, ThePaintButtonOpensPaintModeAndAStrokeAtTheCentreLandsOnTheHider) {
    GameHooks hooks;
    painting_fixture::Process flags;
    TestWorld world;
    // Declared after the world, so it is destroyed first and the trace is closed before the engine
    // goes.
    TraceRecorder trace;
    SelfPaintingController* painting = HidingInTheMatch(world);
    ASSERT_NE(painting, nullptr);
    EXPECT_TRUE(painting->enabled) << "every scene reference is there";
    EXPECT_TRUE(world.Log().Errors().empty());
    // The AI hiders in play show their slot colours on copies of their own.
    int coloured = 0;
    for (HexaSetter* setter : engine::FindObjectsOfType<HexaSetter>(false)) {
        ++coloured;
        ASSERT_FALSE(setter->InstancedMaterials().empty());
        EXPECT_EQ(setter->InstancedMaterials()[0]->GetColor("_SolidPaintColor"), setter->clr);
    }
    // The count also keeps the loop honest: with no setters found, its checks would pass without
    // testing anything.
    EXPECT_EQ(coloured, 2);
    world.Advance(0.5f);  // the fade in from black is over
    ASSERT_TRUE(engine::EventSystem::ClickObject(GameplayNames::kPaintButton))
        << ::testing::PrintToString(world.Log().Warnings());
    world.Step();
    EXPECT_TRUE(painting->IsPaintMode());
    EXPECT_TRUE(Obj(GameplayNames::kPaintStuff)->activeSelf());
    EXPECT_FALSE(Obj("Movement Controls")->activeSelf());
    EXPECT_TRUE(Obj(engine::VirtualInput::kPanelName)->activeSelf()) << "the look trackpad stays";
    world.Advance(0.5f);
    // Drops what entering paint mode and the wait have traced, so the events read below come from
    // the stroke.
    trace.Clear();
    // At the default paint zoom the centre of the screen is on the hider's upper body.
    Drag(world, {640, 340}, {640, 280}, 20);
    // A loose bound: 20 moving frames have to give at least 6 paint events, not one each.
    EXPECT_GT(Paints(trace), 5);
    EXPECT_EQ(trace.Events("paint")[0]["path"], "gpu");
    EXPECT_EQ(trace.Events("paint")[0]["size"], 1024);
    // The release at the end of `Drag` has closed the gesture.
    EXPECT_FALSE(painting->IsPaintGestureActive());

    // The exit button brings the movement controls back.
    ASSERT_TRUE(engine::EventSystem::ClickObject("Exit Paint Button"));
    world.Step();
    EXPECT_FALSE(painting->IsPaintMode());
    EXPECT_TRUE(Obj("Movement Controls")->activeSelf());
}

TEST(PaintingInMatch, ACatchInPaintModeEndsItAndNothingPaintsAfterwards) {
    GameHooks hooks;
    painting_fixture::Process flags;
    TestWorld world;
    TraceRecorder trace;
    SelfPaintingController* painting = HidingInTheMatch(world);
    // Entered by a direct call, since the button is covered by the first test.
    painting->EnterPaintMode();
    world.Step();
    auto* camera = engine::FindObjectOfType<ThirdPersonCamera>(true);
    ASSERT_TRUE(camera->IsPaintZoomMode());
    // Entering may have traced a mode change of its own; after this, the list holds only what the
    // catch causes.
    trace.Clear();
    // No step follows before the checks, so the catch has to undo paint mode within the call
    // itself.
    Comp<HiderTarget>(GameplayNames::kPlayerHider)->Catch();
    const auto modes = trace.Events("paint_mode");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["on"], false);
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
    EXPECT_FALSE(camera->IsPaintZoomMode());
    EXPECT_FALSE(Obj(GameplayNames::kPaintStuff)->activeSelf());
    EXPECT_EQ(Comp<engine::Text>("Hex Color Text")->text(), "#FFFFFF");
    // The catch is lasting: asking for paint mode again is refused.
    painting->EnterPaintMode();
    EXPECT_FALSE(painting->IsPaintMode());
    // The same path as the stroke that paints in the first test, now in 10 moves of 6 px.
    Drag(world, {640, 340}, {640, 280}, 10);
    EXPECT_EQ(Paints(trace), 0);
}

TEST(PaintingInMatch, TheEndOfTheMatchLeavesPaintModeInItsFirstFrameAndTheFinalScreenTakesNoPaint) {
    GameHooks hooks;
    painting_fixture::Process flags;
    TestWorld world;
    TraceRecorder trace;
    // Two seconds of match after the hiding time keep the wait for the result short.
    SelfPaintingController* painting = HidingInTheMatch(world, /*matchSeconds*/ 2.0f);
    painting->EnterPaintMode();
    trace.Clear();
    ASSERT_TRUE(StepUntil(
        world, [] { return TimerText() == "VICTORY"; }, 20));
    const auto modes = trace.Events("paint_mode");
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]["on"], false);
    // Stays -1 if no such text event was traced, which then fails the frame comparison below; with
    // several, the last one counts.
    int victoryFrame = -1;
    for (const auto& e : trace.Events("text")) {
        if (e["text"] == "VICTORY") victoryFrame = e["f"];
    }
    EXPECT_EQ(modes[0]["f"], victoryFrame) << "in the frame of the result";
    EXPECT_FALSE(Obj(engine::VirtualInput::kPanelName)->activeSelf()) << "the match's hiding wins";
    EXPECT_FALSE(Obj(GameplayNames::kPaintStuff)->activeSelf());
    // 300 frames at the default step of 1/60 s, enough for the final screen to be up.
    world.Advance(5.0f);
    ASSERT_TRUE(Obj(GameplayNames::kFinalScreen)->activeSelf());
    Drag(world, {640, 340}, {640, 280}, 10);
    EXPECT_EQ(Paints(trace), 0);
    EXPECT_FALSE(painting->IsPaintMode());
}
