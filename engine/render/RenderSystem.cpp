/*
 * Ties a backend to the engine's render phase through a hook that lives as long as this object.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, RenderBackend& backend)
    : engine(engine), device(backend), scenePass(&RenderPipeline::RenderCameras) {
    RenderBackend::SetCurrent(&device);
    hook = engine.AddHook(FramePhase::Render, [this] { DrawFrame(); });
}

RenderSystem::~RenderSystem() {
    engine.RemoveHook(hook);
    // Clears the current backend only if it is still this one, so that a backend installed later
    // stays in place.
    if (&RenderBackend::Current() == &device) RenderBackend::SetCurrent(nullptr);
}

void RenderSystem::DrawFrame() {
    // Returns before BeginFrame, so a skipped frame is not counted either.
    if (frameWanted && !frameWanted()) return;
    device.BeginFrame();
    if (scenePass) scenePass();
    if (overlayPass) overlayPass();
    device.EndFrame();
    ++frames;
}

}  // namespace engine
