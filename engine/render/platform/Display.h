#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/platform/Window.h"

namespace engine {

class EglContext;
class Engine;
class GLBackend;
class NullBackend;
class RenderBackend;
class RenderSystem;
class UIRenderer;

// Where a run's frames go: a window, an offscreen OpenGL context (headless runs that save
// screenshots) or nowhere (the null renderer). It owns the context, the backend, the engine's
// RenderSystem and, when it draws pixels, the UI renderer; destroy it before the engine. The
// screen (Screen::width/height) is the frame's size from the start and follows the window.
class Display {
public:
    enum class Mode { Window, Offscreen, Null };
    struct Options {
        Mode mode = Mode::Window;
        int width = 1280;  // the window's size, or the offscreen frame's
        int height = 720;
        std::string title = "Plexo";
        bool vsync = true;
        std::string videoDriver;  // see Window::Options
        // Off: a window that cannot open gives the null renderer straight away (the app then
        // stops rather than play where nobody sees it).
        bool fallBackToOffscreen = true;
    };

    // A window that cannot open falls back to the offscreen context, and that to the null
    // renderer, each time with one warning that says why.
    static std::unique_ptr<Display> Open(Engine& engine, const Options& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Mode mode() const { return current; }
    RenderBackend& backend() const;
    RenderSystem& renderSystem() const { return *system; }
    // Null on the null renderer.
    UIRenderer* uiRenderer() const { return ui.get(); }
    int width() const;
    int height() const;

    // Window mode: takes the window's events. They feed the engine's input first; a resize also
    // resizes the frame and the screen; losing focus or being minimised sends the application to
    // the background (OnApplicationFocus(false), OnApplicationPause(true)) and getting it back
    // brings it back; closing the window asks the application to quit. Other modes have no events.
    void PollEvents(const std::function<void(const WindowEvent&)>& handle);
    // After a frame has been stepped: shows it (window mode only).
    void Present();

private:
    Display() = default;

    Mode current = Mode::Null;
    std::unique_ptr<Window> window;
    std::unique_ptr<EglContext> offscreen;
    std::unique_ptr<GLBackend> gl;
    std::unique_ptr<NullBackend> null;
    std::unique_ptr<RenderSystem> system;
    std::unique_ptr<UIRenderer> ui;
};

}  // namespace engine
