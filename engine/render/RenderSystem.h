#pragma once

#include <functional>

namespace engine {

class Engine;
class RenderBackend;

// Puts a backend to work for an engine: installs it as the current backend and draws one frame
// in every frame's render phase: the frame is cleared, the scene pass draws the views, the
// overlay pass draws on top, and the frame is finished, so that routines waiting for the end of
// the frame capture the whole picture. Showing it (Window::Present) is the caller's next step.
// Destroy it before the engine.
class RenderSystem {
public:
    RenderSystem(Engine& engine, RenderBackend& backend);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws the scene's views each frame: RenderPipeline::RenderCameras unless replaced.
    void SetScenePass(std::function<void()> pass) { scenePass = std::move(pass); }
    // Draws over the scene each frame: where the UI canvases go, in hierarchy order.
    void SetOverlayPass(std::function<void()> pass) { overlayPass = std::move(pass); }
    // Asked at every render phase when set: a frame it turns down is skipped whole (not cleared,
    // drawn or finished), for runs that look at only a few of their frames.
    void SetFrameWanted(std::function<bool()> wanted) { frameWanted = std::move(wanted); }

    RenderBackend& backend() const { return device; }
    int framesDrawn() const { return frames; }

private:
    void DrawFrame();

    Engine& engine;
    RenderBackend& device;
    int hook = 0;
    int frames = 0;
    std::function<void()> scenePass;
    std::function<void()> overlayPass;
    std::function<bool()> frameWanted;
};

}  // namespace engine
