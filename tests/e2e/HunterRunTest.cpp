// The AI hunter in whole headless matches: released after the hiding time, it patrols the arena
// sector by sector over both storeys, and goes dormant when the match ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

using nlohmann::json;

namespace {

using MatchRun = AppRun;

// A run is not copyable: the patrol and the events read from it are. The ad break is pushed out
// beyond the match, so that the match keeps its own timings.
std::unique_ptr<AppRun> RunMatch(const std::string& args) {
    return std::make_unique<AppRun>("--headless --scene GamePlay --remote idle_ad_time=100000 " + args);
}

bool IsHunterEvent(const json& e) {
    const std::string ev = e["ev"];
    return ev == "hunter_state" || ev == "patrol" || ev == "patrol_map";
}

double Time(const json& e) {
    return e["t"].get<double>();
}

double Distance(const json& a, const json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

// The first event of kind `ev` at or after `from` whose field `field` is `value` (any with "").
const json* First(const MatchRun& run, const std::string& ev, double from, const std::string& field = "",
                  const json& value = nullptr) {
    for (const auto& e : run.trace) {
        if (e["ev"] != ev || Time(e) < from) continue;
        if (!field.empty() && e[field] != value) continue;
        return &e;
    }
    return nullptr;
}

std::vector<json> Patrol(const MatchRun& run) {
    std::vector<json> out;
    for (const auto& e : run.trace)
        if (e["ev"] == "patrol") out.push_back({e["f"], e["floor"], e["sector"], e["pos"]});
    return out;
}

}  // namespace

TEST(HunterRun, OnTheHiderSideTheHunterPatrolsBothStoreysAndRestsWhenTheMatchEnds) {
    const auto owned = RunMatch("--seconds 205");
    const MatchRun& run = *owned;
    ASSERT_EQ(run.status, 0);
    const json* released = First(run, "active", 0, "obj", "Hunter AI");
    while (released && !(*released)["on"].get<bool>())
        released = First(run, "active", Time(*released) + 1e-6, "obj", "Hunter AI");
    ASSERT_NE(released, nullptr);
    const double t0 = Time(*released);
    for (const auto& e : run.trace) {
        if (Time(e) < t0) {
            EXPECT_FALSE(e["ev"] == "hunter_state" || e["ev"] == "patrol") << e.dump();
        }
        if (e["ev"] == "log") {
            const std::string msg = e["msg"];
            EXPECT_EQ(msg.find("Hunter"), std::string::npos) << msg;
        }
    }

    const json* travel = First(run, "hunter_state", t0);
    const json* firstPatrol = First(run, "patrol", t0);
    // The rig hides the gun when it is made, at the release; the hunt shows it.
    const json* gun = First(run, "active", t0, "obj", "Gun");
    while (gun && !(*gun)["on"].get<bool>())
        gun = First(run, "active", Time(*gun) + 1e-6, "obj", "Gun");
    ASSERT_TRUE(travel && firstPatrol && gun);
    EXPECT_EQ((*travel)["state"], "PatrolTravel");
    EXPECT_LE(Time(*travel) - t0, 0.5);
    EXPECT_LE(Time(*firstPatrol) - t0, 0.5);
    EXPECT_LE(Time(*gun) - t0, 0.5);

    const json* map = First(run, "patrol_map", 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)["floors"].size(), 2u);

    // Every choice ends in a search within about a metre of its sector, on both storeys, and at
    // least one floor change happens within the match's two minutes.
    const json* ended = First(run, "text", t0, "text", "Game ended");
    ASSERT_NE(ended, nullptr);
    bool floorChange = false;
    bool searched[2] = {false, false};
    for (const auto& e : run.trace) {
        if (e["ev"] != "patrol" || Time(e) > Time(*ended)) continue;
        const json* search = First(run, "hunter_state", Time(e) + 1e-6);
        ASSERT_NE(search, nullptr);
        if ((*search)["state"] == "FloorTransition") floorChange = true;
        if ((*search)["state"] != "PatrolSearch") continue;  // the match ended on the way
        EXPECT_LT(Distance((*search)["pos"], e["pos"]), 1.0) << e.dump();
        searched[e["floor"].get<int>()] = true;
    }
    for (const auto& e : run.trace)
        if (e["ev"] == "hunter_state" && e["state"] == "FloorTransition" && Time(e) < Time(*ended))
            floorChange = true;
    EXPECT_TRUE(floorChange);
    EXPECT_TRUE(searched[0] && searched[1]);

    const json* dormant = First(run, "hunter_state", Time(*ended), "state", "Dormant");
    ASSERT_NE(dormant, nullptr);
    EXPECT_LE(Time(*dormant) - Time(*ended), 1.0);
    const json* hidden = First(run, "active", Time(*ended), "obj", "Gun");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE((*hidden)["on"].get<bool>());
    EXPECT_LE(Time(*hidden) - Time(*ended), 1.0);
}

TEST(HunterRun, OneSeedPatrolsAlike) {
    const auto a = RunMatch("--seconds 120 --seed 7");
    const auto b = RunMatch("--seconds 120 --seed 7");
    ASSERT_EQ(a->status, 0);
    ASSERT_EQ(b->status, 0);
    const auto patrol = Patrol(*a);
    EXPECT_FALSE(patrol.empty());
    EXPECT_EQ(patrol, Patrol(*b));
}

TEST(HunterRun, OnTheHunterSideTheAIHunterNeverStirs) {
    const auto owned = RunMatch("--pref-int PlayerProfile.Mode=1 --seconds 160");
    const MatchRun& run = *owned;
    ASSERT_EQ(run.status, 0);
    for (const auto& e : run.trace)
        EXPECT_FALSE(IsHunterEvent(e)) << e.dump();
}
