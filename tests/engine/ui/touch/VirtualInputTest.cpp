/*
 * Drives the on-screen joystick, look trackpad and buttons with fed touches, mouse and keys, and
 * reads the outcome through VirtualInput as game code would. Input is fed first and takes effect
 * at the next world.Step(), so the checks follow a step. Controls are created and stepped once
 * before a finger lands on them. Axes are checked for which source wins, buttons for edges that
 * last one frame, and the final scene for how controls share touches with UI drawn above them. The
 * mobile flag decides whether mouse and keyboard count at all.
 */
#include "engine/ui/touch/VirtualInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/touch/Joystick.h"
#include "engine/ui/touch/LookTrackpad.h"
#include "engine/ui/touch/VirtualButton.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::KeyCode;
using engine::Rect;
using engine::TouchPhase;
using engine::Vector2;
using engine::VirtualInput;

namespace {

Vector2 Axes() {
    return {VirtualInput::GetAxisRaw("Horizontal"), VirtualInput::GetAxisRaw("Vertical")};
}

Vector2 Look() {
    return {VirtualInput::GetAxisRaw("Mouse X"), VirtualInput::GetAxisRaw("Mouse Y")};
}

// A radius of 0 makes the stick use half the rectangle's size: in a 200-wide rectangle a push of
// 11 pixels reads 0.11.
engine::Joystick* MakeJoystick(Rect rect, float radius = 0.0f) {
    auto* j = engine::GameObject::Create("Joystick")->AddComponent<engine::Joystick>();
    j->screenRect = rect;
    j->radius = radius;
    return j;
}

engine::LookTrackpad* MakeTrackpad(Rect rect) {
    auto* pad = engine::GameObject::Create("Look Trackpad")->AddComponent<engine::LookTrackpad>();
    pad->screenRect = rect;
    return pad;
}

// A finger that goes down at `from` (one frame), then moves to `to` (one more frame).
void DragFinger(TestWorld& world, int finger, Vector2 from, Vector2 to) {
    Input::FeedTouch(finger, TouchPhase::Began, from);
    // The touch gets a frame of its own before it moves, because a control decides from where the
    // finger went down whether the drag belongs to it.
    world.Step();
    Input::FeedTouch(finger, TouchPhase::Moved, to);
    world.Step();
}

}  // namespace

// Deflection is the offset from the centre divided by the radius, and shortened to length 1 only
// when longer. Pointer (400, 400) is off by (200, 200), which gives (2, 2) and is scaled back to
// 0.7071 on both axes. With radius 50, an offset of (5.5, -20) gives (0.11, -0.4).
TEST(Joystick, GivesTheRawDeflectionClampedToTheUnitCircle) {
    struct Case {
        const char* what;
        float radius;
        Vector2 pointer;
        Vector2 expected;
    };
    // The rectangle is 200 x 200 at (100, 100): centre (200, 200), radius 100 unless given.
    const Case cases[] = {
        {"a small push stays as it is", 0, {211, 200}, {0.11f, 0}},
        {"down and left", 0, {189, 150}, {-0.11f, -0.5f}},
        {"at the centre", 0, {200, 200}, {0, 0}},
        {"on the rim", 0, {260, 280}, {0.6f, 0.8f}},
        {"beyond the rim along an axis", 0, {450, 200}, {1, 0}},
        {"beyond the rim on a diagonal", 0, {400, 400}, {0.70710677f, 0.70710677f}},
        {"an explicit radius", 50, {205.5f, 180}, {0.11f, -0.4f}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        MakeJoystick({100, 100, 200, 200}, c.radius);
        world.Step();
        DragFinger(world, 0, {200, 200}, c.pointer);
        Vector2 got = Axes();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), got.x) << "no smoothing: " << c.what;
    }
}

TEST(Joystick, OnlyADragThatStartsInsideSteersAndLiftingCentresIt) {
    TestWorld world;
    MakeJoystick({100, 100, 200, 200});
    world.Step();
    // The drag ends well inside the rectangle, at what would be a deflection of 0.5, yet does
    // nothing because of where it began.
    DragFinger(world, 0, {50, 50}, {250, 200});  // began outside
    EXPECT_EQ(Axes(), Vector2(0, 0));
    Input::FeedTouch(0, TouchPhase::Ended, {250, 200});
    world.Step(2);

    // Offset is measured from the stick's centre, not from the first touch: 400 - 200 = 200 pixels
    // is twice the radius and is clamped to 1.
    DragFinger(world, 1, {190, 200}, {400, 200});  // began inside, off centre, dragged out
    EXPECT_EQ(Axes(), Vector2(1, 0)) << "the stick keeps its pointer outside its rectangle";
    Input::FeedTouch(1, TouchPhase::Ended, {400, 200});
    world.Step();
    EXPECT_EQ(Axes(), Vector2(0, 0));
}

TEST(Joystick, TheFirstTouchPointDeflectsAtOnceWhenItIsOffCentre) {
    TestWorld world;
    MakeJoystick({100, 100, 200, 200});
    world.Step();
    // No move follows: 55 pixels above the centre over a radius of 100 reads 0.55 from the first
    // frame of the touch.
    Input::FeedTouch(0, TouchPhase::Began, {200, 255});
    world.Step();
    EXPECT_FLOAT_EQ(Axes().y, 0.55f);
}

TEST(TouchControls, EachFingerIsItsOwnPointer) {
    TestWorld world;
    MakeJoystick({0, 0, 200, 200});
    auto* pad = MakeTrackpad({640, 0, 640, 720});
    world.Step();
    // The ids are neither 0 and 1 nor consecutive, so controls have to go by the finger's id and
    // not by its place in a list.
    Input::FeedTouch(4, TouchPhase::Began, {100, 100});
    Input::FeedTouch(9, TouchPhase::Began, {900, 300});
    world.Step();
    Input::FeedTouch(4, TouchPhase::Moved, {100, 150});
    Input::FeedTouch(9, TouchPhase::Moved, {930, 290});
    world.Step();
    EXPECT_FLOAT_EQ(Axes().y, 0.5f);
    EXPECT_TRUE(pad->IsPressed());
    EXPECT_FLOAT_EQ(Look().x, 3.0f) << "30 pixels at the default sensitivity of 0.1";
    EXPECT_FLOAT_EQ(Look().y, -1.0f);

    // A third finger landing on the held stick takes nothing from the first.
    Input::FeedTouch(5, TouchPhase::Began, {10, 10});
    // Fed again at the same spot: look input is the movement of one frame, so it falls to 0 while
    // the finger stays down. The stick reads a position and keeps its 0.5.
    Input::FeedTouch(9, TouchPhase::Moved, {930, 290});
    world.Step();
    EXPECT_FLOAT_EQ(Axes().y, 0.5f);
    EXPECT_EQ(Look(), Vector2(0, 0)) << "a finger at rest gives no look input";

    // The trackpad's finger lifting leaves the stick alone.
    Input::FeedTouch(9, TouchPhase::Ended, {930, 290});
    world.Step();
    EXPECT_FALSE(pad->IsPressed());
    EXPECT_FLOAT_EQ(Axes().y, 0.5f);
}

// A release drops the finger that holds the pad without that finger being lifted. Its later moves
// must not press the pad again, since only a Began event can.
TEST(LookTrackpad, AfterReleaseAllTouchesItStaysUnpressedUntilANewTouchBegins) {
    TestWorld world;
    auto* pad = MakeTrackpad({0, 0, 500, 500});
    world.Step();
    DragFinger(world, 1, {100, 100}, {120, 100});
    ASSERT_TRUE(pad->IsPressed());
    pad->ReleaseAllTouches();
    EXPECT_FALSE(pad->IsPressed());
    for (int i = 0; i < 3; ++i) {
        Input::FeedTouch(1, TouchPhase::Moved, {130.0f + 10.0f * i, 100});
        world.Step();
        EXPECT_FALSE(pad->IsPressed()) << "the released finger is still down and moving, frame " << i;
        EXPECT_EQ(Look(), Vector2(0, 0));
    }
    // A second finger that was already down when the trackpad let go does not count either.
    Input::FeedTouch(2, TouchPhase::Began, {300, 300});
    world.Step();
    EXPECT_TRUE(pad->IsPressed()) << "a finger that began after the release presses it";
    pad->ReleaseAllTouches();
    // Both fingers are lifted first, so that the Began that follows for id 1 is a new touch and
    // not the one that was released.
    Input::FeedTouch(2, TouchPhase::Ended, {300, 300});
    Input::FeedTouch(1, TouchPhase::Ended, {160, 100});
    world.Step(2);
    Input::FeedTouch(1, TouchPhase::Began, {50, 50});  // the same id, a new touch
    world.Step();
    EXPECT_TRUE(pad->IsPressed());
    EXPECT_EQ(pad->ScreenRect().width, 500);
}

TEST(LookTrackpad, OnADesktopTheMouseDragsItAndTheRightButtonLooksAnywhere) {
    TestWorld world;
    auto* pad = MakeTrackpad({640, 0, 640, 720});
    Input::FeedMousePosition({700, 100});
    world.Step();
    // The button goes down with the pointer at (700, 100), inside the pad, so the left button acts
    // like a finger there. The move of (20, -10) at 0.1 gives (2, -1).
    Input::FeedMouseButton(0, true);
    world.Step();
    EXPECT_TRUE(pad->IsPressed());
    Input::FeedMousePosition({720, 90});
    world.Step();
    EXPECT_EQ(Look(), Vector2(2.0f, -1.0f));
    Input::FeedMouseButton(0, false);
    world.Step();
    EXPECT_FALSE(pad->IsPressed());

    Input::FeedMousePosition({100, 100});  // outside the trackpad, left button up
    world.Step();
    EXPECT_EQ(Look(), Vector2(0, 0)) << "plain mouse motion does not look";
    // Held outside the pad, the right button still turns the view: (50, -20) at 0.1 gives (5, -2).
    Input::FeedMouseButton(1, true);
    world.Step();
    Input::FeedMousePosition({150, 80});
    world.Step();
    EXPECT_EQ(Look(), Vector2(5.0f, -2.0f));
    // The new sensitivity applies to the drag already under way: 10 pixels at 0.5 give 5.
    VirtualInput::SetLookSensitivity(0.5f);
    Input::FeedMousePosition({160, 80});
    world.Step();
    EXPECT_EQ(Look(), Vector2(5.0f, 0.0f));

    // The right button is still held, so the 40 pixels moved next would count if the platform flag
    // did not rule the mouse out.
    engine::Application::SetMobilePlatform(true);
    Input::FeedMousePosition({200, 80});
    world.Step();
    EXPECT_EQ(Look(), Vector2(0, 0)) << "a phone has no mouse to look with";
}

// Opposite keys cancel, and two keys for the same direction still give 1, not 2. Unlike the stick,
// the keyboard is not held to the unit circle: down and left together read (-1, -1).
TEST(VirtualInputAxes, TheKeyboardSteersOnADesktopOnly) {
    struct Case {
        std::vector<KeyCode> keys;
        Vector2 expected;
    };
    const Case cases[] = {
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::UpArrow}, {0, 1}},
        {{KeyCode::S}, {0, -1}},
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, {-1, -1}},
        {{KeyCode::D}, {1, 0}},
        {{KeyCode::A, KeyCode::D}, {0, 0}},
        {{KeyCode::A, KeyCode::W, KeyCode::UpArrow}, {-1, 1}},
    };
    for (const Case& c : cases) {
        for (bool mobile : {false, true}) {
            TestWorld world;
            engine::Application::SetMobilePlatform(mobile);
            for (KeyCode k : c.keys)
                Input::FeedKey(k, true);
            world.Step();
            EXPECT_EQ(Axes(), mobile ? Vector2(0, 0) : c.expected)
                << Input::KeyName(c.keys[0]) << " mobile " << mobile;
        }
    }
}

TEST(VirtualInputAxes, AHeldJoystickWinsOverTheKeyboardAndAScriptedStickOverBoth) {
    TestWorld world;
    MakeJoystick({0, 0, 200, 200});
    // D stays down to the end, so an x of 0 in the later checks shows that the stronger source
    // replaces the keyboard rather than adding to it.
    Input::FeedKey(KeyCode::D, true);
    world.Step();
    EXPECT_EQ(Axes(), Vector2(1, 0));
    DragFinger(world, 0, {100, 100}, {100, 130});
    EXPECT_FLOAT_EQ(Axes().x, 0.0f);
    EXPECT_FLOAT_EQ(Axes().y, 0.3f);
    VirtualInput::HoldStick({0, 3});
    world.Step();
    EXPECT_EQ(Axes(), Vector2(0, 1)) << "clamped to the unit circle";
    // The finger has not been lifted, so letting go of the scripted stick brings back the
    // joystick's 0.3 and not the keyboard.
    VirtualInput::ReleaseStick();
    world.Step();
    EXPECT_FLOAT_EQ(Axes().y, 0.3f);
}

TEST(VirtualInputAxes, ADisabledJoystickLetsGoAndUnknownNamesReadZeroWithOneWarning) {
    TestWorld world;
    auto* j = MakeJoystick({0, 0, 200, 200});
    // Renamed before the first step, so the stick feeds Steer and leaves Horizontal at 0.
    j->horizontalAxisName = "Steer";
    world.Step();
    DragFinger(world, 0, {100, 100}, {150, 100});
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Steer"), 0.5f);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 0.0f);
    // Hidden while the finger is still down: the deflection must go to 0 rather than stay at its
    // last value, and the axis name must remain known.
    j->gameObject()->SetActive(false);
    world.Step();
    EXPECT_EQ(j->value(), Vector2(0, 0));
    EXPECT_EQ(VirtualInput::GetAxisRaw("Steer"), 0.0f);
    EXPECT_TRUE(world.Log().Warnings().empty()) << "a hidden joystick's axis still exists";
    EXPECT_EQ(VirtualInput::GetAxisRaw("Nitro"), 0.0f);
    // Read twice on purpose: the log below holds a single warning for this name, followed by the
    // one for the button.
    EXPECT_EQ(VirtualInput::GetAxisRaw("Nitro"), 0.0f);
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_EQ(world.Log().Warnings(),
              (std::vector<std::string>{"VirtualInput: there is no axis named \"Nitro\".",
                                        "VirtualInput: there is no button named \"Fire\"."}));
}

namespace {

// Counts, per reader, the frames in which "Jump" read down, held and up.
struct JumpReads {
    int down = 0, held = 0, up = 0;
    void Read() {
        // A bool adds 0 or 1, so over a run of frames the sums are the number of frames in which
        // the reading was true.
        down += VirtualInput::GetButtonDown("Jump");
        held += VirtualInput::GetButton("Jump");
        up += VirtualInput::GetButtonUp("Jump");
    }
};

}  // namespace

// Reading an edge must not use it up: two objects' updates and a late update in the same frame all
// have to see the same press. A press and release that fall between two frames still count as one
// frame held, with one down and one up.
TEST(VirtualButtons, JumpIsDownForExactlyOneFrameForEveryReader) {
    struct Case {
        const char* what;
        bool mobile;
        std::function<void(TestWorld&)> press;
        int held;
    };
    const Case cases[] = {
        {"Space held three frames", false,
         [](TestWorld& w) {
             Input::FeedKey(KeyCode::Space, true);
             w.Step(3);
             Input::FeedKey(KeyCode::Space, false);
             w.Step(3);
         },
         3},
        {"Space tapped between two frames", false,
         [](TestWorld& w) {
             // Both events arrive before a single step, so the key is already up when the frame
             // runs. The remaining steps leave room for the up edge.
             Input::FeedKey(KeyCode::Space, true);
             Input::FeedKey(KeyCode::Space, false);
             w.Step(4);
         },
         1},
        {"the on-screen button held two frames", true,
         [](TestWorld& w) {
             Input::FeedTouch(3, TouchPhase::Began, {1200, 100});
             w.Step(2);
             Input::FeedTouch(3, TouchPhase::Ended, {1200, 100});
             w.Step(3);
         },
         2},
        {"the mouse clicking the on-screen button within one frame", false,
         [](TestWorld& w) {
             Input::FeedMousePosition({1200, 100});
             Input::FeedMouseButton(0, true);
             Input::FeedMouseButton(0, false);
             w.Step(3);
         },
         1},
        {"Space on a phone does nothing", true,
         [](TestWorld& w) {
             Input::FeedKey(KeyCode::Space, true);
             w.Step(3);
         },
         0},
    };
    for (const Case& c : cases) {
        // Declared before the world because the probes' callbacks hold references to these tallies
        // while it runs.
        JumpReads first, second, late;
        TestWorld world;
        engine::Application::SetMobilePlatform(c.mobile);
        auto* button = engine::GameObject::Create("Jump")->AddComponent<engine::VirtualButton>();
        // The name is left at its default, which the readers expect to be Jump. The rectangle runs
        // from (1150, 50) to (1250, 150), so the presses at (1200, 100) hit its middle.
        button->screenRect = {1150, 50, 100, 100};
        auto* a = engine::GameObject::Create("Locomotion")->AddComponent<Probe>();
        auto* b = engine::GameObject::Create("Climbing")->AddComponent<Probe>();
        a->onUpdate = [&first](Probe&) { first.Read(); };
        b->onUpdate = [&second](Probe&) { second.Read(); };
        b->onLateUpdate = [&late](Probe&) { late.Read(); };
        world.Step();
        c.press(world);
        for (const JumpReads* r : {&first, &second, &late}) {
            // A press of whatever length gives one down and one up; a case that is never held
            // gives neither.
            int expectedEdges = c.held > 0 ? 1 : 0;
            EXPECT_EQ(r->down, expectedEdges) << c.what;
            EXPECT_EQ(r->up, expectedEdges) << c.what;
            EXPECT_EQ(r->held, c.held) << c.what;
        }
    }
}

TEST(VirtualButtons, AnOnScreenButtonCanStandForAKey) {
    TestWorld world;
    auto* run = engine::GameObject::Create("Run Button")->AddComponent<engine::VirtualButton>();
    run->buttonName = "Run";
    // Ties the button to a key as well as a name, so one touch answers both GetKey and GetButton
    // on VirtualInput.
    run->key = KeyCode::LeftShift;
    run->screenRect = {0, 0, 100, 100};
    world.Step();
    Input::FeedTouch(0, TouchPhase::Began, {50, 50});
    world.Step();
    EXPECT_TRUE(VirtualInput::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(VirtualInput::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(VirtualInput::GetButtonDown("Run"));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift)) << "the keyboard itself is untouched";
    world.Step();
    EXPECT_TRUE(VirtualInput::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(VirtualInput::GetKeyDown(KeyCode::LeftShift));
    Input::FeedTouch(0, TouchPhase::Ended, {50, 50});
    world.Step();
    EXPECT_TRUE(VirtualInput::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(VirtualInput::GetKey(KeyCode::LeftShift));
    Input::FeedKey(KeyCode::C, true);
    world.Step();
    EXPECT_TRUE(VirtualInput::GetKeyDown(KeyCode::C)) << "plain keys read through the kit";
}

// The panel is inactive and sits below a canvas, so the lookup has to take in hidden objects and
// children. Before it exists the result is null.
TEST(VirtualInputPanel, IsFoundByNameEvenWhileHidden) {
    TestWorld world;
    EXPECT_EQ(VirtualInput::panel(), nullptr);
    auto* canvas = engine::GameObject::Create("Canvas");
    auto* panel = engine::GameObject::Create(VirtualInput::kPanelName, canvas->transform());
    panel->SetActive(false);
    EXPECT_EQ(VirtualInput::panel(), panel);
}

TEST(TouchControls, OnAUiObjectTheRectTransformIsTheRectangleAndButtonsAboveKeepTheirTouches) {
    TestWorld world;
    auto* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeEventSystem();
    // The trackpad covers the right half; a button is drawn over part of it.
    auto* padImage = uitest::MakeImage("Look Trackpad", canvas->transform(), {640, 0}, {640, 720});
    // No screenRect is set on the pad or the stick, so the rectangle has to come from the
    // RectTransform; the checks on x and width confirm it for the pad.
    auto* pad = padImage->gameObject()->AddComponent<engine::LookTrackpad>();
    // Created after the trackpad under the same canvas, so it lies above the pad and takes the
    // touches that begin on it.
    uitest::MakeImage("Shoot Button", canvas->transform(), {1100, 40}, {120, 120});
    auto* stickGo = engine::GameObject::Create("Joystick", canvas->transform());
    uitest::Place(stickGo, {40, 40}, {160, 160});
    stickGo->AddComponent<engine::Joystick>();
    world.Step();
    EXPECT_EQ(pad->ScreenRect().x, 640);
    EXPECT_EQ(pad->ScreenRect().width, 640);

    Input::FeedTouch(1, TouchPhase::Began, {1150, 100});  // on the button
    Input::FeedTouch(2, TouchPhase::Began, {120, 120});   // the joystick's centre (it has no graphic)
    world.Step();
    EXPECT_FALSE(pad->IsPressed());
    // The finger slides off the button onto bare trackpad, and the pad still ignores it because
    // the touch belongs to the button.
    Input::FeedTouch(1, TouchPhase::Moved, {1000, 300});
    // The stick is 160 wide, so its radius is 80 and a push of 40 pixels from the centre at (120,
    // 120) reads 0.5.
    Input::FeedTouch(2, TouchPhase::Moved, {120, 160});
    world.Step();
    EXPECT_FALSE(pad->IsPressed()) << "a touch that began on the button never turns the camera";
    EXPECT_EQ(Look(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Axes().y, 0.5f);

    // The button's finger is still down, yet a new one on the bare part of the pad presses it.
    Input::FeedTouch(3, TouchPhase::Began, {800, 500});  // bare trackpad
    world.Step();
    EXPECT_TRUE(pad->IsPressed());
}
