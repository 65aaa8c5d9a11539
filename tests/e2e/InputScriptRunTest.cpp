// Plays input scripts through the built game, headless, as CI does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// Runs the app on `script`, written to a file named `fileName` in the run's directory, from there,
// so the messages name the file as the player typed it.
AppRun RunWithScript(const std::string& fileName, const std::string& script, const std::string& args) {
    // The script is named by its bare file name, and --input is put after the caller's arguments.
    AppRunOptions options;
    options.files = {{fileName, script}};
    return AppRun(args + " --input " + fileName, options);
}

}  // namespace

TEST(HeadlessInputScript, AMalformedScriptStopsTheRunWithStatusTwoAndNamesEveryBadLine) {
    AppRun run = RunWithScript("bad.txt",
                               "# walk, then jump\n"
                               "at 1 hold W for 2\n"
                               "at 3 press Shfit\n"
                               "at 4 drag 1,1 -> 2,2\n"
                               "at 60 quit\n",
                               "--headless --seconds 5");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors,
              "bad.txt:3: unknown key 'Shfit'\n"
              "bad.txt:4: drag needs 'X,Y -> X,Y over SECONDS'\n");
    // The valid hold at 1 s must not have run either: the script is checked as a whole before play
    // starts.
    EXPECT_TRUE(run.trace.empty()) << "nothing ran";
}

TEST(HeadlessInputScript, AnUnreadableScriptStopsTheRunToo) {
    EXPECT_EQ(AppRun("--headless --frames 1 --input /nonexistent/in.txt").status, 2);
}

TEST(HeadlessInputScript, AGoodScriptPlaysOnGameTimeAndCanEndTheRun) {
    // The same script has to play alike with and without --mobile.
    for (const char* extra : {"", " --mobile"}) {
        AppRun run = RunWithScript("play.txt",
                                   "at 0.5 press C\n"
                                   "at 1 drag 600,300 -> 700,300 over 0.25\n"
                                   "at 1.5 focus off\n"
                                   "at 1.6 focus on\n"
                                   "at 2 quit   # well before --seconds runs out\n",
                                   std::string("--headless --seconds 30") + extra);
        ASSERT_EQ(run.status, 0) << run.errors << extra;
        std::vector<std::string> played;
        // Each record carries the command as it was typed, trailing comment included, and its line
        // number. Joining the two lets one comparison check text, order and that no command played
        // twice.
        for (const auto& e : run.trace)
            if (e["ev"] == "input")
                played.push_back(e["cmd"].get<std::string>() + " @" + std::to_string(e["line"].get<int>()));
        EXPECT_EQ(played,
                  (std::vector<std::string>{"at 0.5 press C @1", "at 1 drag 600,300 -> 700,300 over 0.25 @2",
                                            "at 1.5 focus off @3", "at 1.6 focus on @4",
                                            "at 2 quit   # well before --seconds runs out @5"}))
            << extra;
        ASSERT_FALSE(run.trace.empty());
        EXPECT_EQ(run.trace.back()["ev"], "quit");
        // The script's quit at 2 s ends the run, far short of the 30 s allowed; 0.1 s is left for
        // the frame in which it takes effect.
        EXPECT_LT(run.trace.back()["t"].get<double>(), 2.1) << extra;
    }
}
