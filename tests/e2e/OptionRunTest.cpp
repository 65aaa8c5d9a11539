// Runs the built game with option values it cannot honour, as a new user might, and reads its
// exit status and what it said.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/gl/EglContext.h"

namespace {

struct AppRun {
    int status = -1;
    std::string dir;
    std::string errors;  // what it wrote to stderr, but for its info lines
    std::vector<std::string> trace;
};

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string TempDir() {
    char pattern[] = "/tmp/plexo-options-XXXXXX";
    return mkdtemp(pattern) ? pattern : "/tmp";
}

// Where a run keeps its files: "data" in its own directory, the one its arguments name, or the
// default one (of the environment given).
enum class DataDir { InRunDirectory, Named, Default };

// Runs the app with `args` in a fresh directory (relative paths land there), `environment` in
// front of the command; its trace is "trace.jsonl" there unless `args` name one.
AppRun RunApp(const std::string& args, DataDir data = DataDir::InRunDirectory,
              const std::string& environment = "") {
    AppRun run;
    run.dir = TempDir();
    const std::string dataDir = data == DataDir::InRunDirectory ? " --data-dir data" : "";
    const std::string trace = args.find("--trace") == std::string::npos ? " --trace trace.jsonl" : "";
    const std::string cmd = "cd " + run.dir + " && " + environment + " " + std::string(PLEXO_APP_PATH) +
                            dataDir + trace + " " + args + " >/dev/null 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    for (const std::string& line : Lines(run.dir + "/stderr.txt")) {
        if (line.rfind("[info] ", 0) != 0) run.errors += line + "\n";
    }
    run.trace = Lines(run.dir + "/trace.jsonl");
    return run;
}

bool OffscreenGLHere() {
    std::string why;
    return engine::EglContext::Create(why) != nullptr;
}

TEST(OptionRun, ValuesThatCannotBeHonouredExitWithStatusTwoBeforeAnythingStarts) {
    struct Case {
        const char* args;
        int status;
        const char* says;  // the whole of stderr
    };
    const Case cases[] = {
        {"--headless --seconds=-1", 2, "plexo: --seconds wants a number of seconds, 0 or more, not '-1'\n"},
        {"--headless --seconds 0", 0, ""},
        {"--headless --seconds=nan", 2, "plexo: --seconds wants a number of seconds, 0 or more, not 'nan'\n"},
        {"--headless --seconds=inf", 2, "plexo: --seconds wants a number of seconds, 0 or more, not 'inf'\n"},
        {"--headless --seconds 0.5", 0, ""},
        {"--headless --frames=-3", 2, "plexo: --frames wants a whole number, 0 or more, not '-3'\n"},
        {"--headless --frames 0x10", 2, "plexo: --frames wants a whole number, 0 or more, not '0x10'\n"},
        {"--headless --frames 16", 0, ""},
        {"--headless --fixed-dt nan --frames 3", 2,
         "plexo: --fixed-dt wants a number from 0.0001 to 1, not 'nan'\n"},
        {"--headless --fixed-dt 0.02 --frames 3", 0, ""},
        {"--headless --seed 0x10 --frames 3", 2,
         "plexo: --seed wants a whole number from 0 to 4294967295, not '0x10'\n"},
        {"--headless --seed 010 --frames 3", 0, ""},
    };
    for (const Case& c : cases) {
        AppRun run = RunApp(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.errors, c.says) << c.args;
        // A refused run starts nothing, so it writes no trace.
        if (c.status == 2) {
            EXPECT_TRUE(run.trace.empty()) << c.args;
        }
        std::filesystem::remove_all(run.dir);
    }
}

TEST(OptionRun, ASeedWithALeadingZeroIsTheSameRunAsItsPlainDecimal) {
    AppRun zero = RunApp("--headless --scene GamePlay --frames 120 --seed 010");
    AppRun ten = RunApp("--headless --scene GamePlay --frames 120 --seed 10");
    ASSERT_EQ(zero.status, 0) << zero.errors;
    ASSERT_FALSE(zero.trace.empty());
    EXPECT_EQ(zero.trace, ten.trace);
    std::filesystem::remove_all(zero.dir);
    std::filesystem::remove_all(ten.dir);
}

TEST(OptionRun, AScreenshotNotSavedEndsTheWholeRunWithStatusOne) {
    const bool gl = OffscreenGLHere();
    struct Case {
        const char* args;
        const char* says;  // with an OpenGL context
    };
    const Case cases[] = {
        {"--headless --seconds 4 --screenshot 3:/no/such/dir/x.png",
         "[error] Could not write the image \"/no/such/dir/x.png\": No such file or directory.\n"
         "plexo: the screenshot at 3 s was not saved to /no/such/dir/x.png: No such file or directory\n"},
        {"--headless --seconds 2 --screenshot 5:late.png",
         "plexo: the run ended before the screenshot at 5 s (late.png)\n"},
    };
    for (const Case& c : cases) {
        AppRun run = RunApp(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.errors, gl ? c.says : "plexo: there is no OpenGL here, so no screenshots are saved\n")
            << c.args;
        // The rest of the run was done: it played to its length and quit.
        ASSERT_FALSE(run.trace.empty()) << c.args;
        EXPECT_NE(run.trace.back().find("\"ev\":\"quit\""), std::string::npos) << c.args;
        std::filesystem::remove_all(run.dir);
    }
}

TEST(OptionRun, ATraceThatStopsBeingWritableEndsTheRunWithStatusOne) {
    AppRun run = RunApp("--headless --seconds 3 --trace /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "[error] The trace file /dev/full stopped being writable: No space left on device.\n");
    std::filesystem::remove_all(run.dir);
}

TEST(OptionRun, AnExplicitDataDirectoryThatCannotBeMadeExitsWithStatusTwo) {
    const std::string dir = TempDir();
    std::ofstream(dir + "/blocker") << "a file where a directory should be";
    AppRun run = RunApp("--headless --seconds 1 --data-dir " + dir + "/blocker/plexo", DataDir::Named);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "plexo: --data-dir wants a directory it can create and write in, not '" + dir +
                              "/blocker/plexo' (Not a directory)\n");
    EXPECT_TRUE(run.trace.empty());
    std::filesystem::remove_all(run.dir);
    std::filesystem::remove_all(dir);
}

TEST(OptionRun, AnUnusableDefaultDataDirectoryPlaysWithPreferencesInMemoryAndSaysSoOnce) {
    const std::string home = TempDir();
    std::ofstream(home + "/blocker") << "a file where the data home should be";
    AppRun run = RunApp("--headless --scene GamePlay --seconds 5", DataDir::Default,
                        "XDG_DATA_HOME=" + home + "/blocker");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "[warning] The data directory \"" + home +
                              "/blocker/plexo\" can't be used (Not a directory), so this run keeps its "
                              "preferences in memory and saves nothing.\n");
    ASSERT_FALSE(run.trace.empty());
    EXPECT_NE(run.trace.back().find("\"ev\":\"quit\""), std::string::npos);
    std::filesystem::remove_all(run.dir);
    std::filesystem::remove_all(home);
}

}  // namespace
