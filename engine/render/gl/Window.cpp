/*
 * Opens an SDL2 window with an OpenGL 3.3 core context, turns SDL's events into WindowEvents and
 * shows finished frames. Create has to succeed before there is a window for the other methods to
 * work on, and it leaves the new context current. PollEvents drains SDL's queue, converts
 * positions to pixels from the bottom-left, and hands each event it knows first to FeedInput,
 * which does nothing with it, and then to the caller's handler. Present has the backend copy its
 * frame into the window before the buffers swap.
 */
#include "engine/render/gl/Window.h"

#include <SDL.h>

#include "engine/render/gl/GLBackend.h"

namespace engine {

namespace {

// Window points to drawable pixels, origin moved to the bottom-left.
Vector2 ToDrawable(SDL_Window* window, int x, int y) {
    // On a high-DPI screen the drawable area has more pixels than the window has points. With a
    // 1280x720 window and a 2560x1440 drawable both scales are 2, so point (100, 50) becomes (200,
    // 1440 - 100) = (200, 1340). A window size of zero keeps the scale at 1 instead of dividing by
    // it.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    float sx = ww > 0 ? float(dw) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
    return {float(x) * sx, float(dh) - float(y) * sy};
}

// SDL numbers the buttons left 1, middle 2, right 3, while WindowEvent::button wants right before
// middle, so they are mapped by case. Left takes the default and gives 0.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Options& options, std::string& error) {
    // SDL picks its video driver during the init below, so the hint has to be set first.
    if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Load the GL library once more than SDL does itself, so closing the last window does not
    // unload the driver either.
    static bool libraryPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryPinned;
    std::unique_ptr<Window> made(new Window());
    // SDL reads these attributes while it makes the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the backend's frame has its own depth buffer
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        error = std::string("SDL could not open the window: ") + SDL_GetError();
        return nullptr;
    }
    // Stored at once so that `made` owns the window: if the context fails below, returning
    // destroys `made`, and its destructor closes the window.
    made->window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL could not make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    made->context = context;
    SDL_GL_MakeCurrent(window, context);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_StartTextInput();
    return made;
}

Window::~Window() {
    // The context goes before the window it was made for. Either can be null when Create gave up
    // halfway.
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    // SDL's video and its GL library stay loaded for the rest of the process: unloading them
    // unloads the GL driver, which keeps state from its contexts until the process ends.
}

bool Window::MakeCurrent() {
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

void Window::PollEvents(const std::function<void(const WindowEvent&)>& handle) {
    auto* w = static_cast<SDL_Window*>(window);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // The event carries its size in window points, so the size in pixels is asked
                    // for instead.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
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
                        // SDL also sends SDL_QUIT when its last window is closed, so one click on
                        // the close button can give two Quit events.
                        out.type = WindowEvent::Type::Quit;
                        break;
                    default:
                        // This continues the while loop, not the switch, so the event reaches
                        // neither FeedInput nor `handle`.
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
                out.position = ToDrawable(w, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseButtonDown
                                                         : WindowEvent::Type::MouseButtonUp;
                out.button = ButtonIndex(e.button.button);
                out.position = ToDrawable(w, e.button.x, e.button.y);
                break;
            case SDL_MOUSEWHEEL:
                out.type = WindowEvent::Type::MouseWheel;
                out.scroll = {e.wheel.preciseX, e.wheel.preciseY};
                // Flipped means the system has reversed the wheel; negating restores +y as away
                // from the user, so a y of -1 becomes 1.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.scroll = -out.scroll;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEvent::Type::Text;
                out.text = e.text.text;
                break;
            default:
                continue;
        }
        FeedInput(out);
        if (handle) handle(out);
    }
}

void Window::Present(GLBackend& backend) {
    // The size is read on each call, so a resize since the last frame is followed. The copy must
    // come before the swap, which is what shows it.
    backend.PresentTo(0, drawableWidth(), drawableHeight());
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

void Window::FeedInput(const WindowEvent& event) {
    // The input module (engine/input) is still being written; its Feed* calls take these events
    // here once it lands, so that every window's events reach the engine the same way.
    (void)event;
}

}  // namespace engine
