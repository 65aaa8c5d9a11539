#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class KeyCode {
    None,
    LeftShift,
    RightShift,
    LeftControl,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keyboard, mouse and touch state as of the current frame. The state changes only at the start of
// a frame (the engine's Input phase): whatever was fed since the previous frame, or during this
// frame's Input phase, is the state of this frame, and Down/Up flags hold for exactly that frame.
//
// Nothing is lost between two frames: a key pressed and released in between reads GetKeyDown and
// GetKeyUp in the same frame (GetKey, the state the key is in now, reads up). A touch that begins and ends in
// between shows Began for one frame and Ended the next, so every reader sees both where it started and where
// it ended.
class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Pixels, origin bottom-left, y up; z is always 0.
    static Vector3 mousePosition();
    // Pixels moved since the previous frame.
    static Vector2 mousePositionDelta();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    // Touches in the order they began.
    static int touchCount();
    static Touch GetTouch(int index);
    // UTF-8 text typed this frame.
    static const std::string& inputString();
    // A key or a mouse button went down this frame.
    static bool anyKeyDown();

    static void SetCursorLocked(bool locked);
    static bool cursorLocked();
    static void SetCursorVisible(bool visible);
    static bool cursorVisible();

    // Feeding (the window backend, input scripts, tests).
    static void FeedKey(KeyCode k, bool down);
    static void FeedMousePosition(Vector2 pixels);
    static void FeedMouseButton(int button, bool down);
    static void FeedScroll(Vector2 delta);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void FeedText(std::string utf8);
    // Clears every state and every event not yet applied in the current engine (a new engine
    // starts clear by itself).
    static void Reset();

    // A phone emulated on a desktop: from now on the left mouse button and the mouse's motion while
    // it is down are fed as finger 0, and the mouse buttons and wheel themselves read as untouched.
    // Off by default and again in every new engine.
    static void SetMouseActsAsTouch(bool on);
    static bool mouseActsAsTouch();

    // Names as input scripts and logs write them ("LeftShift", "A", "Alpha1"); None when unknown.
    static KeyCode KeyFromName(const std::string& name);
    static const char* KeyName(KeyCode k);

    // Makes the current engine's input state (an engine module) with its per-frame roll-over if it
    // is not there yet. Every call above does this; modules that add their own Input-phase hooks
    // call it first so that the roll-over runs before them.
    static void EnsureInstalled();
};

}  // namespace engine
