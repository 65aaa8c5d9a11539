/*
 * Opens a display in offscreen, null and window mode in turn, runs one frame through it and checks
 * what a screenshot reads. The frame follows the order an application would use: poll events, step
 * the world, present, then capture. The camera is an ordinary component in the test world, so the
 * picture depends on the display having hooked its render system into that world's engine.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/platform/Display.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(Display, EachModeDrawsTheCamerasIntoAFrameOfItsSize) {
    struct Case {
        Display::Mode mode;
        const char* backend;
        bool drawn;
    };
    for (Case c : {Case{Display::Mode::Offscreen, "OpenGL", true}, Case{Display::Mode::Null, "null", false},
                   Case{Display::Mode::Window, "OpenGL", true}}) {
        TestWorld world;
        Display::Options options;
        options.mode = c.mode;
        options.width = 40;
        options.height = 30;
        options.videoDriver = "offscreen";
        options.vsync = false;
        auto display = Display::Open(world.Engine(), options);
        // Open can hand back a display in another mode than the one asked for, so the mode is
        // compared before anything else is checked.
        if (display->mode() != c.mode) {
            if (c.mode == Display::Mode::Window) continue;  // no SDL window here: the EGL cases cover it
            if (OffscreenGL::RequiredHere()) FAIL() << "no offscreen OpenGL context";
            GTEST_SKIP() << "no offscreen OpenGL context";
        }
        EXPECT_EQ(&RenderBackend::Current(), &display->backend());
        EXPECT_STREQ(display->backend().name(), c.backend);
        EXPECT_EQ(display->width(), 40);
        EXPECT_EQ(display->height(), 30);
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        display->PollEvents(nullptr);
        world.Step();
        display->Present();
        auto shot = ScreenCapture::CaptureScreenshotAsTexture();
        EXPECT_EQ(shot->width(), 40);
        // The null backend draws nothing, so its capture reads as a default Color32, alpha
        // included, in place of the background colour.
        Color32 expected = c.drawn ? Color32(RenderView::kDefaultBackground) : Color32();
        Color32 corner = shot->pixels()[0];
        EXPECT_NEAR(corner.r, expected.r, 1);
        EXPECT_NEAR(corner.g, expected.g, 1);
        EXPECT_NEAR(corner.b, expected.b, 1);
        EXPECT_EQ(corner.a, expected.a);
        EXPECT_EQ(display->renderSystem().framesDrawn(), 1);
        // Destroying the display must also uninstall its backend. It is done here by hand, while
        // the world is still alive, so that the fallback can be observed.
        display.reset();
        EXPECT_STREQ(RenderBackend::Current().name(), "null");
    }
}

}  // namespace
