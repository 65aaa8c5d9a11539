/*
 * Checks the list of timed screenshots from parsing to the files on disk. Entries are added as
 * text or as a time and a path, the schedule is attached to the engine, and each world step then
 * finishes a frame that may satisfy entries that are due. Success is judged by the files that
 * exist, and failure by the log and by the state kept in each shot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/backend/NullBackend.h"
#include "engine/render/capture/ScreenshotSchedule.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(ScreenshotSchedule, ReadsTimeColonFileAndRefusesAnythingElse) {
    ScreenshotSchedule schedule;
    std::string error;
    EXPECT_TRUE(schedule.Add("3:lobby.png", error));
    // 80.5 has an exact binary form, so the time can be compared with plain equality below.
    EXPECT_TRUE(schedule.Add("80.5:out/match.png", error));
    ASSERT_EQ(schedule.shots().size(), 2u);
    EXPECT_EQ(schedule.shots()[1].time, 80.5);
    EXPECT_EQ(schedule.shots()[1].path, "out/match.png");
    EXPECT_EQ(schedule.LastTime(), 80.5);
    struct Case {
        const char* entry;
        const char* error;
    };
    // The cases are a missing colon, an empty file name, a word, a negative time, and two
    // spellings that C's strtod would accept, "nan" and "0x3".
    for (Case c : {Case{"lobby.png", "a screenshot is TIME:FILE.png, not \"lobby.png\""},
                   Case{"3:", "a screenshot is TIME:FILE.png, not \"3:\""},
                   Case{"soon:a.png", "the time of a screenshot is seconds from the start, not \"soon\""},
                   Case{"-1:a.png", "the time of a screenshot is seconds from the start, not \"-1\""},
                   Case{"nan:a.png", "the time of a screenshot is seconds from the start, not \"nan\""},
                   Case{"0x3:a.png", "the time of a screenshot is seconds from the start, not \"0x3\""}}) {
        // `error` is reused, so each refusal must write its own message over the last one.
        EXPECT_FALSE(schedule.Add(c.entry, error)) << c.entry;
        EXPECT_EQ(error, c.error);
    }
    // Refused entries leave the list as it was: still the two good ones.
    EXPECT_EQ(schedule.shots().size(), 2u);
}

TEST(ScreenshotSchedule, WritesTheFirstFinishedFrameAtOrAfterEachTime) {
    TestWorld world(0.25f);
    OffscreenGL gl(32, 24);
    PLEXO_REQUIRE_GL(gl);
    const auto dir = std::filesystem::temp_directory_path() / "plexo-screenshot-test";
    // The directory name is fixed, so files left by an interrupted run are removed first; an old
    // early.png would break the check after the first step.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RenderSystem system(world.Engine(), gl.backend());
    ScreenshotSchedule schedule;
    schedule.Add(0.5, (dir / "early.png").string());
    // 0.6 falls between two frames, so it is served by the one at 0.75 s, while 0.5 is met exactly
    // by the second step.
    schedule.Add(0.6, (dir / "later.png").string());
    schedule.Attach(world.Engine());
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    world.Step();  // 0.25 s
    EXPECT_FALSE(std::filesystem::exists(dir / "early.png"));
    world.Step();  // 0.5 s
    EXPECT_TRUE(std::filesystem::exists(dir / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "later.png"));
    world.Step();  // 0.75 s
    EXPECT_TRUE(schedule.AllSaved());
    std::ifstream png(dir / "later.png", std::ios::binary);
    // Zero-filled, so a file that cannot be opened gives a failed comparison. A PNG begins with a
    // byte that is not a letter, followed by "PNG", hence the offset of 1 below.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotSchedule, AFileThatCannotBeWrittenIsOneErrorAndTheRunGoesOn) {
    TestWorld world;
    // Only the writing of the file is under test, so no GL target is needed.
    NullBackend backend;
    RenderSystem system(world.Engine(), backend);
    ScreenshotSchedule schedule;
    schedule.Add(0.0, "/nonexistent-dir/shot.png");
    schedule.Attach(world.Engine());
    // The shot is due at once; the two further steps would log the error again if a failed shot
    // were retried.
    world.Step(3);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{
                  "Could not write the image \"/nonexistent-dir/shot.png\": No such file or directory."});
    const ScreenshotSchedule::Shot& shot = schedule.shots().at(0);
    // A failed shot counts as taken, which ends the attempts, but not as saved, which keeps
    // AllSaved false.
    EXPECT_TRUE(shot.taken);
    EXPECT_FALSE(shot.saved);
    EXPECT_EQ(shot.failure, "No such file or directory");
    EXPECT_FALSE(schedule.AllSaved());
}

}  // namespace
