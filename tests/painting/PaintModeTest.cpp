/*
 * Drives the painting controller with simulated mouse and touch input and reads the results from
 * its state, the scene's controls and a trace of paint events. Most tests start from a world
 * already in paint mode: they place the pointer, run a step so that the input is processed, then
 * check. What a press does depends on where it begins: on the body it paints, beside it it orbits,
 * on the panel it does neither. Several flags of the controller are static and outlive a scene, so
 * the tests also check that leaving, disabling and a catch clear them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Lifetime.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using namespace painting_fixture;

namespace {

// Adds up the stamps since the trace was last cleared. One event can hold a whole stroke, so the
// number of events would not do.
int StampsTraced(const TraceRecorder& trace) {
    int total = 0;
    for (const auto& e : trace.Events("paint"))
        total += e["stamps"].get<int>();
    return total;
}

struct PaintModeWorld {
    explicit PaintModeWorld(bool mobile = false) {
        Options o;
        o.mobile = mobile;
        // The options are captured by reference, which holds because they are used right here,
        // within the constructor.
        scene = world.Build([&o] { return Build(o); });
        scene.painting->EnterPaintMode();
        world.Step();
        // Dropped after entering, so the tests count only what their own input causes.
        trace.Clear();
    }
    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse, so the process outlives the world and the world outlives the trace.
    Process process;
    TestWorld world;
    TraceRecorder trace;
    Scene scene;
};

}  // namespace

TEST(PaintMode, EnteringAndLeavingSwapTheControlsAndDriveTheCamera) {
    Process process;
    TestWorld world;
    TraceRecorder trace;
    Scene s = world.Build([] { return Build(); });
    EXPECT_FALSE(s.paintRoot->activeSelf());
    EXPECT_TRUE(s.movement->activeSelf());
    trace.Clear();
    // Put off the default without telling the controller, so the 0.5 read below can come only from
    // entering paint mode.
    s.zoom->SetValueWithoutNotify(0.1f);
    s.painting->EnterPaintMode();
    EXPECT_TRUE(SelfPaintingController::PointerModeActive);
    EXPECT_TRUE(s.paintRoot->activeSelf());
    EXPECT_FALSE(s.movement->activeSelf());
    EXPECT_TRUE(s.gameplayCamera->IsPaintZoomMode());
    EXPECT_FLOAT_EQ(s.zoom->value(), 0.5f) << "the zoom bar starts at the default zoom";
    s.zoom->SetValue(1.0f);
    // The top end of the bar is the closest view; zooming in means a smaller camera distance.
    EXPECT_FLOAT_EQ(s.gameplayCamera->CurrentDistance(), s.gameplayCamera->minDistance);
    s.painting->ExitPaintMode();
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
    EXPECT_FALSE(s.gameplayCamera->IsPaintZoomMode());
    EXPECT_TRUE(s.movement->activeSelf());
    const auto modes = trace.Events("paint_mode");
    // One event for entering and one for leaving; setting the zoom in between may not count as a
    // change of mode.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0]["on"], true);
    EXPECT_EQ(modes[1]["on"], false);
}

TEST(PaintMode, APressOnTheBodyStampsAtOnceThenPaintsInStrokes) {
    PaintModeWorld w;
    Mouse(kBodyCentre, 1);
    w.world.Step();
    EXPECT_TRUE(w.scene.painting->IsPaintGestureActive());
    EXPECT_TRUE(SelfPaintingController::BlockCameraLook);
    EXPECT_EQ(StampsTraced(w.trace), 1) << "a single stamp on the press";
    // No button is given, so it stays held and the move continues the gesture.
    Mouse(kBodyCentre + Vector2(40, 0));
    w.world.Step();
    const auto events = w.trace.Events("paint");
    ASSERT_EQ(events.size(), 2u);
    // The stroke fills the 40 pixels between the two frames with stamps; a single one per frame
    // would leave gaps when the pointer moves fast.
    EXPECT_GT(events[1]["stamps"].get<int>(), 1) << "then a stroke from the previous point";
    EXPECT_FLOAT_EQ(w.scene.painting->BrushTargetAlpha(), w.scene.painting->brushPaintingAlpha);

    // Leaving the body and coming back: the first stamp back is a single one.
    Mouse({300, 360});
    // The step off the body has to be processed, because it breaks the stroke. Otherwise the
    // return would draw a line from the old point to the new one.
    w.world.Step();
    w.trace.Clear();
    Mouse(kBodyCentre);
    w.world.Step();
    ASSERT_EQ(w.trace.Events("paint").size(), 1u);
    EXPECT_EQ(w.trace.Events("paint")[0]["stamps"], 1);
    Mouse(kBodyCentre, 0);
    w.world.Step();
    EXPECT_FALSE(w.scene.painting->IsPaintGestureActive());
    EXPECT_FLOAT_EQ(w.scene.painting->BrushTargetAlpha(), w.scene.painting->brushHoverAlpha)
        << "hovering over the body after the release";
}

TEST(PaintMode, APressBesideTheBodyOrbitsWithoutATurnOnItsFirstFrame) {
    PaintModeWorld w;
    ThirdPersonCamera& cam = *w.scene.gameplayCamera;
    const float yaw = cam.Yaw();
    Mouse({200, 360}, 1);
    w.world.Step();
    // The kind of gesture is fixed by the press and kept until the release, which is why crossing
    // the body later paints nothing.
    EXPECT_TRUE(w.scene.painting->IsOrbitGestureActive());
    EXPECT_FLOAT_EQ(cam.Yaw(), yaw) << "no turn on the first frame";
    Mouse({300, 360});  // across the body, still orbiting
    w.world.Step();
    Mouse({640, 360});
    w.world.Step();
    EXPECT_TRUE(w.scene.painting->IsOrbitGestureActive());
    // From x = 200 to x = 640 is 440 pixels. They are scaled from the screen height of 720 to a
    // reference of 1080, so the turn is 660 times the sensitivity, the same on any resolution.
    EXPECT_NEAR(cam.Yaw() - yaw, 440.0f * cam.paintOrbitSensitivity * 1080.0f / 720.0f, 1e-3f);
    EXPECT_EQ(StampsTraced(w.trace), 0);
    EXPECT_FLOAT_EQ(w.scene.painting->BrushTargetAlpha(), 0.0f);
}

TEST(PaintMode, APressOnThePanelOrTheZoomBarNeverPaintsOrOrbitsEvenSlidingOntoTheBody) {
    // One start lies on the panel and the other on the zoom bar. Both presses belong to the
    // interface until the release, wherever the pointer goes.
    for (Vector2 start : {Vector2(1100, 300), Vector2(1240, 300)}) {
        PaintModeWorld w;
        const float yaw = w.scene.gameplayCamera->Yaw();
        Mouse(start, 1);
        w.world.Step();
        Mouse(kBodyCentre);
        w.world.Step();
        Mouse(kBodyCentre + Vector2(30, 0));
        w.world.Step();
        EXPECT_FALSE(w.scene.painting->IsPaintGestureActive());
        EXPECT_FALSE(w.scene.painting->IsOrbitGestureActive());
        EXPECT_EQ(StampsTraced(w.trace), 0) << start.x;
        EXPECT_FLOAT_EQ(w.scene.gameplayCamera->Yaw(), yaw);
    }
}

TEST(PaintMode, TheCursorShowsFaintlyOverTheBodyAndTheWheelSizesTheBrush) {
    PaintModeWorld w;
    SelfPaintingController& p = *w.scene.painting;
    Mouse(kBodyCentre);
    w.world.Step();
    // With no button held the cursor is only hinted at; off the body it vanishes.
    EXPECT_FLOAT_EQ(p.BrushTargetAlpha(), 0.24f);
    Mouse({200, 200});
    w.world.Step();
    EXPECT_FLOAT_EQ(p.BrushTargetAlpha(), 0.0f);
    struct Case {
        float wheel, expected;
    };
    // A fixed start for the cases below, which build on one another because the bar is not reset
    // between them.
    w.scene.brushSize->SetValueWithoutNotify(0.5f);
    // One notch is 0.075: 0.5 becomes 0.575, a scroll of 0.0005 is ignored as noise, and two
    // notches back give 0.425. Twenty would reach 1.925 and stop at 1; forty back would reach -2
    // and stop at 0.
    for (Case c :
         {Case{1, 0.575f}, Case{0.0005f, 0.575f}, Case{-2, 0.425f}, Case{20, 1.0f}, Case{-40, 0.0f}}) {
        engine::Input::FeedScroll({0, c.wheel});
        w.world.Step();
        EXPECT_NEAR(w.scene.brushSize->value(), c.expected, 1e-5f) << c.wheel;
    }
    // The bar is at 0 after the last case, so 28 is the cursor's smallest width.
    EXPECT_FLOAT_EQ(w.scene.brush->rectTransform()->sizeDelta().x, 28.0f) << "the cursor follows the size";
}

TEST(PaintMode, OnAPhoneAFingerDownBesideTheBodySkipsTheBakeAndTheSecondFingerIsIgnored) {
    PaintModeWorld w(/*mobile*/ true);
    SelfPaintingController& p = *w.scene.painting;
    engine::Input::FeedTouch(1, engine::TouchPhase::Began, kBodyCentre);
    w.world.Step();
    EXPECT_TRUE(p.IsPaintGestureActive());
    EXPECT_EQ(StampsTraced(w.trace), 1);
    engine::Input::FeedTouch(2, engine::TouchPhase::Began, {200, 200});
    // The second finger is fed first and rests beside the body, where a press of its own would
    // orbit. Touches are told apart by their id, so the stroke stays with finger 1.
    engine::Input::FeedTouch(1, engine::TouchPhase::Moved, kBodyCentre + Vector2(20, 0));
    w.world.Step();
    EXPECT_TRUE(p.IsPaintGestureActive()) << "the first finger is still followed";
    EXPECT_FALSE(p.IsOrbitGestureActive());
    engine::Input::FeedTouch(1, engine::TouchPhase::Ended, kBodyCentre + Vector2(20, 0));
    engine::Input::FeedTouch(2, engine::TouchPhase::Ended, {200, 200});
    w.world.Step();
    w.world.Step();
    // A finger resting over the panel: no bake, no ray.
    engine::Input::FeedTouch(3, engine::TouchPhase::Began, {1100, 300});
    w.world.Step();
    // Read after the step of the touch's beginning, so the count covers the 30 resting frames
    // alone.
    const int refreshes = p.HitSurfaceRefreshes();
    engine::Input::FeedTouch(3, engine::TouchPhase::Stationary, {1100, 300});
    for (int i = 0; i < 30; ++i)
        w.world.Step();
    EXPECT_EQ(p.HitSurfaceRefreshes(), refreshes);
}

TEST(PaintMode, DisablingClearsTheFlagsAndEnablingRestoresPaintMode) {
    PaintModeWorld w;
    Mouse(kBodyCentre, 1);
    w.world.Step();
    ASSERT_TRUE(SelfPaintingController::BlockCameraLook);
    w.scene.painting->enabled = false;
    // No step runs after the switch, so the static flags must be cleared by the disabling itself.
    // Left set, they would keep the camera blocked with no controller to free it.
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
    EXPECT_FALSE(SelfPaintingController::BlockCameraLook);
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    EXPECT_FALSE(w.scene.painting->IsPaintGestureActive());
    w.scene.painting->enabled = true;
    // The mode is remembered while the component is off; the interrupted stroke is not.
    EXPECT_TRUE(SelfPaintingController::PointerModeActive);
    EXPECT_TRUE(w.scene.painting->IsPaintMode());
}

TEST(ColorPicker, LabelsReadTheColourWithTextThatStandsOut) {
    struct Case {
        Color color;
        const char* text;
        bool dark;
    };
    // Infinity of either sign reads as 00 instead of being clamped to FF. Finite channels are
    // rounded: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex.
    const float inf = std::numeric_limits<float>::infinity();
    for (Case c : {Case{Color::white(), "#FFFFFF", true}, Case{Color::black(), "#000000", false},
                   Case{Color::red(), "#FF0000", false}, Case{Color::green(), "#00FF00", true},
                   Case{Color(0.5f, 0.5f, 0.5f, 1), "#808080", false},
                   Case{Color(inf, 0.5f, -inf, 1), "#008000", false}}) {
        EXPECT_EQ(SelfPaintingController::HexText(c.color), c.text);
        // Brightness is weighted by channel, not averaged: full green calls for dark text, full
        // red does not, and middle grey still takes light text.
        EXPECT_EQ(SelfPaintingController::NeedsDarkText(c.color), c.dark) << c.text;
    }
}

TEST(ColorPicker, ThePickerTintsItsButtonAndLeavingPaintModeCancelsIt) {
    PaintModeWorld w;
    SelfPaintingController& p = *w.scene.painting;
    engine::Graphic* graphic = w.scene.picker->targetGraphic.get();
    const Color normal = graphic->color();
    p.BeginColorPicking();
    EXPECT_TRUE(p.IsPickingColor());
    // The tint replaces the colour but keeps the button's own alpha.
    EXPECT_EQ(graphic->color(), Color(1, 0.78f, 0.2f, normal.a));
    ASSERT_NE(p.PickerCursor(), nullptr);
    EXPECT_TRUE(p.PickerCursor()->activeSelf());
    Mouse({200, 200}, 1);
    w.world.Step();
    // Leaves while the button is still down, so the release that would have finished the pick
    // comes outside paint mode and must not start a capture.
    p.ExitPaintMode();
    Mouse({200, 200}, 0);
    w.world.Step();
    w.world.Step();
    EXPECT_FALSE(p.IsPickingColor());
    EXPECT_FALSE(p.IsCaptureInProgress());
    EXPECT_EQ(graphic->color(), normal);
    EXPECT_EQ(p.ActiveColor(), Color::white()) << "no colour was taken";

    // Outside paint mode the button does nothing.
    p.BeginColorPicking();
    EXPECT_FALSE(p.IsPickingColor());
}

TEST(ColorPicker, APickEndsOnTheReleaseAndTakesTheFramesColourThere) {
    PaintModeWorld w;
    SelfPaintingController& p = *w.scene.painting;
    p.BeginColorPicking();
    Mouse({200, 200}, 1);
    // A press alone takes nothing yet; it only keeps the camera from turning until the release.
    w.world.Step();
    EXPECT_TRUE(SelfPaintingController::BlockCameraLook);
    Mouse({200, 200}, 0);
    w.world.Step();
    EXPECT_FALSE(p.IsPickingColor());
    EXPECT_FALSE(p.IsCaptureInProgress()) << "the capture ends with the frame";
    // Without OpenGL the frame reads as transparent black, taken with alpha 1.
    EXPECT_EQ(p.ActiveColor(), Color::black());
    EXPECT_EQ(w.scene.label->text(), "#000000");
    EXPECT_EQ(w.scene.label->color(), Color::white());
    EXPECT_EQ(w.scene.picker->targetGraphic->color(), Color::white()) << "the button is itself again";
    // Press and release belong to the pick as a whole, so the same pointer input must not reach
    // the brush.
    EXPECT_EQ(StampsTraced(w.trace), 0) << "a pick paints nothing";
}

TEST(ColorPicker, TheDesktopPreviewShowsTheColourButLeavesTheBrush) {
    PaintModeWorld w;
    SelfPaintingController& p = *w.scene.painting;
    ASSERT_EQ(w.scene.label->text(), "#FFFFFF");
    p.BeginColorPicking();
    Mouse({200, 200});
    // Time is advanced instead of running a single step, which gives the hovering preview room to
    // read the frame.
    w.world.Advance(0.2f);
    // Without OpenGL the frame reads black: the preview shows it, the brush stays white.
    EXPECT_EQ(w.scene.label->text(), "#000000");
    EXPECT_EQ(p.ActiveColor(), Color::white());
    EXPECT_EQ(w.scene.brush->color(), Color::white());
    EXPECT_TRUE(p.IsPickingColor());

    // During a capture the picker button does nothing.
    Mouse({200, 200}, 1);
    w.world.Step();
    Mouse({200, 200}, 0);
    w.world.Step();
    p.BeginColorPicking();
    EXPECT_TRUE(p.IsPickingColor()) << "armed again once the capture is over";
}

TEST(PaintMode, PaintingReleasesTheLookTrackpadUnderTheStroke) {
    PaintModeWorld w;
    // The body's centre lies on the trackpad's left edge: the press reaches both.
    Mouse(kBodyCentre + Vector2(10, 0), 1);
    w.world.Step();
    Mouse(kBodyCentre + Vector2(20, 0));
    w.world.Step();
    w.world.Step();
    EXPECT_TRUE(w.scene.painting->IsPaintGestureActive());
    // The trackpad has to let go, or the same drag would paint and turn the camera at once.
    EXPECT_FALSE(w.scene.trackpad->IsPressed());
    EXPECT_FALSE(SelfPaintingController::LookTrackpadPressed);
    Mouse(kBodyCentre, 0);
    w.world.Step();
}

TEST(CaughtLook, ACatchInPaintModeLeavesItForGoodAndKeepsTheBrushWhite) {
    for (bool mobile : {false, true}) {
        PaintModeWorld w(mobile);
        SelfPaintingController& p = *w.scene.painting;
        // A colour other than white and a painted spot make sure the white found later comes from
        // the catch and not from the starting state.
        p.SetActiveColor(Color(0.2f, 0.4f, 0.6f, 1));
        p.PaintAtScreenPosition(kBodyCentre);
        p.BeginColorPicking();
        Mouse({200, 200}, 1);
        w.world.Step();
        Mouse({200, 200}, 0);
        // The release starts a capture; the catch comes before the frame ends.
        p.SetEliminatedWhite();
        // Two steps let the frame end with the capture pending. A late result would read black
        // without OpenGL and would overwrite the white.
        w.world.Step();
        w.world.Step();
        EXPECT_FALSE(p.IsPaintMode());
        EXPECT_FALSE(SelfPaintingController::PointerModeActive);
        EXPECT_FALSE(w.scene.gameplayCamera->IsPaintZoomMode());
        EXPECT_FALSE(w.scene.paintRoot->activeSelf());
        EXPECT_TRUE(w.scene.movement->activeSelf());
        EXPECT_EQ(p.ActiveColor(), Color::white());
        EXPECT_EQ(w.scene.label->text(), "#FFFFFF");
        for (const auto& m : p.RuntimePlayerMaterials()) {
            EXPECT_EQ(m->GetColor("_SolidPaintColor"), Color::white());
            // Full coverage lays the solid colour over the whole surface, whatever was there
            // before.
            EXPECT_FLOAT_EQ(m->GetFloat("_SolidPaintCoverage"), 1.0f);
        }
        // On a phone the strokes also live in a pixel buffer, which must be fully transparent or
        // old paint would lie over the white.
        if (mobile) {
            for (const auto& px : p.MobilePaintPixels())
                ASSERT_EQ(px.a, 0);
        }
        p.EnterPaintMode();
        EXPECT_FALSE(p.IsPaintMode()) << "the paint button may still be on screen";
        w.trace.Clear();
        Mouse(kBodyCentre, 1);
        w.world.Step();
        // Refusing the mode has to stop the brush too: a press on the body leaves no event.
        EXPECT_TRUE(w.trace.Events("paint").empty());
        Mouse(kBodyCentre, 0);
        w.world.Step();
    }
}

TEST(CaughtLook, AControllerMissingItsReferencesSurvivesTheCatchAndTeardown) {
    Process process;
    TestWorld world;
    Options o;
    o.complete = false;
    Scene s = world.Build([&] { return Build(o); });
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"Self Painting is missing one or more scene references. "
                                       "Check the SelfPaintingController on MainCanvas."});
    EXPECT_FALSE(s.painting->enabled);
    EXPECT_FALSE(SelfPaintingController::PointerModeActive);
    EXPECT_EQ(s.body->sharedMaterials()[0]->name(), "Body") << "the materials stay untouched";
    // These calls can still arrive from other objects after the set-up has failed. Each must cope
    // with the references that are absent, and the mode must stay off.
    s.painting->SetEliminatedWhite();
    s.painting->SetActiveColor(Color::red());
    s.painting->EnterPaintMode();
    EXPECT_FALSE(s.painting->IsPaintMode());
    engine::Destroy(s.painting->gameObject());
    // The step carries out the destruction, so the teardown also runs on a controller that never
    // got ready.
    world.Step();
}
