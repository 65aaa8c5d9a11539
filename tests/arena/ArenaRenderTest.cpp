/*
 * Draws the arena offscreen from five camera poses and judges each picture by its pixels. Take
 * renders one frame, reads it back and counts the sky, the shader error colour and the distinct
 * coarse colours; the test then holds these counts against limits, with a sky limit of its own for
 * each pose. If no offscreen display opens, the test is skipped, or fails where the CI variable
 * asks for OpenGL.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "content/arena/Arena.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/platform/Display.h"
#include "tests/arena/ArenaTestSupport.h"

using engine::Color32;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;
const Color32 kSky{0, 255, 0, 255};            // a clear colour no arena surface has
const Color32 kShaderError{255, 0, 255, 255};  // what a shader that failed to build draws

// Unset, empty, "0" and "false" mean no. The comparison is exact, so any other value, even
// "False", means yes.
bool GlRequiredHere() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

struct Shot {
    int sky = 0;
    int errors = 0;
    int pixels = 0;
    size_t colours = 0;  // distinct colours other than the sky, at 4 bits a channel
};

// The sky is found by exact equality, so kSky has to come back from the frame unchanged, and any
// blending over it would make a pixel count as scene. The frame is read only after EndFrame.
Shot Take(engine::Display& display, Vector3 position, Quaternion rotation) {
    engine::RenderView view = engine::RenderView::Perspective(
        position, rotation, 60.0f, static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.3f, 500.0f);
    view.backgroundColor = kSky.ToColor();
    display.backend().BeginFrame();
    engine::RenderPipeline::Render(view);
    display.backend().EndFrame();
    auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
    Shot shot;
    std::set<int> colours;
    for (const Color32& p : frame->pixels()) {
        ++shot.pixels;
        // Sky pixels leave the loop here, so a picture with nothing but sky ends with 0 colours.
        if (p == kSky) {
            ++shot.sky;
            continue;
        }
        if (p == kShaderError) ++shot.errors;
        // Packs the top 4 bits of each channel into one number: (200, 100, 50) becomes 12, 6, 3
        // and so 0xC63. Slight shading differences often fall together, so the count reflects
        // clearly different colours.
        colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
    shot.colours = colours.size();
    return shot;
}

}  // namespace

TEST(ArenaRender, TheArenaFillsTheLobbyViewAndAMatchViewWithManyColours) {
    ArenaWorld a;
    engine::Display::Options options;
    options.mode = engine::Display::Mode::Offscreen;
    options.width = kWidth;
    options.height = kHeight;
    auto display = engine::Display::Open(a.world.Engine(), options);
    if (display->mode() != engine::Display::Mode::Offscreen) {
        if (GlRequiredHere()) FAIL() << "No OpenGL context: " << a.world.Log().Warnings().back();
        GTEST_SKIP() << "No OpenGL context: " << a.world.Log().Warnings().back();
    }
    struct Pose {
        const char* name;
        Vector3 position;
        Quaternion rotation;
        float mostSky;  // the largest share of the view the sky may take
    };
    const Pose poses[] = {
        {"lobby camera", content::kLobbyCameraPosition, Quaternion::Euler(content::kLobbyCameraEuler), 0.0f},
        {"behind the player hider", content::kPlayerHiderSpawn + Vector3(0, 2.4f, -4.5f),
         Quaternion::Euler(12.0f, 0.0f, 0.0f), 0.25f},
        {"the hunter's eyes", content::kHunterSpawn + Vector3(0, 1.6f, 0),
         Quaternion::Euler(5.0f, 0.0f, 0.0f), 0.4f},
        {"on the west deck", Vector3(-14, content::kUpperFloorHeight + 1.6f, -12),
         Quaternion::Euler(5, 40, 0), 0.5f},
        {"in the waiting room", content::kWaitingRoomPosition + Vector3(0, 1.6f, -2), Quaternion::identity(),
         0.0f},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        Shot shot = Take(*display, pose.position, pose.rotation);
        // The share becomes a pixel count: 0.25 of 192 x 108 = 20736 pixels allows 5184. A share
        // of 0 allows not one sky pixel, so a single gap in the closed views fails.
        EXPECT_LE(shot.sky, static_cast<int>(pose.mostSky * static_cast<float>(shot.pixels)));
        EXPECT_EQ(shot.errors, 0);
        EXPECT_GE(shot.colours, 12u) << "a scene of many surfaces, not one colour";
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(a.world.Log().Errors().empty()) << a.world.Log().Errors().front();
}
