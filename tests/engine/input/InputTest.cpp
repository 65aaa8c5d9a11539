/*
 * Checks the input state by queuing events through the Feed calls, running frames with
 * TestWorld::Step, and reading back what Input reports. The order feed, Step, read matters: an
 * event fed between frames does not show until the next Step begins a frame. Input is static, so
 * the tests hold no input object; each builds a TestWorld of its own to start from a fresh state.
 * Keys and buttons are compared as KeyFrame values and fingers as lists of TouchView, so that one
 * assertion covers a whole frame's answer. Probe components and an engine hook stand in for game
 * code that reads or feeds input in the middle of a frame.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// One frame's three answers for a key or button, compared together so that a wrong edge can't pass
// unnoticed beside a right held state.
struct KeyFrame {
    bool held, down, up;
    bool operator==(const KeyFrame&) const = default;
};

// The braces fill KeyFrame in declaration order, so these calls must stay in the order held, down,
// up.
KeyFrame ReadKey(KeyCode k) {
    return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)};
}

KeyFrame ReadMouse(int b) {
    return {Input::GetMouseButton(b), Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b)};
}

}  // namespace

TEST(InputKeys, DownAndUpHoldForExactlyTheFrameAfterTheyWereFed) {
    TestWorld world;
    world.Step();
    Input::FeedKey(KeyCode::C, true);
    EXPECT_EQ(ReadKey(KeyCode::C), (KeyFrame{false, false, false})) << "fed, but the frame has not begun";
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::C), (KeyFrame{true, true, false}));
    // No event was fed before this frame, so the key stays held while its down edge lapses.
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::C), (KeyFrame{true, false, false}));
    Input::FeedKey(KeyCode::C, false);
    // The release frame reads not held and up at once: held is the state after the frame's events,
    // up is the change that led to it.
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::C), (KeyFrame{false, false, true}));
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::C), (KeyFrame{false, false, false}));
}

TEST(InputKeys, APressAndReleaseBetweenTwoFramesIsSeenForOneFrame) {
    TestWorld world;
    world.Step();
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedMouseButton(1, true);
    Input::FeedMouseButton(1, false);
    world.Step();
    // Held is the final state, so it is false, but both edges are kept. A reader that polls once a
    // frame would otherwise miss the tap entirely.
    EXPECT_EQ(ReadKey(KeyCode::Space), (KeyFrame{false, true, true}));
    EXPECT_EQ(ReadMouse(1), (KeyFrame{false, true, true}));
    EXPECT_TRUE(Input::anyKeyDown());
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::Space), (KeyFrame{false, false, false}));
    EXPECT_EQ(ReadMouse(1), (KeyFrame{false, false, false}));
    EXPECT_FALSE(Input::anyKeyDown());

    // Held, then let go and pressed again in between: both edges, and held.
    Input::FeedKey(KeyCode::Space, true);
    world.Step();
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedKey(KeyCode::Space, true);
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::Space), (KeyFrame{true, true, true}));
    // Feeding the state a key is already in changes nothing.
    Input::FeedKey(KeyCode::Space, true);
    // The key was held already, so the repeated press gives no second down edge, and the edges of
    // the frame before have lapsed.
    world.Step();
    EXPECT_EQ(ReadKey(KeyCode::Space), (KeyFrame{true, false, false}));
}

TEST(InputKeys, EveryReaderOfAFrameSeesTheSameState) {
    // Declared before the world, so it is destroyed after it, and the reference held by the
    // callbacks stays valid for as long as the world exists.
    std::vector<std::string> seen;
    TestWorld world;
    auto* a = engine::GameObject::Create("A")->AddComponent<Probe>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Probe>();
    auto read = [&seen](Probe& p) {
        if (Input::GetKeyDown(KeyCode::Z)) seen.push_back(p.gameObject()->name() + " update");
    };
    a->onUpdate = read;
    b->onUpdate = read;
    // A later reader in the same frame: asking for the edge in an update must not use it up for
    // the late update.
    b->onLateUpdate = [&seen](Probe&) {
        if (Input::GetKeyDown(KeyCode::Z)) seen.push_back("B late");
    };
    world.Step();
    Input::FeedKey(KeyCode::Z, true);
    // Three frames, yet three entries in all: the first frame gives one per reader, and the next
    // two give none because the down edge has gone.
    world.Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"A update", "B update", "B late"}));
}

TEST(InputKeys, EventsFedDuringTheInputPhaseBelongToThatFrame) {
    TestWorld world;
    Input::EnsureInstalled();  // the roll-over goes first, as it does for every input module
    int frame = 0;
    // Counts frames from inside the Input phase and feeds Q in the second. The same counter tells
    // the reader's update which frame it is in.
    world.Engine().AddHook(engine::FramePhase::Input, [&frame] {
        if (++frame == 2) Input::FeedKey(KeyCode::Q, true);
    });
    bool downInUpdate = false;
    auto* p = engine::GameObject::Create("Reader")->AddComponent<Probe>();
    // Reads in the update of the very frame whose Input phase fed the key, before another Step
    // could make the press visible.
    p->onUpdate = [&](Probe&) {
        if (frame == 2) downInUpdate = Input::GetKeyDown(KeyCode::Q);
    };
    world.Step(2);
    EXPECT_TRUE(downInUpdate);
    // Fed after the Input phase (in an update): the next frame's.
    p->onUpdate = [](Probe&) { Input::FeedKey(KeyCode::Q, false); };
    // The release is fed during this frame's update, after its input was settled, so the check
    // that follows still finds no up edge.
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Q));
    // Without this the callback would feed the release again in the next frame, the one under
    // test.
    p->onUpdate = nullptr;
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
}

TEST(InputKeys, ANewEngineStartsWithNothingHeldOrQueued) {
    {
        // The inner scope ends this world before the next is built, leaving a held key, a queued
        // press and a locked cursor behind for the new one to be free of.
        TestWorld world;
        Input::FeedKey(KeyCode::LeftShift, true);
        world.Step();
        ASSERT_TRUE(Input::GetKey(KeyCode::LeftShift));
        Input::FeedKey(KeyCode::A, true);  // never applied
        Input::SetCursorLocked(true);
    }
    TestWorld world;
    // Read before the first Step: the old state must be gone once the new world exists, not merely
    // after its first frame.
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::cursorLocked());
    EXPECT_TRUE(Input::cursorVisible());
    // If the queued press of A had outlived its world, this frame would apply it.
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Input::FeedKey(KeyCode::W, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "the roll-over runs in the new engine";
}

TEST(InputMouse, PositionDeltaScrollAndTextAreTheFramesOwn) {
    TestWorld world;
    Input::FeedMousePosition({100, 50});
    world.Step();
    Input::FeedMousePosition({110, 40});
    // Two moves in one frame: the last position wins, and the delta runs from the previous frame's
    // position, (130, 45) - (100, 50) = (30, -5). Scroll steps add up, 1 + 0.5 = 1.5, and text is
    // joined in the order it was fed.
    Input::FeedMousePosition({130, 45});
    Input::FeedScroll({0, 1});
    Input::FeedScroll({0, 0.5f});
    Input::FeedText("2");
    Input::FeedText("5");
    world.Step();
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(130, 45, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(30, -5));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1.5f));
    EXPECT_EQ(Input::inputString(), "25");
    // With nothing fed, the position stays where it was, while delta, scroll and text start again
    // from empty.
    world.Step();
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(130, 45, 0));
    EXPECT_EQ(Input::mousePositionDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

// Covers indices past either end as well as the None and Count key codes. They must not raise
// anyKeyDown either, which would report a press that no key accounts for.
TEST(InputMouse, OutOfRangeButtonsAndKeysReadUpAndAreIgnored) {
    TestWorld world;
    Input::FeedMouseButton(7, true);
    Input::FeedKey(KeyCode::None, true);
    Input::FeedKey(KeyCode::Count, true);
    world.Step();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
    EXPECT_FALSE(Input::anyKeyDown());
}

namespace {

// The parts of a touch that the tests compare. The position is the one for the frame and the delta
// is the way covered since the frame before.
struct TouchView {
    int id;
    TouchPhase phase;
    Vector2 position, delta;
    bool operator==(const TouchView&) const = default;
};

// Copies the touches in index order, so comparing the result checks their number and order along
// with their contents.
std::vector<TouchView> Touches() {
    std::vector<TouchView> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch t = Input::GetTouch(i);
        out.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    return out;
}

}  // namespace

TEST(InputTouches, ATouchBeginsMovesRestsAndEndsOneFrameAtATime) {
    TestWorld world;
    Input::FeedTouch(3, TouchPhase::Began, {10, 10});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{3, TouchPhase::Began, {10, 10}, {0, 0}}}));
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{3, TouchPhase::Stationary, {10, 10}, {0, 0}}}));
    Input::FeedTouch(3, TouchPhase::Moved, {14, 10});
    // Several moves within a frame merge into one: the last position counts, and the delta is the
    // whole way from (10, 10) to (20, 13).
    Input::FeedTouch(3, TouchPhase::Moved, {20, 13});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{3, TouchPhase::Moved, {20, 13}, {10, 3}}}));
    // A move to the place where the finger already is counts as resting, so the phase is judged by
    // the distance and not by the event.
    Input::FeedTouch(3, TouchPhase::Moved, {20, 13});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{3, TouchPhase::Stationary, {20, 13}, {0, 0}}}));
    // The end may carry a last bit of movement, here (1, 0). The touch stays listed for that one
    // frame and is gone in the next.
    Input::FeedTouch(3, TouchPhase::Ended, {21, 13});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{3, TouchPhase::Ended, {21, 13}, {1, 0}}}));
    world.Step();
    EXPECT_TRUE(Touches().empty());
}

TEST(InputTouches, ATapBetweenTwoFramesShowsBeganThenEndedWhereItStartedAndStopped) {
    TestWorld world;
    Input::FeedTouch(0, TouchPhase::Began, {5, 5});
    Input::FeedTouch(0, TouchPhase::Moved, {8, 9});
    // Three events for one frame, but a touch has one phase per frame, so the end has to wait for
    // the next one. Began keeps the starting point (5, 5), and Ended then reports (9, 9) with the
    // whole way of (4, 4), the move in between being folded in.
    Input::FeedTouch(0, TouchPhase::Ended, {9, 9});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, TouchPhase::Began, {5, 5}, {0, 0}}}));
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, TouchPhase::Ended, {9, 9}, {4, 4}}}));
    world.Step();
    EXPECT_TRUE(Touches().empty());
}

TEST(InputTouches, FingersKeepTheOrderTheyBeganInAndAReusedIdIsANewTouch) {
    TestWorld world;
    Input::FeedTouch(7, TouchPhase::Began, {1, 1});
    Input::FeedTouch(2, TouchPhase::Began, {2, 2});
    world.Step();
    Input::FeedTouch(7, TouchPhase::Ended, {1, 1});
    Input::FeedTouch(7, TouchPhase::Began, {50, 50});  // the same finger down again
    Input::FeedTouch(2, TouchPhase::Moved, {3, 2});
    // The id ends and begins again within one frame. The end is shown now and the new touch is
    // held back a frame, so both are seen and the delta doesn't jump from (1, 1) to (50, 50).
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{7, TouchPhase::Ended, {1, 1}, {0, 0}},
                                                 {2, TouchPhase::Moved, {3, 2}, {1, 0}}}));
    world.Step();
    // Finger 2 has moved to the front: the new touch with id 7 joins at the back instead of taking
    // its old place.
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{2, TouchPhase::Stationary, {3, 2}, {0, 0}},
                                                 {7, TouchPhase::Began, {50, 50}, {0, 0}}}));
    // A cancelled touch is treated like an ended one: listed for one more frame, still at its
    // index, then removed.
    Input::FeedTouch(2, TouchPhase::Canceled, {3, 2});
    world.Step();
    EXPECT_EQ(Touches()[0].phase, TouchPhase::Canceled);
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{7, TouchPhase::Stationary, {50, 50}, {0, 0}}}));
}

// A finger that hasn't begun must not be made up from a later event, so neither call creates a
// touch.
TEST(InputTouches, StrayMovesAndEndsOfUnknownFingersAreIgnored) {
    TestWorld world;
    Input::FeedTouch(4, TouchPhase::Moved, {1, 1});
    Input::FeedTouch(5, TouchPhase::Ended, {1, 1});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range reads an empty touch";
}

TEST(InputKeys, NamesRoundTrip) {
    // Begins at 1, leaving out the value 0, and stops short of Count. Passing also needs the names
    // to differ, as two keys sharing one could not both come back.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(k)), k) << Input::KeyName(k);
    }
    EXPECT_EQ(Input::KeyFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(Input::KeyFromName("Shfit"), KeyCode::None);
    // Matching is case-sensitive, and a name that isn't recognised gives None instead of a near
    // match.
    EXPECT_EQ(Input::KeyFromName("leftshift"), KeyCode::None);
    EXPECT_EQ(Input::KeyFromName("None"), KeyCode::None);
}

TEST(InputTouches, AnEmulatedPhoneTurnsTheLeftMouseButtonIntoFingerZero) {
    TestWorld world;
    Input::SetMouseActsAsTouch(true);
    Input::FeedMousePosition({40, 40});  // hovering: no finger
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::FeedMouseButton(0, true);
    // While the mouse acts as a finger, the other button and the wheel are silenced too, so the
    // game sees one touch and no mouse input.
    Input::FeedMouseButton(1, true);
    Input::FeedScroll({0, 1});
    world.Step();
    // The press carries no position, so the touch begins at the last one fed, (40, 40).
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, TouchPhase::Began, {40, 40}, {0, 0}}}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    Input::FeedMousePosition({50, 45});
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, TouchPhase::Moved, {50, 45}, {10, 5}}}));
    Input::FeedMouseButton(0, false);
    // Let go without moving: the touch ends where it last was, with a zero delta.
    world.Step();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, TouchPhase::Ended, {50, 45}, {0, 0}}}));
    Input::FeedMousePosition({90, 90});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0) << "moving with the button up is hovering again";
}
