// Runs the built game with option values it cannot honour, as a new user might, and reads its
// exit status and what it said.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/gl/EglContext.h"
#include "tests/support/AppRun.h"

namespace {

// What a run said on stderr, but for its info lines.
std::string Said(const AppRun& run) {
    // Drops the lines that start with "[info] " and keeps the rest in order, so a quiet run gives
    // an empty string.
    std::string said;
    std::istringstream in(run.errors);
    for (std::string line; std::getline(in, line);) {
        // rfind at position 0 looks only at the start of the line, so an "[info] " further in
        // doesn't hide an error. getline strips the line end and it is put back here, which is why
        // the expected texts end in a newline.
        if (line.rfind("[info] ", 0) != 0) said += line + "\n";
    }
    return said;
}

bool Quit(const AppRun& run) {
    // The empty check has to come first, because back() on an empty trace is undefined.
    return !run.trace.empty() && run.trace.back()["ev"] == "quit";
}

bool OffscreenGLHere() {
    std::string why;
    // Only whether a context came back counts; the reason left in why is dropped.
    return engine::EglContext::Create(why) != nullptr;
}

// Refused values sit beside accepted neighbours, such as -1 and 0 or 0x10 and 16, so a check that
// is too strict fails here as well as one that is too loose.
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
        AppRun run(c.args);
        // EXPECT lets the remaining rows run after a failure, and the printed arguments tell which
        // row it was.
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(Said(run), c.says) << c.args;
        // A refused run starts nothing, so it writes no trace.
        if (c.status == 2) {
            EXPECT_TRUE(run.trace.empty()) << c.args;
        }
    }
}

// Read as octal, 010 would be seed 8. The two command lines differ only in how the seed is spelt.
TEST(OptionRun, ASeedWithALeadingZeroIsTheSameRunAsItsPlainDecimal) {
    AppRun zero = AppRun("--headless --scene GamePlay --frames 120 --seed 010 --now 2024-03-01T12:00:00");
    AppRun ten = AppRun("--headless --scene GamePlay --frames 120 --seed 10 --now 2024-03-01T12:00:00");
    ASSERT_EQ(zero.status, 0) << zero.errors;
    // Two empty traces would compare equal, so the first must hold something before the comparison
    // means anything.
    ASSERT_FALSE(zero.trace.empty());
    EXPECT_EQ(zero.trace, ten.trace);
}

TEST(OptionRun, AScreenshotNotSavedEndsTheWholeRunWithStatusOne) {
    // Decides which message both cases expect below; the exit status is 1 with or without OpenGL.
    const bool gl = OffscreenGLHere();
    struct Case {
        const char* args;
        const char* says;  // with an OpenGL context
    };
    // The first screenshot falls due at 3 s of a 4 s run and fails on writing. The second is due
    // at 5 s, but its run is over at 2 s.
    const Case cases[] = {
        {"--headless --scene GamePlay --seconds 4 --screenshot 3:/no/such/dir/x.png",
         "[error] Could not write the image \"/no/such/dir/x.png\": No such file or directory.\n"
         "plexo: the screenshot at 3 s was not saved to /no/such/dir/x.png: No such file or directory\n"},
        {"--headless --scene GamePlay --seconds 2 --screenshot 5:late.png",
         "plexo: the run ended before the screenshot at 5 s (late.png)\n"},
    };
    for (const Case& c : cases) {
        AppRun run(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(Said(run), gl ? c.says : "plexo: there is no OpenGL here, so no screenshots are saved\n")
            << c.args;
        // The rest of the run was done: it played to its length and quit.
        EXPECT_TRUE(Quit(run)) << c.args;
    }
}

TEST(OptionRun, ATraceThatStopsBeingWritableEndsTheRunWithStatusOne) {
    AppRunOptions options;
    // The command line names its own trace file, so the helper's is turned off. On Linux /dev/full
    // opens normally and fails each write with "No space left on device", so the failure comes
    // after the trace was opened.
    options.trace = false;
    AppRun run("--headless --scene GamePlay --seconds 3 --trace /dev/full", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Said(run),
              "[error] The trace file /dev/full stopped being writable: No space left on device.\n");
}

// A file stands where the data directory (or the folder above it) should be.
AppRunOptions WithABlocker() {
    AppRunOptions options;
    // The tests using these options choose the data directory themselves, through --data-dir or
    // XDG_DATA_HOME.
    options.dataDir = false;
    // Since blocker is a plain file, creating blocker/plexo fails with "Not a directory".
    options.files = {{"blocker", "a file where a directory should be"}};
    return options;
}

// A directory the user asked for is refused outright, whereas the default one in the next test
// only costs a warning.
TEST(OptionRun, AnExplicitDataDirectoryThatCannotBeMadeExitsWithStatusTwo) {
    AppRun run("--headless --seconds 1 --data-dir blocker/plexo", WithABlocker());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Said(run),
              "plexo: --data-dir wants a directory it can create and write in, not 'blocker/plexo' (Not a "
              "directory)\n");
    EXPECT_TRUE(run.trace.empty());
}

TEST(OptionRun, AnUnusableDefaultDataDirectoryPlaysWithPreferencesInMemoryAndSaysSoOnce) {
    AppRunOptions options = WithABlocker();
    options.environment = "XDG_DATA_HOME=\"$PWD/blocker\"";
    // A preference given on the command line is still taken, into the store in memory.
    AppRun run("--headless --scene GamePlay --seconds 5 --pref-int PlayerProfile.Mode=1", options);
    EXPECT_EQ(run.status, 0);
    // The whole of stderr is compared, so a second copy of the warning would fail the test.
    EXPECT_EQ(Said(run),
              "[warning] The data directory \"" + run.Path("blocker/plexo") +
                  "\" can't be used (Not a directory), so this run keeps its preferences in memory "
                  "and saves nothing.\n");
    EXPECT_TRUE(Quit(run));
}

}  // namespace
