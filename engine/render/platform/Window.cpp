/*
 * Runs an SDL2 window with an OpenGL 3.3 core context and feeds what happens in it to the engine's
 * Input. PollEvents first brings SDL's cursor into line with Input, then drains the event queue,
 * turning each event it knows into a WindowEvent that goes to FeedInput and then to the caller's
 * handler. FeedInput records pressed keys and buttons in one process-wide Held, from which
 * ReleaseHeld sends the releases when the window loses focus or is minimised. Create comes first
 * and leaves the context current; Present copies the backend's frame and swaps.
 */
#include "engine/render/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <set>

#include "engine/input/Input.h"
#include "engine/render/gl/GLBackend.h"

namespace engine {

namespace {

// Window points to drawable pixels, origin moved to the bottom-left.
Vector2 ToDrawable(SDL_Window* window, int x, int y) {
    // Each axis scales by drawable size over window size, and y is flipped because SDL counts down
    // from the top. For an 800x600 window with a 1200x900 drawable both scales are 1.5, so point
    // (200, 100) gives (300, 900 - 150) = (300, 750).
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = ww > 0 ? float(dw) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
    return {float(x) * sx, float(dh) - float(y) * sy};
}

// -1 for the buttons the engine has no name for (the side buttons).
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Letters and digits are mapped by offset, which needs KeyCode to keep A to Z and Alpha0 to Alpha9
// in unbroken order, as SDL does: SDLK_c is SDLK_a + 2 and gives KeyCode::A + 2. The switch maps
// the others one by one, and a key it does not list gives None, which FeedInput skips.
KeyCode ToKeyCode(int key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// What the window has pressed and not released, so that leaving the window releases it all.
struct Held {
    std::set<KeyCode> keys;
    // Indexed like WindowEvent::button, so its size has to match the range check in FeedInput and
    // the loop in ReleaseHeld.
    bool buttons[3] = {false, false, false};
};
// One record for the whole process, because FeedInput and ReleaseHeld are static and have no
// window to keep it in.
Held& HeldNow() {
    static Held held;
    return held;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Options& options, std::string& error) {
    if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a window there is only
    // wanted when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* fromEnvironment = std::getenv("SDL_VIDEODRIVER");
    // An SDL_VIDEODRIVER that is set but empty counts as not naming a driver.
    const bool named = !options.videoDriver.empty() || (fromEnvironment && *fromEnvironment);
    // When SDL settles on "offscreen" unasked, Create fails here, and Display::Open can go on to
    // its own offscreen context. With SDL_VIDEODRIVER=offscreen `named` is true and the window is
    // made.
    if (!named && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        error = "there is no display (SDL has only its \"" + driver + "\" video driver)";
        // Gives back the SDL_InitSubSystem above, so a failed Create does not leave the video
        // subsystem counted as in use.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Load the GL library once more than SDL does itself, so closing the last window does not
    // unload the driver either.
    static bool libraryPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryPinned;
    std::unique_ptr<Window> made(new Window());
    // These only affect windows and contexts made afterwards, so they stay ahead of
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the backend's frame has its own depth buffer
    // The high-DPI flag lets the drawable area have more pixels than the window has points, which
    // is why sizes and positions are converted elsewhere here.
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("SDL could not open the window: ") + SDL_GetError();
        return nullptr;
    }
    // From here on the destructor cleans up: a failed context returns null, and destroying `made`
    // closes the window.
    made->window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL could not make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    made->context = context;
    SDL_GL_MakeCurrent(window, context);
    // Acts on the context made current just above. The result is not checked, so a driver that
    // refuses the setting does not make Create fail.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // SDL sends SDL_TEXTINPUT events only while text input is on; without this no Text events
    // would come.
    SDL_StartTextInput();
    return made;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    // SDL's video and its GL library stay loaded for the rest of the process: unloading them
    // unloads the GL driver, which keeps state from its contexts until the process ends.
}

bool Window::MakeCurrent() {
    // SDL returns 0 on success, so true means the context is now current on the calling thread.
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &w, &h);
    return h;
}

// Compares SDL's state with what Input asks for and calls SDL only on a difference. It runs once
// at the start of PollEvents, so a lock or visibility change made later takes effect at the next
// poll.
void Window::ApplyCursor() {
    const bool lock = Input::cursorLocked();
    if (lock != (SDL_GetRelativeMouseMode() == SDL_TRUE))
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    // A locked cursor is hidden even when Input says it is visible. SDL_QUERY below reads the
    // current state without changing it.
    const int show = Input::cursorVisible() && !lock ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != show) SDL_ShowCursor(show);
}

void Window::PollEvents(const std::function<void(const WindowEvent&)>& handle) {
    auto* w = static_cast<SDL_Window*>(window);
    ApplyCursor();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // SDL gives the event's size in points, so the drawable size in pixels is
                        // read instead.
                        out.type = WindowEvent::Type::Resized;
                        out.width = drawableWidth();
                        out.height = drawableHeight();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.type = WindowEvent::Type::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.type = WindowEvent::Type::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.type = WindowEvent::Type::Minimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.type = WindowEvent::Type::Restored;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        // Closing the last window makes SDL send SDL_QUIT as well, so handlers
                        // should expect Quit more than once.
                        out.type = WindowEvent::Type::Quit;
                        break;
                    default:
                        // Leaves the switch and the rest of the loop body, so an event with no
                        // WindowEvent type is dropped before FeedInput.
                        continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                out.key = e.key.keysym.sym;
                out.keyName = SDL_GetKeyName(e.key.keysym.sym);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_MOUSEMOTION:
                out.type = WindowEvent::Type::MouseMove;
                if (SDL_GetRelativeMouseMode()) {
                    // A locked cursor stays put; the pointer moves by the motion alone.
                    Vector2 origin = ToDrawable(w, 0, 0);
                    // Subtracting the converted origin cancels the height offset and leaves the
                    // scale and the y flip. With a scale of 2 and a drawable 1440 high, a motion
                    // of (5, 3) gives (10, 1434) - (0, 1440) = (10, -6), so a pointer at (100,
                    // 200) moves to (110, 194). The sum is not clamped and can leave the window.
                    Vector2 step = ToDrawable(w, e.motion.xrel, e.motion.yrel) - origin;
                    lockedMouse += step;
                    out.position = lockedMouse;
                } else {
                    out.position = ToDrawable(w, e.motion.x, e.motion.y);
                    // Kept up to date while unlocked, so that a later lock carries on from where
                    // the pointer was.
                    lockedMouse = out.position;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The side buttons stop here, so neither Input nor `handle` hears of them.
                if (ButtonIndex(e.button.button) < 0) continue;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseButtonDown
                                                         : WindowEvent::Type::MouseButtonUp;
                out.button = ButtonIndex(e.button.button);
                out.position = ToDrawable(w, e.button.x, e.button.y);
                break;
            case SDL_MOUSEWHEEL:
                out.type = WindowEvent::Type::MouseWheel;
                out.scroll = {e.wheel.preciseX, e.wheel.preciseY};
                // With a reversed wheel SDL's sign is turned round, so scrolling away from the
                // user is positive either way.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.scroll = -out.scroll;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEvent::Type::Text;
                out.text = e.text.text;
                break;
            default:
                continue;
        }
        // Input is fed first, so a handler that reads it finds this event already delivered.
        FeedInput(out);
        if (handle) handle(out);
    }
}

void Window::Present(GLBackend& backend) {
    // Framebuffer 0 is the window's back buffer, so the copy shows only after the swap.
    backend.PresentTo(0, drawableWidth(), drawableHeight());
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

// Being static, it works on events from any source, not just PollEvents. A repeat stops here, but
// PollEvents still passes it to the handler.
void Window::FeedInput(const WindowEvent& event) {
    switch (event.type) {
        case WindowEvent::Type::KeyDown:
        case WindowEvent::Type::KeyUp:
            // A held key repeats as more downs; the engine's keys only change state.
            if (event.repeat) return;
            if (KeyCode k = ToKeyCode(event.key); k != KeyCode::None) {
                const bool down = event.type == WindowEvent::Type::KeyDown;
                if (down) {
                    // The record changes along with Input, so ReleaseHeld knows which keys still
                    // need a release.
                    HeldNow().keys.insert(k);
                } else {
                    HeldNow().keys.erase(k);
                }
                Input::FeedKey(k, down);
            }
            break;
        case WindowEvent::Type::MouseMove:
            Input::FeedMousePosition(event.position);
            break;
        case WindowEvent::Type::MouseButtonDown:
        case WindowEvent::Type::MouseButtonUp:
            // The position goes in before the button, so Input has the place of the click when the
            // press arrives.
            Input::FeedMousePosition(event.position);
            // Guards the three-entry array in Held against an event built with another button
            // number.
            if (event.button >= 0 && event.button < 3) {
                const bool down = event.type == WindowEvent::Type::MouseButtonDown;
                HeldNow().buttons[event.button] = down;
                Input::FeedMouseButton(event.button, down);
            }
            break;
        case WindowEvent::Type::MouseWheel:
            Input::FeedScroll(event.scroll);
            break;
        case WindowEvent::Type::Text:
            Input::FeedText(event.text);
            break;
        case WindowEvent::Type::FocusLost:
        case WindowEvent::Type::Minimized:
            // Keys and buttons released while the window is away would stay held otherwise.
            ReleaseHeld();
            break;
        default:
            break;
    }
}

// Sends the releases SDL may not deliver once the window is away. The record is emptied too, so
// when Minimized follows FocusLost the second call feeds nothing.
void Window::ReleaseHeld() {
    Held& held = HeldNow();
    for (KeyCode k : held.keys)
        Input::FeedKey(k, false);
    // Cleared after the loop, because changing the set while walking it would break the iteration.
    held.keys.clear();
    for (int b = 0; b < 3; ++b) {
        // Buttons that were not down get no release, so Input sees no release without a recorded
        // press.
        if (held.buttons[b]) Input::FeedMouseButton(b, false);
        held.buttons[b] = false;
    }
}

}  // namespace engine
