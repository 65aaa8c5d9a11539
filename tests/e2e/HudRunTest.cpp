// The match's menu and its ad break, played by the built game headless with scripted clicks,
// checked from the trace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// The pause's pre-ad panel covers the screen for 2 s of real time after the pause button, so the
// scripts press the pause panel's buttons after that.
AppRun RunWithScript(const std::string& script, const std::string& args) {
    AppRunOptions options;
    options.files = {{"input.txt", script}};
    return AppRun("--headless --scene GamePlay --input input.txt " + args, options);
}

// The kind is checked before "obj", which not every record has to carry.
bool IsText(const nlohmann::json& e, const char* object) {
    return e["ev"] == "text" && e["obj"] == object;
}

bool IsActivation(const nlohmann::json& e, const char* object, bool on) {
    return e["ev"] == "active" && e["obj"] == object && e["on"].get<bool>() == on;
}

// Gives the game time of the first match, or -1 when nothing matches, so callers have to rule out
// -1 before using the result as a bound.
double TimeOf(const AppRun& run, const std::function<bool(const nlohmann::json&)>& match) {
    for (const auto& e : run.trace)
        if (match(e)) return e["t"].get<double>();
    return -1;
}

std::vector<std::string> Scenes(const AppRun& run) {
    std::vector<std::string> scenes;
    for (const auto& e : run.trace)
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
    return scenes;
}

std::vector<std::string> Errors(const AppRun& run) {
    std::vector<std::string> errors;
    for (const auto& e : run.trace)
        if (e["ev"] == "log" && e["level"] == "error") errors.push_back(e["msg"]);
    return errors;
}

}  // namespace

// The pause lasts from 30 to 50 s, and neither the match clock nor the ad countdown may change its
// label meanwhile. The same holds while the break is up.
TEST(HudRun, APauseStopsBothClocksAndTheBreakComesAfterTwoMinutesOfPlay) {
    AppRun run = RunWithScript(
        "at 30 click \"Pause Button\"\nat 50 click \"Resume Button\"\nat 160 click \"Ad Break Button\"\n",
        "--offline --seconds 250");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Errors(run), std::vector<std::string>{});
    const double paused =
        TimeOf(run, [](const nlohmann::json& e) { return IsActivation(e, "Pause Panel", true); });
    // An off record from the first second, while the scene starts, is not taken for the resume.
    const double resumed = TimeOf(run, [](const nlohmann::json& e) {
        return IsActivation(e, "Pause Panel", false) && e["t"].get<double>() > 1;
    });
    const double breakUp =
        TimeOf(run, [](const nlohmann::json& e) { return IsActivation(e, "Ad Break Panel", true); });
    const double breakGone = TimeOf(
        run, [](const nlohmann::json& e) { return IsActivation(e, "Ad Break Panel", false) && e["t"] > 1; });
    const double result = TimeOf(run, [](const nlohmann::json& e) { return IsText(e, "Result Text"); });
    EXPECT_NEAR(paused, 30, 0.05);
    EXPECT_NEAR(resumed, 50, 0.05);
    // Without a pause the break is due at about 133 s, 120 s of counted time after a lobby of
    // about 13 s. The 20 s pause moves it to 153.
    EXPECT_NEAR(breakUp, 153, 1.0);
    EXPECT_NEAR(breakGone, 160, 0.05);
    // This also stops the test when no result was shown: with -1, every record would count as
    // being after the end.
    ASSERT_GT(result, 160);

    std::string firstLabel, labelAfterBreak;
    int countdownSteps = 0;
    for (const auto& e : run.trace) {
        const double t = e["t"].get<double>();
        const bool clock = IsText(e, "Timer Target Text"), label = IsText(e, "Ad Break Text");
        if (label && firstLabel.empty()) firstLabel = e["text"];
        // The first label from the moment the break closes has to start again at the full 120 s.
        if (label && t >= breakGone && labelAfterBreak.empty()) labelAfterBreak = e["text"];
        if (label && t > 13 && t < 30) ++countdownSteps;
        // Both bounds are strict, so labels written in the very frame of the pause or the resume
        // are allowed.
        EXPECT_FALSE((clock || label) && t > paused && t < resumed) << "paused at " << t << ": " << e.dump();
        EXPECT_FALSE((clock || label) && t > breakUp && t < breakGone) << "in the break at " << t;
        EXPECT_FALSE(label && t > result) << "after the end: " << e.dump();
        EXPECT_FALSE(IsActivation(e, "Ad Break Panel", true) && t > result);
    }
    EXPECT_EQ(firstLabel, "AD In: 120s");
    EXPECT_EQ(labelAfterBreak, "AD In: 120s");
    // The window from 13 to 30 s holds about 17 one-second steps; 15 leaves room at its edges.
    EXPECT_GE(countdownSteps, 15) << "a second at a time once the hiding starts";
}

// Both clicks carry the same time, 23 s, so the second arrives before the reload can have replaced
// the scene.
TEST(HudRun, RestartPressedTwiceAtOnceLoadsTheMatchOnce) {
    AppRun run = RunWithScript(
        "at 20 click \"Pause Button\"\nat 23 click \"Pause Restart Button\"\nat 23 click \"Pause Restart "
        "Button\"\n",
        "--offline --seconds 25");
    ASSERT_EQ(run.status, 0) << run.errors;
    // One entry is the start and one the reload. A second load would add a third.
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"GamePlay", "GamePlay"}));
}

TEST(HudRun, HomePressedTwiceLoadsTheMenuOnceWithTheSideSelectionOpenAtOnce) {
    AppRun run = RunWithScript(
        "at 20 click \"Pause Button\"\nat 23 click \"Pause Home Button\"\nat 23 click \"Pause Home "
        "Button\"\n",
        "--offline --seconds 26");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"GamePlay", "MainMenu"}));
    EXPECT_EQ(Errors(run), std::vector<std::string>{});
    double menuAt = -1;
    for (const auto& e : run.trace)
        if (e["ev"] == "scene" && e["name"] == "MainMenu") menuAt = e["t"].get<double>();
    // The search starts at the menu's arrival, so an earlier activation of the same object is not
    // picked up.
    const double sidesAt = TimeOf(run, [menuAt](const nlohmann::json& e) {
        return IsActivation(e, "ModeSelection", true) && e["t"].get<double>() >= menuAt;
    });
    // Needed beside the next check: if the menu never came, both times could be -1 and compare
    // equal.
    EXPECT_GE(menuAt, 23);
    EXPECT_EQ(sidesAt, menuAt) << "the side selection opens in the frame the menu arrives";
}
