// The hider paints itself in a headless match through an offscreen OpenGL context: paint mode from
// the paint button, a stroke on its upper body, a colour picked from the screen, the phone's CPU
// path, and a catch in paint mode.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/gl/EglContext.h"
#include "engine/ui/Sprite.h"
#include "tests/support/AppRun.h"

namespace {

// The stroke runs from 22 to 22.6 s and passes 640,310 halfway, the pixel the screenshots are
// compared at. The last drag starts and ends on one point, so it is a press held for 0.1 s that
// picks the colour there.
const char* kScript =
    "at 20 click \"Paint Button\"\n"
    "at 22 drag 640,340 -> 640,280 over 0.6\n"
    "at 25 click \"Color Picker Button\"\n"
    "at 26 drag 200,420 -> 200,420 over 0.1\n";

// CI counts as set unless it is missing, empty, "0" or "false". The match is exact, so "False"
// still means CI.
bool RequiredHere() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

// This is a macro because FAIL and GTEST_SKIP return from the function they stand in; inside a
// helper they would leave the helper and the test would carry on. Under CI a missing context fails
// the test, so skipped painting can't pass unnoticed there.
#define REQUIRE_OFFSCREEN_GL()                                          \
    do {                                                                \
        std::string why;                                                \
        if (!engine::EglContext::Create(why)) {                         \
            if (RequiredHere()) FAIL() << "No OpenGL context: " << why; \
            GTEST_SKIP() << "No OpenGL context: " << why;               \
        }                                                               \
    } while (false)

AppRun Paint(const std::string& extra, const std::string& screenshots = "") {
    AppRunOptions options;
    options.files = {{"paint.txt", kScript}};
    return AppRun("--headless --scene GamePlay --input paint.txt " + screenshots + " " + extra, options);
}

// Keeps the trace's order, which the tests rely on when they take an event by index or the last
// one.
std::vector<nlohmann::json> Events(const AppRun& run, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.trace) {
        if (e["ev"] == ev) out.push_back(e);
    }
    return out;
}

}  // namespace

TEST(PaintRun, TheHiderPaintsItsUpperBodyAndPicksAColourFromTheScreen) {
    REQUIRE_OFFSCREEN_GL();
    // The pictures are taken at 21 s, between entering paint mode and the stroke, at 24 s, after
    // the stroke but before the picker opens, and at 26 s, as the colour is picked.
    AppRun run = Paint("--seconds 28",
                       "--screenshot 21:before.png --screenshot 24:after.png --screenshot 26:pick.png");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("[error]"), std::string::npos) << run.errors;

    bool shown = false;
    for (const auto& e : Events(run, "active")) {
        // Each match overwrites shown, so the last time the paint UI comes up has to be the one at
        // 20 s.
        if (e["obj"] == "Paint Stuff" && e["on"] == true)
            shown = std::abs(e["t"].get<double>() - 20.0) < 0.05;
    }
    EXPECT_TRUE(shown) << "the paint UI comes up at 20 s";
    const auto modes = Events(run, "paint_mode");
    // Guards the index below: the event at 20 s is the second one, after an earlier paint_mode
    // event.
    ASSERT_GE(modes.size(), 2u);
    EXPECT_EQ(modes[1]["on"], true);
    EXPECT_NEAR(modes[1]["t"].get<double>(), 20.0, 0.05);

    const auto paints = Events(run, "paint");
    ASSERT_GT(paints.size(), 10u) << "the stroke lands on the body";
    for (const auto& e : paints) {
        EXPECT_EQ(e["path"], "gpu");
        EXPECT_EQ(e["size"], 1024);
        EXPECT_GE(e["t"].get<double>(), 22.0 - 1e-6);
        // The stroke ends at 22.6 s; the rest is slack.
        EXPECT_LE(e["t"].get<double>(), 22.7);
    }
    // A negative value means no paint sound so far, so the first one is not measured against
    // anything.
    double lastSound = -1;
    int sounds = 0;
    for (const auto& e : Events(run, "sound")) {
        if (e["clip"] != "paint") continue;
        ++sounds;
        const double rt = e["rt"].get<double>();
        if (lastSound >= 0) {
            // Paint sounds keep at least 0.35 s between them on the rt clock, less a millisecond
            // for rounding. A stroke of 0.6 s therefore has room for a second sound.
            EXPECT_GE(rt - lastSound, 0.35 - 1e-3);
        }
        lastSound = rt;
    }
    EXPECT_GE(sounds, 2);

    // The stroke shows white on the body; it was not there before.
    auto before = engine::Sprite::LoadPng(run.Path("before.png"));
    auto after = engine::Sprite::LoadPng(run.Path("after.png"));
    // Both pictures are dereferenced below, so a file that failed to load must stop the test here.
    ASSERT_TRUE(before && after);
    const engine::Color32 white(255, 255, 255, 255);
    EXPECT_NE(before->GetPixel(640, 310), white);
    EXPECT_EQ(after->GetPixel(640, 310), white);

    // The pick: the label shows the frame's pixel under the pointer.
    auto pick = engine::Sprite::LoadPng(run.Path("pick.png"));
    ASSERT_TRUE(pick);
    // The pointer's point scaled onto the frame's texels, as the picker reads it.
    const int x = static_cast<int>(std::nearbyint(200.0 / 1280.0 * 1279.0));
    // x comes to 199.84 and rounds to 200, while y comes to 419.42 and rounds to 419, one row away
    // from the pointer's 420.
    const int y = static_cast<int>(std::nearbyint(420.0 / 720.0 * 719.0));
    const engine::Color32 p = pick->GetPixel(x, y);
    // Two upper-case digits for each channel, so 5 becomes 05, to match the label letter for
    // letter.
    const std::string hex = fmt::format("#{:02X}{:02X}{:02X}", p.r, p.g, p.b);
    bool labelled = false;
    for (const auto& e : Events(run, "text")) {
        if (e["obj"] == "Hex Color Text" && e["t"].get<double>() >= 26.0 - 1e-6 &&
            e["t"].get<double>() < 26.2)
            labelled = e["text"] == hex;
    }
    EXPECT_TRUE(labelled) << "wanted " << hex;
}

// The script is the desktop test's; --mobile alone switches the stamps to the CPU and the size
// from 1024 to 512.
TEST(PaintRun, OnAPhoneTheStrokeIsStampedOnTheCpu) {
    REQUIRE_OFFSCREEN_GL();
    AppRun run = Paint("--seconds 28 --mobile");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto paints = Events(run, "paint");
    ASSERT_GT(paints.size(), 10u);
    for (const auto& e : paints) {
        EXPECT_EQ(e["path"], "cpu");
        EXPECT_EQ(e["size"], 512);
    }
}

// The drag at 31 s repeats the stroke after the catch at 30 s, so a hider still able to paint
// would leave paint events past 30.
TEST(PaintRun, ACatchInPaintModeEndsItAndTheHiderPaintsNoMore) {
    REQUIRE_OFFSCREEN_GL();
    AppRunOptions options;
    options.files = {{"paint.txt",
                      "at 20 click \"Paint Button\"\n"
                      "at 22 drag 640,340 -> 640,280 over 0.6\n"
                      "at 31 drag 640,340 -> 640,280 over 0.6\n"}};
    AppRun run("--headless --scene GamePlay --input paint.txt --catch \"30:Player Hider\" --seconds 32",
               options);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto modes = Events(run, "paint_mode");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back()["on"], false);
    EXPECT_NEAR(modes.back()["t"].get<double>(), 30.0, 0.05);
    for (const auto& e : Events(run, "paint"))
        EXPECT_LT(e["t"].get<double>(), 30.0);
    // Ends up as the label's last text. This script never opens the colour picker, so white is
    // expected.
    std::string label;
    for (const auto& e : Events(run, "text")) {
        if (e["obj"] == "Hex Color Text") label = e["text"];
    }
    EXPECT_EQ(label, "#FFFFFF");
}
