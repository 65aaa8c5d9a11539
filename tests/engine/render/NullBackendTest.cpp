/*
 * Runs the engine's rendering path on a backend that draws no pixels, and checks when the render
 * system decides to draw at all. Constructing a RenderSystem installs its backend as the current
 * one and ties drawing to the engine's steps, so the tests drive it through world.Step and count
 * the frames and passes that result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/NullBackend.h"
#include "engine/render/capture/ScreenCapture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(NullBackend, RunsWholeFramesDrawingNothingAndCapturesReadTransparentBlack) {
    TestWorld world;
    NullBackend backend;
    RenderSystem system(world.Engine(), backend);
    EXPECT_EQ(&RenderBackend::Current(), &backend);
    Primitives::CreatePrimitive(PrimitiveType::Cube);
    RenderView view;
    system.SetScenePass([&] { RenderPipeline::Render(view); });
    world.Step(3);
    EXPECT_EQ(system.framesDrawn(), 3);
    EXPECT_TRUE(backend.frameFinished());
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    // In a picture 1280 wide, index 12345 is column 825 of row 9, a texel away from the borders.
    EXPECT_EQ(shot->pixels()[12345], Color32());

    auto rt = std::make_shared<RenderTexture>(RenderTextureDescriptor(16, 16));
    EXPECT_TRUE(rt->Create());
    Material brush(Shader::Find("Painting/Brush Stamp"));
    auto other = std::make_shared<RenderTexture>(RenderTextureDescriptor(16, 16));
    // Creating targets, blitting and asking for shader support must succeed here just as with a
    // real backend, and log no error.
    Graphics::Blit(rt.get(), other.get(), brush);
    EXPECT_TRUE(brush.shader()->isSupported());
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(NullBackend, IsWhatRunsWhenNoBackendIsInstalled) {
    // Passing null does not leave the engine without a backend: Current still returns a usable
    // reference.
    RenderBackend::SetCurrent(nullptr);
    EXPECT_STREQ(RenderBackend::Current().name(), "null");
    EXPECT_FALSE(RenderBackend::Current().drawsPixels());
}

TEST(RenderSystem, AFrameThatIsNotWantedIsNeitherBegunNorDrawn) {
    TestWorld world;
    NullBackend backend;
    RenderSystem system(world.Engine(), backend);
    int scenePasses = 0, overlayPasses = 0;
    system.SetScenePass([&] { ++scenePasses; });
    system.SetOverlayPass([&] { ++overlayPasses; });
    // Only the frames a capture asks for.
    system.SetFrameWanted([] { return ScreenCapture::FrameRequested(); });
    world.Step(3);
    EXPECT_EQ(system.framesDrawn(), 0);
    // The predicate is asked before the frame is begun, so a refused frame does not reach the
    // backend at all.
    EXPECT_FALSE(backend.frameFinished()) << "no frame was begun or finished";
    // This request is made between two steps and has lapsed by the time the next frame asks for
    // it.
    ScreenCapture::RequestFrame();
    world.Step();
    EXPECT_EQ(system.framesDrawn(), 0) << "the request was for a frame that has gone";
    EXPECT_EQ(scenePasses, 0);
    // Requesting from a hook puts the request inside the running frame, ahead of the point where
    // the render system checks it. Both steps below therefore draw.
    world.Engine().AddHook(FramePhase::Animation, [] { ScreenCapture::RequestFrame(); });
    world.Step(2);
    EXPECT_EQ(system.framesDrawn(), 2);
    EXPECT_EQ(scenePasses, 2);
    EXPECT_EQ(overlayPasses, 2);
    EXPECT_TRUE(backend.frameFinished());
}

}  // namespace
