// The window's events reach the engine: SDL events pushed into a window made with SDL's offscreen
// video driver go through Display::PollEvents as a player's would. Where that window cannot be
// made the tests skip (the offscreen EGL tests cover the renderer itself).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/platform/Display.h"
#include "engine/ui/Screen.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Width and height differ so that mixing them up, or flipping y with the wrong one, gives a wrong
// number.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Returns null when the display opened in some mode other than a window, which
// PLEXO_REQUIRE_WINDOW turns into a skip.
std::unique_ptr<Display> OpenWindow(TestWorld& world) {
    Display::Options options;
    options.mode = Display::Mode::Window;
    options.width = kWidth;
    options.height = kHeight;
    options.videoDriver = "offscreen";
    options.vsync = false;
    auto display = Display::Open(world.Engine(), options);
    if (display->mode() != Display::Mode::Window) return nullptr;
    // Pumping first moves waiting window events into SDL's queue, where the flush can remove them.
    // Otherwise a focus or size event from opening could turn up among a test's own.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window said about itself opening
    return display;
}

// A macro, because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper and the test would run on with a null display.
#define PLEXO_REQUIRE_WINDOW(display) \
    if (!(display)) GTEST_SKIP() << "No SDL window with OpenGL here"

// SDL copies the event into its queue, so the callers' local variables may go out of scope. The
// return value 1 means it was queued, not filtered out. A failed assertion leaves only this
// function, not the test that called it.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A repeat is another key-down event with the flag set and no key-up before it, as when a key is
// held.
void Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    Push(e);
}

// Coordinates are SDL's, with y counted downwards from the top of the window.
void MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

// The event carries its own position, so a click also moves the mouse without a motion event
// before it.
void MouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// The window id stays 0, as in the other helpers, so the tests count on Display taking events that
// do not name its window.
void WindowEventOf(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
}

// The application callbacks in a probe's journal.
std::vector<std::string> AppCallbacks(const std::vector<std::string>& journal) {
    // Entries keep their order, because the tests compare the sequence of callbacks and not just
    // their presence.
    std::vector<std::string> out;
    for (const std::string& entry : journal) {
        if (entry.find("Focus") != std::string::npos || entry.find("Pause") != std::string::npos)
            out.push_back(entry);
    }
    return out;
}

// One frame as the app runs it: the window's events, then the engine's step.
void Frame(Display& display, TestWorld& world) {
    // Polling comes first so that the step sees this frame's input. The other way round, a press
    // would be noticed one frame late.
    display.PollEvents(nullptr);
    world.Step();
}

TEST(WindowInput, KeysMapToTheEngineKeysAndRepeatsChangeNothing) {
    struct Case {
        SDL_Keycode key;
        KeyCode expected;
    };
    // The main and the keypad Enter both map to Return. They can share a table because each case
    // lets its key go before the next one starts.
    const Case cases[] = {{SDLK_w, KeyCode::W},
                          {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_0, KeyCode::Alpha0},
                          {SDLK_7, KeyCode::Alpha7},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_RSHIFT, KeyCode::RightShift},
                          {SDLK_LCTRL, KeyCode::LeftControl},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return},
                          {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_BACKSPACE, KeyCode::Backspace},
                          {SDLK_TAB, KeyCode::Tab},
                          {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_DOWN, KeyCode::DownArrow},
                          {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_RIGHT, KeyCode::RightArrow}};
    TestWorld world;
    auto display = OpenWindow(world);
    PLEXO_REQUIRE_WINDOW(display);
    for (const Case& c : cases) {
        const char* name = Input::KeyName(c.expected);
        Key(c.key, true);
        Frame(*display, world);
        EXPECT_TRUE(Input::GetKeyDown(c.expected)) << name;
        EXPECT_TRUE(Input::GetKey(c.expected)) << name;
        // The key is still down from the frame before, so only the held state may remain, without
        // a second GetKeyDown.
        Key(c.key, true, /*repeat*/ true);
        Frame(*display, world);
        EXPECT_FALSE(Input::GetKeyDown(c.expected)) << name << " repeats are not new presses";
        EXPECT_TRUE(Input::GetKey(c.expected)) << name;
        Key(c.key, false);
        Frame(*display, world);
        EXPECT_TRUE(Input::GetKeyUp(c.expected)) << name;
        EXPECT_FALSE(Input::GetKey(c.expected)) << name;
    }
    // A key the engine has no name for reaches nothing.
    Key(SDLK_F5, true);
    Frame(*display, world);
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST(WindowInput, TheMouseIsInDrawablePixelsFromTheBottomLeftAndStaysAMouseOnADesktop) {
    TestWorld world;
    auto display = OpenWindow(world);
    PLEXO_REQUIRE_WINDOW(display);
    MouseMotion(30, 10);  // 10 below the window's top edge
    Frame(*display, world);
    // The y axis is turned over: 10 below the top of a window 100 high is 90 above its bottom.
    EXPECT_EQ(Input::mousePosition(), Vector3(30, kHeight - 10, 0));
    MouseButton(SDL_BUTTON_LEFT, true, 40, 20);
    MouseButton(SDL_BUTTON_RIGHT, true, 40, 20);
    MouseButton(SDL_BUTTON_X1, true, 40, 20);  // no engine button
    Frame(*display, world);
    EXPECT_EQ(Input::mousePosition(), Vector3(40, kHeight - 20, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // The extra side button must not be taken for engine button 2, the one after left (0) and
    // right (1).
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::touchCount(), 0) << "a desktop has no touches";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // The whole and the precise amounts agree, so the expected scroll is 2 whichever of them is
    // read.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    MouseButton(SDL_BUTTON_LEFT, false, 40, 20);
    Frame(*display, world);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Only the left button was released, so the right one is still held from the frame before.
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST(WindowInput, WhenTheRunEmulatesAPhoneTheMouseIsFingerZero) {
    TestWorld world;
    auto display = OpenWindow(world);
    PLEXO_REQUIRE_WINDOW(display);
    // Both settings are made before the press, so the touch is followed from its beginning.
    Application::SetMobilePlatform(true);
    Input::SetMouseActsAsTouch(true);
    MouseButton(SDL_BUTTON_LEFT, true, 50, 50);
    Frame(*display, world);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, kHeight - 50));
    // The press becomes a touch instead of a button, not both.
    EXPECT_FALSE(Input::GetMouseButton(0));
    MouseMotion(60, 40);
    Frame(*display, world);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, kHeight - 40));
    MouseButton(SDL_BUTTON_LEFT, false, 60, 40);
    Frame(*display, world);
    // The touch is still counted in the frame in which it ends, so the game can see the Ended
    // phase.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(WindowInput, TypedTextReachesTheInputStringOfThatFrame) {
    TestWorld world;
    auto display = OpenWindow(world);
    PLEXO_REQUIRE_WINDOW(display);
    // SDL sends typed text only while text input is switched on. The event below is pushed by hand
    // and would arrive regardless, so this is checked separately.
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Two characters in three bytes, the second being an e with an acute accent in UTF-8, so a
    // reader that handled single bytes as characters would fail. The size argument keeps the copy
    // within SDL's fixed array.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "h\xC3\xA9");
    Push(e);
    Frame(*display, world);
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
    // A frame without text events must empty the string, or the same letters would be typed again.
    Frame(*display, world);
    EXPECT_EQ(Input::inputString(), "");
}

TEST(WindowInput, LosingFocusOrMinimisingGoesToTheBackgroundAndReleasesWhatWasHeld) {
    for (SDL_WindowEventID away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        std::vector<std::string> journal;
        TestWorld world;
        auto display = OpenWindow(world);
        PLEXO_REQUIRE_WINDOW(display);
        AddProbe(GameObject::Create("Listener"), &journal, "p");
        // This step lets the probe write its start-up entries, which are then cleared along with
        // the rest.
        world.Step();
        journal.clear();
        Key(SDLK_d, true);
        MouseButton(SDL_BUTTON_RIGHT, true, 5, 5);
        Frame(*display, world);
        // Shows that the key really was held; otherwise the release checked below would prove
        // nothing.
        ASSERT_TRUE(Input::GetKey(KeyCode::D));

        WindowEventOf(away);
        Frame(*display, world);
        // Leaving reports the lost focus first and then the pause. No key-up or button-up event is
        // pushed, so the releases must come from going to the background.
        EXPECT_EQ(AppCallbacks(journal), (std::vector<std::string>{"p:Focus(false)", "p:Pause(true)"}));
        EXPECT_FALSE(Application::isFocused());
        EXPECT_TRUE(Application::isPaused());
        EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "the key came up while the window was away";
        EXPECT_FALSE(Input::GetMouseButton(1));

        journal.clear();
        // After a lost focus this pushes the gain twice, and after minimising a restore followed
        // by a gain. Either way the probe must hear one Pause(false) and then one Focus(true), the
        // reverse of leaving.
        WindowEventOf(away == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                        : SDL_WINDOWEVENT_FOCUS_GAINED);
        WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED);  // restoring often also brings focus: heard once
        Frame(*display, world);
        EXPECT_EQ(AppCallbacks(journal), (std::vector<std::string>{"p:Pause(false)", "p:Focus(true)"}));
        EXPECT_TRUE(Application::isFocused());
        EXPECT_FALSE(Application::isPaused());
    }
}

TEST(WindowInput, ClosingTheWindowAsksTheApplicationToQuit) {
    // Covers both ways a close can arrive: as an event of the window and as SDL's general quit.
    for (bool closeEvent : {true, false}) {
        TestWorld world;
        auto display = OpenWindow(world);
        PLEXO_REQUIRE_WINDOW(display);
        if (closeEvent) {
            WindowEventOf(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        }
        EXPECT_FALSE(Application::QuitRequested());
        // Polling alone must record the request. No step is run, so the quit is visible before the
        // next frame.
        display->PollEvents(nullptr);
        EXPECT_TRUE(Application::QuitRequested());
    }
}

TEST(WindowInput, TheScreenIsTheDrawableSizeFromTheStartAndFollowsResizes) {
    TestWorld world;
    auto display = OpenWindow(world);
    PLEXO_REQUIRE_WINDOW(display);
    // Checked before the first poll, so the size must already have been set when the display was
    // opened.
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    SDL_Window* window = SDL_GL_GetCurrentWindow();  // the display's: its context is current
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 320, 240);
    // Gathers the resize events into the queue before the display reads it, so one poll is enough
    // to bring both the display and Screen to the new size.
    SDL_PumpEvents();
    display->PollEvents(nullptr);
    EXPECT_EQ(display->width(), 320);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 240);
}

}  // namespace
