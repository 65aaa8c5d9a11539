// The player hunter and the spectate view played headless from scripts, as CI does: shots from
// both Shoot buttons and the mouse with their cooldown, a turn towards the courtyard hider and
// its catch, a shot into the sky; on a phone the 3D view takes no shots; on the hider side the
// Spectate button goes to the AI hunter and back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

using nlohmann::json;

namespace {

// "Start hunting" comes at 24.3 s on the hunter side; the match clock then runs two minutes. The
// first-person view looks towards the courtyard from "Hunter Zone"; 81 pixels of a right-button
// drag turn it onto "Hider Hands" (a third of a degree a pixel).
const char* kHunterScript =
    "at 25 click \"Shoot Button\"\n"
    "at 25.2 click \"Shoot Button Right\"\n"  // cooling down
    "at 25.5 click \"Shoot Button Right\"\n"
    "at 25.6 drag 640,360 -> 640,360 over 0\n"  // cooling down
    "at 26.2 drag 640,360 -> 640,360 over 0\n"
    "at 26.3 click \"Shoot Button\"\n"  // cooling down
    "at 26.9 drag 640,360 -> 640,360 over 0 with middle\n"
    "at 27 drag 640,360 -> 721,354 over 1 with right\n"
    "at 29 click \"Shoot Button\"\n"
    "at 30 drag 640,360 -> 640,560 over 0.5 with right\n"  // up at the sky
    "at 31 click \"Shoot Button\"\n"
    "at 150 drag 640,360 -> 640,360 over 0\n";  // after the end

std::unique_ptr<AppRun> Play(const std::string& args, const std::string& script) {
    AppRunOptions options;
    options.files = {{"input.txt", script}};
    // The in-match ad break is pushed out of these runs: they are about the shots and the view.
    return std::make_unique<AppRun>(
        "--headless --scene GamePlay --remote idle_ad_time=100000 --input input.txt " + args, options);
}

double Time(const json& e) {
    return e["t"].get<double>();
}

std::vector<json> Events(const AppRun& run, const std::string& ev) {
    std::vector<json> out;
    for (const auto& e : run.trace)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

std::vector<double> Times(const std::vector<json>& events) {
    std::vector<double> out;
    for (const auto& e : events)
        out.push_back(Time(e));
    return out;
}

const json* FirstText(const AppRun& run, const std::string& text, double from = 0) {
    for (const auto& e : run.trace)
        if (e["ev"] == "text" && e["text"] == text && Time(e) >= from) return &e;
    return nullptr;
}

double Distance(const json& a, const json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(s);
}

}  // namespace

TEST(PlayerHunterRun, ShotsFromBothButtonsAndTheMouseKeepTheCooldownAndTheCourtyardHiderIsCaught) {
    auto owned = Play(
        "--seconds 160 --pref-int PlayerProfile.Mode=1 --trace-position \"Main Camera\" "
        "--trace-position \"Hider Hands\"",
        kHunterScript);
    const AppRun& run = *owned;
    ASSERT_EQ(run.status, 0) << run.errors;
    const json* hunt = FirstText(run, "Start hunting");
    ASSERT_NE(hunt, nullptr);

    auto aims = Events(run, "aim");
    std::vector<json> shots;
    for (const auto& e : Events(run, "shot")) {
        EXPECT_EQ(e["owner"], "Player Hunter");
        shots.push_back(e);
    }
    const std::vector<double> expected = {25.0, 25.5, 26.2, 29.0, 31.0};
    ASSERT_EQ(shots.size(), expected.size());
    ASSERT_EQ(aims.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(Time(shots[i]), expected[i], 0.02) << i;
        EXPECT_EQ(Time(aims[i]), Time(shots[i])) << i;
        EXPECT_EQ(aims[i]["obj"], "Player Hunter");
    }
    int gunShots = 0;
    for (const auto& e : Events(run, "sound"))
        if (e["clip"] == "gunShot") ++gunShots;
    EXPECT_EQ(gunShots, static_cast<int>(expected.size()));

    // The turn: the camera faced the courtyard, then the hider; the fourth shot catches it.
    EXPECT_EQ(aims[3]["hider"], "Hider Hands");
    auto caught = Events(run, "caught");
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0]["obj"], "Hider Hands");
    EXPECT_LT(Time(caught[0]) - 29.0, 1.0);
    bool down = false;
    for (const auto& e : Events(run, "text")) {
        const std::string text = e["text"];
        if (e["obj"] == "Message Text" && text.size() > 8 && text.ends_with(" is Down") &&
            Time(e) >= Time(caught[0]))
            down = true;
    }
    EXPECT_TRUE(down);

    // The sky shot flies its four seconds, 40 m/s.
    std::vector<json> ends;
    for (const auto& e : Events(run, "shot_end"))
        if (e["owner"] == "Player Hunter") ends.push_back(e);
    ASSERT_EQ(ends.size(), expected.size());
    EXPECT_EQ(ends[4]["hit"], "");
    EXPECT_NEAR(Time(ends[4]) - 31.0, 4.0, 0.05);
    EXPECT_NEAR(Distance(ends[4]["pos"], shots[4]["pos"]), 159.0, 1.5);

    // No more shots after the end, and the match still ends on its clock.
    EXPECT_NE(FirstText(run, "DEFEAT"), nullptr);
    EXPECT_NE(FirstText(run, "Hiders Won!"), nullptr);
}

TEST(PlayerHunterRun, OnAPhoneATapOnTheViewFiresNothingAndTheButtonsDo) {
    auto owned = Play("--seconds 30 --mobile --pref-int PlayerProfile.Mode=1",
                      "at 25 drag 640,360 -> 640,360 over 0\n"
                      "at 26 click \"Shoot Button\"\n"
                      "at 27 drag 640,360 -> 640,360 over 0\n"
                      "at 28 click \"Shoot Button Right\"\n");
    const AppRun& run = *owned;
    ASSERT_EQ(run.status, 0) << run.errors;
    auto shots = Times(Events(run, "shot"));
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(shots[0], 26.0, 0.02);
    EXPECT_NEAR(shots[1], 28.0, 0.02);
}

TEST(PlayerHunterRun, OnTheHiderSideSpectateGoesToTheHunterAndBackAndTheEndOfTheHuntBringsItHome) {
    // The hunter starts hunting at about 73.9 s and the match ends two minutes later.
    auto owned = Play(
        "--seconds 200 --pref-int PlayerProfile.Mode=0 --trace-position \"Main Camera\" "
        "--trace-position \"Hunter AI\" --trace-position \"Player Hider\" --trace-position-every 5",
        "at 76 click \"Sepctate Button\"\n"
        "at 80 click \"Sepctate Button\"\n"
        "at 100 click \"Sepctate Button\"\n");
    const AppRun& run = *owned;
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::pair<double, std::string>> states;
    for (const auto& e : Events(run, "spectate"))
        states.emplace_back(Time(e), e["state"]);
    ASSERT_EQ(states.size(), 8u);
    const std::vector<std::string> names = {"flying to the hunter", "following", "flying back", "idle",
                                            "flying to the hunter", "following", "flying back", "idle"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(states[i].second, names[i]) << i;
    EXPECT_NEAR(states[0].first, 76.0, 0.02);
    EXPECT_NEAR(states[1].first - states[0].first, 0.7, 0.02);
    EXPECT_NEAR(states[2].first, 80.0, 0.02);
    EXPECT_NEAR(states[3].first - states[2].first, 0.7, 0.02);
    const json* cancel = FirstText(run, "Cancel", 75);
    ASSERT_NE(cancel, nullptr);
    EXPECT_NEAR(Time(*cancel), 76.0, 0.02);
    const json* spectate = FirstText(run, "Spectate", 77);
    ASSERT_NE(spectate, nullptr);
    EXPECT_NEAR(Time(*spectate), 80.0, 0.02);
    bool overlayShown = false;
    for (const auto& e : Events(run, "active"))
        if (e["obj"] == "Overlay Image" && e["on"] == true && std::abs(Time(e) - 76.0) < 0.02)
            overlayShown = true;
    EXPECT_TRUE(overlayShown);

    // Following: the camera stays close behind the hunter; back home: close to the player's hider.
    auto near = [&](const std::string& who, double at) {
        const json* camera = nullptr;
        const json* other = nullptr;
        for (const auto& e : run.trace) {
            if (e["ev"] != "position" || std::abs(Time(e) - at) > 0.05) continue;
            if (e["obj"] == "Main Camera") camera = &e;
            if (e["obj"] == who) other = &e;
        }
        return camera && other ? Distance((*camera)["pos"], (*other)["pos"]) : 1e9;
    };
    EXPECT_LT(near("Hunter AI", 79.0), 6.5);
    EXPECT_GT(near("Hunter AI", 75.0), 8.0) << "the hider hides far from the hunter's start";
    EXPECT_LT(near("Player Hider", 82.0), 6.0);

    // The last flight back came by itself at the end of the hunt.
    EXPECT_GT(states[6].first, 190.0);
    EXPECT_NEAR(states[7].first - states[6].first, 0.7, 0.02);
    EXPECT_NE(FirstText(run, "Hiders Won!"), nullptr);
}
