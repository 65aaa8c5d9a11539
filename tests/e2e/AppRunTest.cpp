// Runs the built game as a player or CI would, headless, and reads what it wrote.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/AppRun.h"

// The scene record must come first and the quit record last, so an event traced before the load or
// after the quit fails the test. The two counts of 3 belong to a run of 3.5 s; change the length
// and they have to be worked out again.
TEST(HeadlessApp, RunsTheDemoSceneForAFixedTimeAndQuitsCleanly) {
    AppRun run("--headless --scene Demo --seconds 3.5 --seed 7");
    ASSERT_EQ(run.status, 0);
    // This has to stop the test, because front() and back() on an empty trace are undefined.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "scene");
    EXPECT_EQ(run.trace.front()["name"], "Demo");
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    int blinks = 0, toggles = 0;
    for (const auto& e : run.trace) {
        // The kind is tested first because "msg" is read from a const record, where a missing key
        // must not be looked up. rfind with position 0 matches only at the start of the message.
        if (e["ev"] == "log" && e["msg"].get<std::string>().rfind("Beacon blink", 0) == 0) ++blinks;
        if (e["ev"] == "active" && e["obj"] == "Beacon Light") ++toggles;
        EXPECT_TRUE(e.contains("f") && e.contains("t") && e.contains("rt"));
    }
    EXPECT_EQ(blinks, 3);
    EXPECT_EQ(toggles, 3);
}

TEST(HeadlessApp, SameSeedAndInputGiveTheSameRun) {
    // The wall clock is named too: what the game keeps for later (the reminders) is dated by it.
    AppRun a("--headless --scene Demo --frames 200 --seed 3 --now 2024-03-01T12:00:00");
    AppRun b("--headless --scene Demo --frames 200 --seed 3 --now 2024-03-01T12:00:00");
    ASSERT_EQ(a.status, 0);
    // Whole records are compared, so the frame number and both times have to repeat as well as the
    // events.
    EXPECT_EQ(a.trace, b.trace);
}

TEST(HeadlessApp, BadOptionsAndUnknownScenesExitWithStatusTwo) {
    for (const char* args :
         {"--headless --scene Nowhere", "--headless --no-such-option", "--headless --frames x",
          "--headless --pref-int Coins=lots", "--headless --pref-int Coins"}) {
        EXPECT_EQ(AppRun(args).status, 2) << args;
    }
}

TEST(HeadlessApp, AHeadlessRunWithoutALengthPlaysTheMatchAndStopsByItself) {
    // No length is given, so the run has to end on its own at 300 s of game time. The one click,
    // at 140 s, closes the ad break that would otherwise hold the match up.
    AppRunOptions closeTheBreak;
    closeTheBreak.files = {{"input.txt", "at 140 click \"Ad Break Button\"\n"}};
    AppRun run("--headless --scene GamePlay --input input.txt", closeTheBreak);
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    EXPECT_DOUBLE_EQ(run.trace.back()["t"].get<double>(), 300.0);
    bool ended = false;
    for (const auto& e : run.trace)
        ended |= e["ev"] == "text" && e["obj"] == "Result Text" &&
                 (e["text"] == "Hiders Won!" || e["text"] == "Hunters Won!");
    EXPECT_TRUE(ended) << "the match reaches its final screen";
}
