// The front end played by the built game, headless: the default start through the boot scene and
// the splash to the menu, and a player's way from the menu into a match and back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

std::vector<std::string> Scenes(const AppRun& run) {
    std::vector<std::string> scenes;
    for (const auto& e : run.trace)
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
    return scenes;
}

// `visit` counts from 0 and goes down only on records of the named scene, since && stops before it
// on the others. With Boot, Splash, MainMenu, GamePlay, MainMenu and visit 1, the first menu
// lowers it to 0 and the second one is returned.
double SceneAt(const AppRun& run, const std::string& name, int visit = 0) {
    for (const auto& e : run.trace)
        if (e["ev"] == "scene" && e["name"] == name && visit-- == 0) return e["rt"].get<double>();
    return -1;
}

// Warnings count as errors here, so a front-end run has to log neither.
std::vector<std::string> Errors(const AppRun& run) {
    std::vector<std::string> errors;
    for (const auto& e : run.trace)
        if (e["ev"] == "log" && (e["level"] == "error" || e["level"] == "warning"))
            errors.push_back(e["msg"]);
    return errors;
}

// The label's texts with the real time they were shown at.
std::vector<std::pair<double, std::string>> Texts(const AppRun& run, const char* object) {
    std::vector<std::pair<double, std::string>> out;
    for (const auto& e : run.trace)
        if (e["ev"] == "text" && e["obj"] == object) out.emplace_back(e["rt"].get<double>(), e["text"]);
    return out;
}

// What the run's preferences store holds, as text.
std::map<std::string, std::string> Stored(const AppRun& run) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // Read-only mode keeps a missing store from being created by the test. SQLite usually hands
    // out a handle even when opening fails, so it is closed on that path too. The map is then
    // empty, and at() in the tests throws, which fails them.
    if (sqlite3_open_v2(run.Path("data/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr);
    // If the prepare failed, `rows` is still null and the loop is skipped. sqlite3_column_text
    // gives numbers as text, which is why the tests compare with "6" and "1". Its pointers last
    // only until the next step, so the strings are copied here.
    while (rows && sqlite3_step(rows) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(FrontEndRun, TheGameStartsAtBootThenTheSplashCountsTwelveSecondsToTheMenu) {
    // Without --scene the game takes its default start. A step of 0.125 s is exact in binary, so
    // frame times add up without rounding and can be compared, and used as map keys, exactly.
    AppRun run("--headless --offline --fixed-dt 0.125 --seconds 20");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Errors(run), std::vector<std::string>{});
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Boot", "Splash", "MainMenu"}));
    const double splash = SceneAt(run, "Splash");
    // The load starts in the frame that shows 100 % and lands in the next one.
    EXPECT_DOUBLE_EQ(SceneAt(run, "MainMenu") - splash, 12.125);

    // Keyed by seconds since the splash. Looking up a time with no text inserts an empty string,
    // so a missing label fails its check below.
    std::map<double, std::string> shown;
    for (const auto& [at, text] : Texts(run, "Loading Text")) {
        shown[at - splash] = text;
        // 13% is skipped: 1.5 s of 12 is 12.5%, shown as 12, and the next frame, 1.625 s, is
        // 13.54%, shown as 14.
        EXPECT_NE(text, "Loading Game in 13%");
    }
    // These three times fall on exact halves, which round to the even number: 12.5 gives 12, 37.5
    // gives 38 and 62.5 gives 62. Rounding halves up would show 13 and 63.
    EXPECT_EQ(shown[1.5], "Loading Game in 12%");
    EXPECT_EQ(shown[4.5], "Loading Game in 38%");
    EXPECT_EQ(shown[7.5], "Loading Game in 62%");
    EXPECT_EQ(shown[12.0], "Loading Game in 100%");

    const auto stored = Stored(run);
    EXPECT_EQ(stored.at("PlayerProfile.Name"), "Player 437");
    EXPECT_EQ(stored.at("PlayerProfile.AvatarIndex"), "6");
    // No side has been chosen yet, so the key must be absent, not merely zero.
    EXPECT_EQ(stored.count("PlayerProfile.Mode"), 0u);
}

TEST(FrontEndRun, AReturningPlayerGoesFromTheMenuToTheHunterSideAndHomeToTheSideSelection) {
    AppRunOptions options;
    // The clicks follow the game's own timing. Offline, the splash comes at about 3.25 s and
    // counts 12 s, so the menu is up shortly after 15 s and the first click waits until 17. Home
    // is pressed 3 s after the pause because a panel covers the buttons for the first 2 s.
    options.files = {{"input.txt",
                      "at 17 click \"Play Button\"\n"
                      "at 21.5 click \"Next button\"   # the medium rectangle's, once it shows\n"
                      "at 26 click \"2\"\n"
                      "at 27 click \"Next button\"     # the side selection's\n"
                      "at 50 click \"Pause Button\"\n"
                      "at 53 click \"Pause Home Button\"\n"}};
    AppRun run(
        "--headless --offline --seconds 55 --input input.txt --pref-int PlayerProfile.Age=30 "
        "--pref-int Player.Coins=75 --pref-str PlayerProfile.Name=Robin",
        options);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Errors(run), std::vector<std::string>{});
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Boot", "Splash", "MainMenu", "GamePlay", "MainMenu"}));
    // The labels show the store's balance and name in the menu's first frame.
    const double menu = SceneAt(run, "MainMenu");
    // Exact equality of times is meant: records of one frame carry the same time, so a label
    // filled a frame late does not count.
    const auto shownAtStart = [&](const char* label, const std::string& text) {
        for (const auto& [at, shown] : Texts(run, label))
            if (at == menu && shown == text) return true;
        return false;
    };
    EXPECT_TRUE(shownAtStart("Coin Text", "75"));
    EXPECT_TRUE(shownAtStart("Player Name", "Robin"));
    bool wizard = false, hunterSide = false, sidesAtOnce = false;
    // Visit 1 is the second arrival in the menu, after the match.
    const double back = SceneAt(run, "MainMenu", 1);
    for (const auto& e : run.trace) {
        if (e["ev"] == "active" && e["obj"] == "OT Profile Selection" && e["on"] == true) wizard = true;
        if (e["ev"] == "text" && e["obj"] == "Message Text" && e["text"] == "Wait till Opponents hide")
            hunterSide = true;
        if (e["ev"] == "active" && e["obj"] == "ModeSelection" && e["on"] == true && e["rt"] == back)
            sidesAtOnce = true;
    }
    EXPECT_FALSE(wizard) << "a player with an age skips the wizard";
    EXPECT_TRUE(hunterSide);
    EXPECT_TRUE(sidesAtOnce);
    // The arguments set no mode, so this value was written by the choice made in the side
    // selection.
    EXPECT_EQ(Stored(run).at("PlayerProfile.Mode"), "1");
}
