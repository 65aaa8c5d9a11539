/*
 * Picks where frames go and builds the renderer for it: a window with a GL backend, an offscreen
 * context with one, or a null backend. Open leaves exactly one of `gl` and `null` set, and the
 * size, polling and presenting methods rely on that. Window events pass through here to update the
 * frame size, the screen and the application before the caller's handler sees them.
 */
#include "engine/render/platform/Display.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/NullBackend.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/render/ui/UIRenderer.h"
#include "engine/ui/Screen.h"

namespace engine {

std::unique_ptr<Display> Display::Open(Engine& engine, const Options& options) {
    std::unique_ptr<Display> d(new Display());
    std::string error;
    if (options.mode == Mode::Window) {
        Window::Options w;
        w.title = options.title;
        w.width = options.width;
        w.height = options.height;
        w.vsync = options.vsync;
        w.videoDriver = options.videoDriver;
        d->window = Window::Create(w, error);
        if (d->window) d->gl = GLBackend::Create(error);
        // `gl` is null both when the window failed and when its backend did, so one branch serves
        // both, and `error` holds the reason from the step that failed.
        if (d->gl) {
            d->current = Mode::Window;
            d->gl->SetDrawableSize(d->window->drawableWidth(), d->window->drawableHeight());
        } else {
            Log::Warning("Could not open a window (" + error + ")" +
                         (options.fallBackToOffscreen ? "; drawing offscreen." : "."));
            // With the window gone, PollEvents and Present do nothing in the fallback modes.
            d->window.reset();
        }
    }
    const bool offscreen =
        options.mode == Mode::Offscreen || (options.mode == Mode::Window && options.fallBackToOffscreen);
    if (!d->gl && offscreen) {
        d->offscreen = EglContext::Create(error);
        if (d->offscreen) d->gl = GLBackend::Create(error);
        if (d->gl) {
            d->current = Mode::Offscreen;
            d->gl->SetDrawableSize(options.width, options.height);
        } else {
            Log::Warning("Could not make an offscreen OpenGL context (" + error + "); drawing nothing.");
            d->offscreen.reset();
        }
    }
    // Mode::Null skips both blocks above and arrives here without a warning.
    if (!d->gl) {
        d->current = Mode::Null;
        d->null = std::make_unique<NullBackend>();
        d->null->SetDrawableSize(options.width, options.height);
    }
    d->system = std::make_unique<RenderSystem>(engine, d->backend());
    if (d->gl) d->ui = std::make_unique<UIRenderer>(*d->system);
    Screen::SetSize(d->width(), d->height());
    return d;
}

// Users go before what they use: the UI renderer was built on the render system, and that on the
// backend.
Display::~Display() {
    ui.reset();
    system.reset();
    gl.reset();  // its GL objects go while its context is still current
    null.reset();
    offscreen.reset();
    window.reset();
}

RenderBackend& Display::backend() const {
    if (gl) return *gl;
    return *null;
}

int Display::width() const {
    return backend().drawableWidth();
}

int Display::height() const {
    return backend().drawableHeight();
}

void Display::PollEvents(const std::function<void(const WindowEvent&)>& handle) {
    if (!window) return;
    window->PollEvents([&](const WindowEvent& e) {
        switch (e.type) {
            case WindowEvent::Type::Resized:
                // A resize that reports a zero width or height is not applied, so the frame and
                // the screen keep their last size.
                if (e.width > 0 && e.height > 0) {
                    // `gl` is set whenever `window` is, since Open drops a window whose backend
                    // failed.
                    gl->SetDrawableSize(e.width, e.height);
                    Screen::SetSize(e.width, e.height);
                }
                break;
            case WindowEvent::Type::FocusLost:
            case WindowEvent::Type::Minimized:
                // Minimising can bring both FocusLost and Minimized, so this may run twice before
                // the window comes back.
                Application::EnterBackground();
                break;
            case WindowEvent::Type::FocusGained:
            case WindowEvent::Type::Restored:
                Application::ReturnFromBackground();
                break;
            case WindowEvent::Type::Quit:
                Application::Quit();
                break;
            default:
                break;
        }
        if (handle) handle(e);
    });
}

void Display::Present() {
    if (window && gl) window->Present(*gl);
}

}  // namespace engine
