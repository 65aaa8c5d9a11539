// The player hider played headless from a script, as CI does: walking, running, crouching,
// crawling, a jump, a climb up the west facade and off it, the poses, and a catch on the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// The hider steps in at about 12.9 s; the hiding time lasts a minute after that. Every stick
// walks relative to the camera, which looks along +z from behind the hider.
std::string Script(bool kit) {
    // Gives the same action as a tap on the on-screen button or as a key press, so both variants
    // keep one timeline and share the expected results.
    auto key = [kit](const char* button, const char* keyName) {
        return kit ? std::string("click \"") + button + "\"" : std::string("press ") + keyName;
    };
    // The second Crawl at 23.5 gets the hider up again, so the walk west at 25.5 is back at 4 m/s.
    // That walk ends at the facade, the climb is held from 28.5 to 30.5, and the jump at 31 lets
    // go. The second climb, from 38, is cut short by the catch at 39.5, and the stick at 42 is
    // there to show that a caught hider no longer moves.
    return "at 14 stick 0,1 for 1.2\n"
           "at 16 " +
           key("Jump Button", "Space") + "\n" +
           (kit ? "at 17.5 hold \"Run Button\" for 1.3\n" : "at 17.5 hold LeftShift for 1.3\n") +
           "at 17.5 stick 0,-1 for 1.2\n"
           "at 19.5 " +
           key("Crouch Button", "C") +
           "\n"
           "at 19.8 stick 0,1 for 1.2\n"
           "at 21.5 " +
           key("Crawl Button", "Z") +
           "\n"
           "at 21.8 stick 0,1 for 1.2\n"
           "at 23.5 " +
           key("Crawl Button", "Z") +
           "\n"
           "at 23.8 stick 0,1 for 0.6\n"
           "at 25.5 stick -1,0 for 2.2\n"
           "at 28.5 hold \"Go Up button\" for 2\n"
           "at 31 " +
           key("Jump Button", "Space") +
           "\n"
           "at 33 click \"Emotes button\"\n"
           "at 33.5 click \"Hands Up Button\"\n"
           "at 34 click \"Sit Down Button\"\n"
           "at 35 click \"Idle Button\"\n"
           "at 36 stick -1,0 for 1\n"
           "at 38 hold \"Go Up button\" for 3\n"
           "at 42 stick 0,1 for 1\n";
}

// One "position" event: seconds into the run, then metres along each axis.
struct Sample {
    double t;
    double x, y, z;
};

// Expects a trace that follows the player hider alone; an event for another object fails the test
// but is still added.
std::vector<Sample> Positions(const AppRun& run) {
    std::vector<Sample> out;
    for (const auto& e : run.trace) {
        if (e["ev"] != "position") continue;
        EXPECT_EQ(e["obj"], "Player Hider");
        const auto& p = e["pos"];
        out.push_back({e["t"].get<double>(), p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    }
    return out;
}

// Returns the sample nearest to t without interpolating, and the earlier one on a tie. The list
// must not be empty, since there would be nothing to dereference, and it must outlive the
// reference returned.
const Sample& At(const std::vector<Sample>& samples, double t) {
    return *std::min_element(samples.begin(), samples.end(), [t](const Sample& a, const Sample& b) {
        return std::abs(a.t - t) < std::abs(b.t - t);
    });
}

// Metres a second along each axis between two moments of the trace.
std::vector<double> Speed(const std::vector<Sample>& samples, double from, double to) {
    const Sample& a = At(samples, from);
    const Sample& b = At(samples, to);
    // Divides by the time between the samples found, not by to - from, so picking the nearest
    // samples doesn't skew the speed. The two moments must be far enough apart to find different
    // samples, or this is zero.
    const double dt = b.t - a.t;
    return {(b.x - a.x) / dt, (b.y - a.y) / dt, (b.z - a.z) / dt};
}

}  // namespace

TEST(PlayerHiderRun, TheHiderWalksRunsCrouchesCrawlsJumpsClimbsPosesAndIsCaughtOnTheWall) {
    for (bool kit : {false, true}) {
        AppRunOptions options;
        options.files = {{"hider.txt", Script(kit)}};
        // A position every 2 frames at 60 frames a second puts samples 1/30 s apart, so a moment
        // looked up within the trace is at most about 1/60 s off.
        AppRun run(std::string("--headless --scene GamePlay --seconds 45 --input hider.txt --trace-position "
                               "\"Player Hider\" "
                               "--trace-position-every 2 --catch \"39.5:Player Hider\"") +
                       (kit ? " --mobile" : ""),
                   options);
        const std::string how = kit ? "with the on-screen controls on a phone" : "with the keyboard";
        ASSERT_EQ(run.status, 0) << run.errors << how;
        const auto samples = Positions(run);
        // At and front() below need at least one sample.
        ASSERT_FALSE(samples.empty());
        EXPECT_GT(samples.front().t, 12.5) << "only while the hider is active";
        for (size_t i = 1; i < samples.size(); ++i)
            EXPECT_NEAR(samples[i].t - samples[i - 1].t, 2.0 / 60, 1e-3) << "every 2 frames";

        // A stretch of steady movement and the speed expected in it. The times lie inside the
        // scripted input, clear of its start and stop: the first stick is held from 14 to 15.2 and
        // measured from 14.5 to 15, where 4 m/s covers 2 m.
        struct Leg {
            const char* what;
            double from, to;
            double vx, vy, vz;
        };
        for (const Leg& leg :
             {Leg{"walking to +z", 14.5, 15, 0, 0, 4}, Leg{"running back", 18, 18.5, 0, 0, -7.5},
              Leg{"crouching", 20.3, 20.8, 0, 0, 2.5}, Leg{"crawling", 22.3, 22.8, 0, 0, 1},
              Leg{"walking west", 26, 26.5, -4, 0, 0}, Leg{"climbing", 29.2, 29.7, 0, 1.35, 0},
              Leg{"caught, the stick moves nothing", 41.5, 44.5, 0, 0, 0}}) {
            auto v = Speed(samples, leg.from, leg.to);
            EXPECT_NEAR(v[0], leg.vx, 0.02) << leg.what << " " << how;
            EXPECT_NEAR(v[1], leg.vy, 0.02) << leg.what << " " << how;
            EXPECT_NEAR(v[2], leg.vz, 0.02) << leg.what << " " << how;
        }
        // The highest rise after the jump at 16 s, measured from the height at 15.9, just before
        // it.
        double top = 0;
        for (const auto& s : samples)
            if (s.t > 16 && s.t < 17.5) top = std::max(top, s.y - At(samples, 15.9).y);
        EXPECT_NEAR(top, 1.5, 0.05) << "the jump " << how;
        // 30.5 s is when the climb button is released, before the jump at 31 leaves the wall.
        EXPECT_NEAR(At(samples, 30.5).x, -7.49, 0.02) << "held off the facade " << how;

        // Collects the climbs, poses and catch in trace order, so the comparison below checks
        // their sequence as well as their number.
        std::vector<std::string> happened;
        int footsteps = 0;
        for (const auto& e : run.trace) {
            const std::string ev = e["ev"];
            if (ev == "sound" && e["clip"] == "footStep") ++footsteps;
            if (ev == "climb")
                happened.push_back(std::string("climb ") + (e["attached"].get<bool>() ? "on" : "off"));
            if (ev == "pose")
                happened.push_back(
                    "pose " + e["pose"].get<std::string>() +
                    (e.contains("clipTime") ? " " + std::to_string(e["clipTime"].get<double>()) : ""));
            if (ev == "caught")
                happened.push_back("caught " + e["obj"].get<std::string>() + " " +
                                   std::to_string(e["remaining"].get<int>()));
            if (ev == "text" && e["obj"] == "Message Text" && e["text"] == "Player 437 is Down")
                happened.push_back("down");
            if (ev == "active" && e["obj"] == "End Game" && e["on"] == true)
                happened.push_back("end game panel");
            // Records the failure and goes on, so the remaining events are still collected.
            if (ev == "log" && e["level"] == "error") ADD_FAILURE() << e["msg"] << " " << how;
        }
        EXPECT_GE(footsteps, 4) << how;
        // The second "climb off" follows the catch with no jump in the script to cause it: being
        // caught takes the hider off the wall.
        EXPECT_EQ(happened,
                  (std::vector<std::string>{"climb on", "climb off", "pose hands-up 0.200000",
                                            "pose sit 0.333000", "pose idle", "climb on",
                                            "caught Player Hider 2", "climb off", "end game panel", "down"}))
            << how;
    }
}

TEST(PlayerHiderRun, ACatchThatFindsNoHiderWarnsAndEndsTheRunWithStatusOne) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The first two catches fall due within the 6 s run and find no hider under that name. The
    // third is set for 50 s, so the run is over before it is tried.
    for (auto c :
         {Case{"--catch \"5:Nobody\"", "plexo: the catch at 5 s found no hider named Nobody\n"},
          Case{"--catch \"5:Main Camera\"", "plexo: the catch at 5 s found no hider named Main Camera\n"},
          Case{"--catch \"50:Player Hider\"",
               "plexo: the run ended before the catch at 50 s (Player Hider)\n"}}) {
        AppRun run(std::string("--headless --scene GamePlay --seconds 6 ") + c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        bool warned = false;
        for (const auto& e : run.trace)
            warned |= e["ev"] == "log" && e["level"] == "warning" &&
                      e["msg"].get<std::string>().find("--catch") != std::string::npos;
        // A catch that was tried leaves a warning in the trace. The one at 50 s never was, so it
        // is reported on stderr alone.
        EXPECT_EQ(warned, std::string(c.args).find("50:") == std::string::npos) << c.args;
    }
}

TEST(PlayerHiderRun, MalformedTraceAndCatchOptionsExitWithStatusTwo) {
    // Besides bad numbers, the list has a catch with no colon, "5", and one with no name after it,
    // "5:".
    for (const char* args :
         {"--trace-position-every 0", "--trace-position-every 2.5", "--trace-position-every x", "--catch 5",
          "--catch \"-1:Player Hider\"", "--catch \"nan:Player Hider\"", "--catch 5:"}) {
        AppRun run(std::string("--headless --frames 3 ") + args);
        EXPECT_EQ(run.status, 2) << args;
        // The option is the text up to the first space, so "--catch 5:" gives "--catch" and the
        // message has to name that option.
        const std::string option = std::string(args).substr(0, std::string(args).find(' '));
        // rfind at position 0 returns 0 only if stderr begins with this text, so nothing may be
        // printed ahead of the refusal.
        EXPECT_EQ(run.errors.rfind("plexo: " + option + " wants ", 0), 0u) << args << ": " << run.errors;
        EXPECT_TRUE(run.trace.empty()) << args;
    }
}
