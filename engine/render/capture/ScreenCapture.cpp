#include "engine/render/capture/ScreenCapture.h"

#include "engine/render/Texture2D.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/capture/PngWriter.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderBackend& backend = RenderBackend::Current();
    const int width = backend.drawableWidth();
    const int height = backend.drawableHeight();
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false, /*linear*/ false);
    texture->SetName("Screen Capture");
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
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
