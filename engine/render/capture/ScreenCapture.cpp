/*
 * Copies the finished frame from the current render backend into a texture or a PNG file, and
 * remembers which frame a capture asked for. The pixels stay bottom row first from ReadPixels
 * through the texture to PngWriter, which does the flip. A request is stored as a frame number in
 * a module of the engine, so it lapses by itself once the frame count moves on.
 */
#include "engine/render/capture/ScreenCapture.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/capture/PngWriter.h"

namespace engine {

namespace {
// The frame that a capture asked to be drawn, per engine.
struct CaptureRequests final : EngineModule {
    explicit CaptureRequests(Engine&) {}
    // Starts at -1, before a request has been made.
    int frame = -1;
};
}  // namespace

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderBackend& backend = RenderBackend::Current();
    const int width = backend.drawableWidth();
    const int height = backend.drawableHeight();
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false, /*linear*/ false);
    texture->SetName("Screen Capture");
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A null source means the backend's own frame. The vector above must have the size of this
    // rectangle, as ReadPixels fills it without knowing its length.
    backend.ReadPixels(nullptr, {0, 0, width, height}, pixels.data());
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, std::string* why) {
    std::shared_ptr<Texture2D> frame = CaptureScreenshotAsTexture();
    return PngWriter::Write(path, frame->width(), frame->height(), frame->pixels(), why);
}

}  // namespace engine

namespace engine {

void ScreenCapture::RequestFrame() {
    // With no engine there is no frame to count, so the request is dropped and FrameRequested
    // answers false.
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    engine.Module<CaptureRequests>().frame = engine.time.frameCount;
}

bool ScreenCapture::FrameRequested() {
    if (!Engine::Exists()) return false;
    Engine& engine = Engine::Current();
    return engine.Module<CaptureRequests>().frame == engine.time.frameCount;
}

}  // namespace engine
