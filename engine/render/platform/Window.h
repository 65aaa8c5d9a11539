#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class GLBackend;

// One thing that happened to the window, in the engine's terms: positions are drawable pixels
// from the bottom-left corner, as screen points are everywhere else.
struct WindowEvent {
    enum class Type {
        Quit,     // the window was closed
        Resized,  // width and height: the new drawable size
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        KeyDown,  // key, keyName, repeat
        KeyUp,
        MouseMove,        // position
        MouseButtonDown,  // button, position
        MouseButtonUp,
        MouseWheel,  // scroll: +y away from the user
        Text,        // text: UTF-8 typed text
    };
    Type type = Type::Quit;
    int key = 0;          // the SDL key code (SDLK_a, SDLK_LSHIFT, ...)
    std::string keyName;  // SDL's name of the key: "A", "Left Shift", "Space", "Escape"
    bool repeat = false;
    Vector2 position;
    int button = 0;  // 0 left, 1 right, 2 middle
    Vector2 scroll;
    std::string text;
    int width = 0;
    int height = 0;
};

// The game's window through SDL2 with an OpenGL 3.3 core context. The GL backend draws into its
// own frame; Present copies that frame into the window and swaps.
class Window {
public:
    struct Options {
        std::string title = "Plexo";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool vsync = true;
        // An SDL video driver to ask for (empty: SDL's choice); "offscreen" makes a window with no
        // display, for tests.
        std::string videoDriver;
    };

    // Null (and the reason in `error`) when SDL, the window or its context cannot be made, or
    // when there is no display to show it on (SDL's offscreen and dummy drivers count only when
    // asked for by name, here or in SDL_VIDEODRIVER).
    static std::unique_ptr<Window> Create(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool MakeCurrent();
    int drawableWidth() const;
    int drawableHeight() const;

    // Takes every pending event: each goes to FeedInput, then to `handle`.
    void PollEvents(const std::function<void(const WindowEvent&)>& handle);
    // Shows the backend's finished frame (sized to the drawable area) and swaps buffers.
    void Present(GLBackend& backend);

    // Where window events feed the engine's input state: keys (SDL key codes mapped to KeyCode;
    // repeats dropped), the mouse (position, buttons, wheel) and typed text go to Input::FeedKey,
    // FeedMousePosition, FeedMouseButton, FeedScroll and FeedText. Losing focus or being minimised
    // releases whatever it had pressed. The mouse stays a mouse: it becomes finger 0 only when
    // the input module is told so (Input::SetMouseActsAsTouch, for a run that emulates a phone).
    static void FeedInput(const WindowEvent& event);

private:
    Window() = default;
    static void ReleaseHeld();
    // Follows the input module's cursor lock (relative motion, the cursor hidden) and visibility.
    void ApplyCursor();

    Vector2 lockedMouse;      // where the pointer is while the cursor is locked
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
};

}  // namespace engine
