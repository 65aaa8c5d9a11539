// Runs the built game and looks at the pictures it saves: headless through an offscreen OpenGL
// context, and in a window made with SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/gl/EglContext.h"
#include "engine/ui/Sprite.h"
#include "tests/support/AppRun.h"

namespace {

// Screenshots go into the run's directory; the trace is left off, as a player's run has none.
AppRun RunApp(const std::string& args, const std::string& environment = "") {
    AppRunOptions options;
    options.environment = environment;
    options.trace = false;
    return AppRun(args, options);
}

bool RequiredHere() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

bool OffscreenGLHere(std::string& why) {
    return engine::EglContext::Create(why) != nullptr;
}

// A picture of something: more than a handful of distinct colours.
void ExpectAPicture(const std::string& path, int width, int height) {
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    auto picture = engine::Sprite::LoadPng(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->width(), width) << path;
    EXPECT_EQ(picture->height(), height) << path;
    std::set<uint32_t> colours;
    for (const engine::Color32& c : picture->pixels()) {
        colours.insert(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a);
        if (colours.size() > 16) break;
    }
    EXPECT_GT(colours.size(), 16u) << path << " is nearly one flat colour";
}

TEST(ScreenshotRun, AHeadlessMatchSavesTheLobbyAndTheMatchAtFullSize) {
    std::string why;
    if (!OffscreenGLHere(why)) {
        if (RequiredHere()) FAIL() << "No OpenGL context: " << why;
        GTEST_SKIP() << "No OpenGL context: " << why;
    }
    AppRun run =
        RunApp("--headless --scene GamePlay --screenshot 3:lobby.png --screenshot 80:match.png --seconds 81");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectAPicture(run.Path("lobby.png"), 1280, 720);
    ExpectAPicture(run.Path("match.png"), 1280, 720);
    EXPECT_EQ(run.errors.find("[error]"), std::string::npos) << run.errors;
}

TEST(ScreenshotRun, AWindowedRunDrawsItsFramesAtTheWindowSize) {
    // SDL's offscreen driver: a real window and GL context with nothing on a screen; OpenAL's
    // silent device, so that nothing is heard.
    // Half a second on the real clock, however many frames that takes.
    AppRun run = RunApp("--scene GamePlay --window 640x360 --seconds 0.5 --screenshot 0.25:window.png",
                        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    if (run.status == 3) GTEST_SKIP() << "No SDL window with OpenGL here: " << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectAPicture(run.Path("window.png"), 640, 360);
}

TEST(ScreenshotRun, BadSizesAndScreenshotsExitWithStatusTwo) {
    for (const char* args : {"--headless --window 1280", "--headless --window 0x720",
                             "--headless --window 12x-4", "--headless --window axb",
                             "--headless --screenshot lobby.png", "--headless --screenshot x:lobby.png",
                             "--headless --screenshot -1:lobby.png", "--headless --screenshot 3:"}) {
        AppRun run = RunApp(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.errors.find("plexo: "), std::string::npos) << args << ": " << run.errors;
    }
}

}  // namespace
