// Whole matches played by the built game, headless, on both sides, checked from the trace it
// writes. The player does nothing but close the ad break that stops a match still running after
// two minutes of play.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// The first break comes 120 s of counted time after the lobby, about 133 s into the run.
constexpr const char* kCloseTheBreak = "at 140 click \"Ad Break Button\"\n";

AppRun RunMatch(const std::string& args, const std::string& script = kCloseTheBreak) {
    AppRunOptions options;
    if (script.empty()) return AppRun("--headless --scene GamePlay " + args, options);
    options.files = {{"input.txt", script}};
    return AppRun("--headless --scene GamePlay --input input.txt " + args, options);
}

using Shown = std::pair<std::string, std::string>;  // the label's object, its text

// The lobby countdown from its authored "Starting in 12s" down to "Starting in 0s".
std::vector<Shown> LobbyCountdown() {
    std::vector<Shown> out;
    for (int s = 12; s >= 0; --s)
        out.emplace_back("Time Left", fmt::format("Starting in {0}s", s));
    return out;
}

// The first of `expected` that the run's label texts do not show, in order; empty when all are.
std::string FirstMissing(const AppRun& run, const std::vector<Shown>& expected) {
    size_t next = 0;
    for (const auto& e : run.trace) {
        if (next == expected.size()) break;
        if (e["ev"] == "text" && e["obj"] == expected[next].first && e["text"] == expected[next].second)
            ++next;
    }
    return next == expected.size() ? std::string() : expected[next].first + ": " + expected[next].second;
}

void ExpectACleanRun(const AppRun& run) {
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    std::vector<std::string> scenes;
    for (const auto& e : run.trace) {
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
        if (e["ev"] == "log") {
            EXPECT_NE(e["level"], "error") << e["msg"];
        }
    }
    EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"}) << "nothing leaves the scene by itself";
}

}  // namespace

TEST(MatchRun, TheHiderSideHidesMeetsTheHunterAndIsCaughtToTheLastHider) {
    // Seed 3 draws "Hider Hands" and "Hider Stand". The last of the three falls before the ad break
    // is due, so the player does nothing at all.
    AppRun run = RunMatch("--seconds 240 --seed 3", "");
    ASSERT_EQ(run.status, 0);
    ExpectACleanRun(run);
    std::vector<Shown> expected = LobbyCountdown();
    for (Shown s : {Shown{"Message Text", "Hunter is coming in 60! Hide"},
                    Shown{"Timer Target Text", "Hide (1:00)"}, Shown{"Timer Target Text", "Hide (0:00)"},
                    Shown{"Message Text", "Hunter is Here !"}, Shown{"Timer Target Text", "02:00"},
                    Shown{"Message Text", "Player 437 is Down"}, Shown{"Timer Target Text", "DEFEAT"},
                    Shown{"Message Text", "Game ended"}, Shown{"Result Text", "Hunters Won!"}})
        expected.push_back(s);
    EXPECT_EQ(FirstMissing(run, expected), "");

    // Still hiders are recognised a step of 0.267 a tick (at once within 1.4 m) and taken as the
    // target in the frame the level reaches 1; each attack waits 0.45 s before its first shot, and
    // shots come 1.35 s apart at the least. Each whistle sounds.
    constexpr double kStep = 0.12 / 0.45;
    std::string suspect;
    double level = 0, lastRecognised = -1, attackAt = -1, lastShot = -100;
    int seen = 0, whistles = 0, whistleSounds = 0, investigations = 0;
    std::vector<std::string> caught;
    bool firstShotOfAttack = false;
    for (const auto& e : run.trace) {
        const std::string ev = e["ev"];
        const double t = e["t"].get<double>();
        if (ev == "recognition") {
            const double now = e["level"].get<double>();
            const std::string hider = e.contains("hider") ? e["hider"].get<std::string>() : "";
            if (e.contains("dist") && e["dist"].get<double>() <= 1.4) {
                EXPECT_DOUBLE_EQ(now, 1.0) << "at " << t;
            } else if (e.contains("dist")) {
                EXPECT_NEAR(now, (hider == suspect ? level : 0) + kStep, 0.002) << hider << " at " << t;
            } else {
                EXPECT_NEAR(now, std::max(level - kStep, 0.0), 0.002) << "falling at " << t;
            }
            suspect = hider;
            level = now >= 1.0 ? 0 : now;
            if (now >= 1.0) lastRecognised = t;
        }
        if (ev == "target" && e["why"] == "seen") {
            ++seen;
            EXPECT_DOUBLE_EQ(t, lastRecognised) << "taken in the frame it was recognised";
            suspect.clear();
        }
        if (ev == "attack") {
            attackAt = t;
            firstShotOfAttack = true;
        }
        if (ev == "shot") {
            EXPECT_EQ(e["owner"], "Hunter AI");
            if (firstShotOfAttack) {
                EXPECT_GE(t - attackAt, 0.45 - 1e-6);
            }
            EXPECT_GE(t - lastShot, 1.35 - 1e-6);
            lastShot = t;
            firstShotOfAttack = false;
        }
        if (ev == "caught") caught.push_back(e["obj"]);
        if (ev == "whistle") ++whistles;
        if (ev == "sound" && e["obj"] == "Hider Whistle" && e["clip"] == "whistle") ++whistleSounds;
        if (ev == "hunter_state" && e["state"] == "InvestigateTravel") ++investigations;
    }
    // The player, standing in the open, falls first; then the two AI hiders.
    ASSERT_EQ(caught.size(), 3u);
    EXPECT_EQ(caught[0], "Player Hider");
    EXPECT_GE(seen, 3);
    EXPECT_GT(whistles, 0);
    EXPECT_EQ(whistleSounds, whistles);
    EXPECT_GT(investigations, 0);
}

TEST(MatchRun, TheHunterSideWaitsHuntsAndLosesWhenTheClockRunsOut) {
    AppRun run = RunMatch("--pref-int PlayerProfile.Mode=1 --seconds 180");
    ASSERT_EQ(run.status, 0);
    ExpectACleanRun(run);
    std::vector<Shown> expected = LobbyCountdown();
    for (Shown s : {Shown{"Message Text", "Wait till Opponents hide"},
                    Shown{"Timer Target Text", "Hunting starts in 10s"},
                    Shown{"Timer Target Text", "Hunting starts in 1s"},
                    Shown{"Message Text", "Start hunting"}, Shown{"Timer Target Text", "02:00"},
                    Shown{"Ad Break Text", "AD In: 1s"}, Shown{"Ad Break Text", "AD In: 120s"},
                    Shown{"Timer Target Text", "00:01"}, Shown{"Timer Target Text", "DEFEAT"},
                    Shown{"Message Text", "Game ended"}, Shown{"Result Text", "Hiders Won!"}})
        expected.push_back(s);
    EXPECT_EQ(FirstMissing(run, expected), "");
    for (const auto& e : run.trace) {
        if (e["ev"] == "active" && e["obj"] == "Hunter AI") {
            EXPECT_FALSE(e["on"].get<bool>()) << "the AI hunter stays away";
        }
        EXPECT_NE(e["ev"], "recognition") << "nobody looks for the hiders";
        EXPECT_NE(e["ev"], "whistle") << "nobody whistles for a hunter who is not there";
    }
}

TEST(MatchRun, TheSameSeedPlaysTheSameMatch) {
    // The wall clock is named too: what the game keeps for later (the reminders) is dated by it.
    AppRun a = RunMatch("--seconds 30 --seed 4 --now 2024-03-01T12:00:00");
    AppRun b = RunMatch("--seconds 30 --seed 4 --now 2024-03-01T12:00:00");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.trace, b.trace);
}
