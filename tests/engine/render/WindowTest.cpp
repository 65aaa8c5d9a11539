#include <gtest/gtest.h>

#include <memory>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/render/platform/Window.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// SDL's offscreen video driver gives a window with a real GL context and no display; where it
// cannot make a GL context the test skips (the EGL tests cover the renderer itself).
TEST(Window, PresentShowsTheFinishedFrameByteForByte) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL keeps its GL driver loaded, with the driver's worker threads, until the process ends, and
    // the leak checker's stop-the-world pass at exit crashes on them now and then. The window is
    // tested in the normal build; the renderer's own tests run under the sanitizers.
    GTEST_SKIP() << "the window's GL driver threads outlive the test under the leak checker";
#endif
    TestWorld world;  // polling the window feeds the engine's input
    Window::Options options;
    options.width = 64;
    options.height = 48;
    options.videoDriver = "offscreen";
    options.vsync = false;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "No SDL window with OpenGL here: " << error;
    auto backend = GLBackend::Create(error);
    if (!backend) GTEST_SKIP() << "The window's context has no OpenGL 3.3: " << error;
    EXPECT_EQ(window->drawableWidth(), 64);
    EXPECT_EQ(window->drawableHeight(), 48);
    backend->SetDrawableSize(window->drawableWidth(), window->drawableHeight());
    RenderBackend::SetCurrent(backend.get());
    // A picture with no two pixels alike, copied into the frame.
    Texture2D picture(64, 48);
    std::vector<Color32> pixels(64 * 48);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(uint8_t(i), uint8_t(i >> 8), uint8_t(i * 3), 255);
    picture.SetPixels32(pixels);
    picture.Apply();
    backend->BeginFrame();
    Graphics::Blit(&picture, nullptr);
    backend->EndFrame();
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32(), pixels);

    // What reaches the window's back buffer before the swap.
    backend->PresentTo(0, 64, 48);
    std::vector<Color32> shown(pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    EXPECT_EQ(shown, pixels);
    int quits = 0;
    window->PollEvents([&](const WindowEvent& e) { quits += e.type == WindowEvent::Type::Quit; });
    EXPECT_EQ(quits, 0);
    window->Present(*backend);
    RenderBackend::SetCurrent(nullptr);
    backend.reset();
}

}  // namespace
