#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class TouchControl;

// The touch-controls kit's face to the game: named axes and buttons that the on-screen controls
// (Joystick, LookTrackpad, VirtualButton) and, on a desktop, the keyboard and mouse feed, plus the
// key, mouse and cursor queries the game makes through the kit.
//
// Axes (GetAxis and GetAxisRaw read the same value: the kit never smooths, rescales or applies a
// dead zone, since the game applies its own thresholds):
// - "Horizontal", "Vertical": a held joystick's deflection, (pointer - centre) / radius clamped to
//   the unit circle; with no joystick held, on a desktop, D/Right minus A/Left and W/Up minus
//   S/Down (-1, 0 or 1 each). A scripted stick (HoldStick) wins over both.
// - "Mouse X", "Mouse Y": look input, the pointer's movement this frame in screen pixels times
//   lookSensitivity() (default 0.1, so 10 pixels of movement read 1.0), right and up positive.
//   It comes from the pressed look trackpads and, on a desktop with no finger down, from mouse
//   motion while the right button is held.
// - Any other axis a joystick is given a name for.
//
// Buttons: "Jump" (and any name a VirtualButton carries) is held while an on-screen button of that
// name is held or, on a desktop, while its key is (Space for "Jump"). Down and Up hold for exactly
// one frame and read the same for every reader of that frame.
//
// On a mobile platform (Application::isMobilePlatform) only the touch paths run: the keyboard and
// mouse feed no axis or button.
class VirtualInput {
public:
    // The name of the kit's panel object in a scene: the root of the on-screen controls.
    static constexpr const char* kPanelName = "Touch Controls";
    static constexpr float kDefaultLookSensitivity = 0.1f;

    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // Keys as the game reads them through the kit: the keyboard, or an on-screen button that stands
    // for the key (VirtualButton::key).
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static Vector3 mousePosition() { return Input::mousePosition(); }
    static bool GetMouseButton(int button) { return Input::GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return Input::GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return Input::GetMouseButtonUp(button); }
    static Vector2 mouseScrollDelta() { return Input::mouseScrollDelta(); }
    static void SetCursorLocked(bool locked) { Input::SetCursorLocked(locked); }
    static bool cursorLocked() { return Input::cursorLocked(); }
    static void SetCursorVisible(bool visible) { Input::SetCursorVisible(visible); }
    static bool cursorVisible() { return Input::cursorVisible(); }

    // The panel object (named kPanelName) in the loaded scenes, shown or hidden; null when none.
    static GameObject* panel();

    static float lookSensitivity();
    static void SetLookSensitivity(float sensitivity);

    // Holds "Horizontal" and "Vertical" at a deflection (clamped to the unit circle) as a finger on
    // the joystick would, until ReleaseStick. Input scripts steer with it.
    static void HoldStick(Vector2 deflection);
    static void ReleaseStick();

    // Installs the kit's per-frame work in the current engine if it is not there yet (every call
    // above does this).
    static void EnsureInstalled();

private:
    friend class TouchControl;
    static void Register(TouchControl* control);
    static void Unregister(TouchControl* control);
    // Once a frame, right after the Input phase: moves the on-screen controls and settles this
    // frame's axes and buttons.
    static void Refresh();
};

}  // namespace engine
