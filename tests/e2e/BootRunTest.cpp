/*
 * Starts the built game on its boot scene, or in a match, and checks from the trace when settings,
 * splash, analytics and ads arrive. Each test writes the service files it needs through WithFiles,
 * runs the game to its end and only then reads the records, mostly through the filters below.
 * Times are compared in "rt", the trace's real time. The boot tests cover a fetch that fails, one
 * that beats the splash deadline and one that lands after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

std::vector<nlohmann::json> Events(const AppRun& run, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.trace)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

double SplashAt(const AppRun& run) {
    for (const auto& e : Events(run, "scene"))
        if (e["name"] == "Splash") return e["rt"];
    return -1;
}

// The whole message has to match, so leading spaces and column padding in the expected line count
// too.
bool Logged(const AppRun& run, const std::string& line) {
    for (const auto& e : Events(run, "log"))
        if (e["msg"] == line) return true;
    return false;
}

nlohmann::json LastSettings(const AppRun& run) {
    const auto settings = Events(run, "settings");
    // The last record is taken because a run can apply settings twice, as the late fetch below
    // does.
    return settings.empty() ? nlohmann::json() : settings.back()["values"];
}

AppRunOptions WithFiles(std::vector<std::pair<std::string, std::string>> files) {
    AppRunOptions options;
    options.files = std::move(files);
    return options;
}

}  // namespace

TEST(BootRun, OfflineTheFetchFailsAndSplashComesAtTheDeadlineWithTheBuiltInSettings) {
    AppRun run("--headless --scene Boot --offline --seconds 5");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(Logged(run, "QV >> Fetch encountered an error."));
    EXPECT_NEAR(SplashAt(run), 3.25, 0.1);
    // A failed fetch adds no second record: the single one holds the built-in values, 120 and 5
    // here, where the remote defaults give 60 and 3.
    EXPECT_EQ(Events(run, "settings").size(), 1u);
    EXPECT_EQ(LastSettings(run)["idleAdTime"], 120);
    EXPECT_EQ(LastSettings(run)["IntersitialCount"], 5);
    // A start value of -1 makes the check near 4.0 fail if the event is never traced.
    double reportedAt = -1;
    for (const auto& e : Events(run, "analytics"))
        if (e["name"] == "first_app_open_called_times_2_dw") reportedAt = e["rt"];
    EXPECT_NEAR(reportedAt, 4.0, 0.1);
    // The event must also reach the file in the data directory, as its first line, so no other
    // event may be written before it.
    std::ifstream analytics(run.Path("data/analytics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(analytics, line));
    EXPECT_EQ(nlohmann::json::parse(line)["name"], "first_app_open_called_times_2_dw");
}

TEST(BootRun, OnlineTheRemoteDefaultsArriveBeforeSplashAndALateFetchStillLands) {
    {
        // An empty remote config is enough to be online: the values expected below are then the
        // remote defaults.
        AppRun run("--headless --scene Boot --seconds 5", WithFiles({{"data/remote-config.json", "{}"}}));
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(Logged(run, "  idleAdTime                    = 60"));
        EXPECT_LT(SplashAt(run), 1.5);
        const auto values = LastSettings(run);
        EXPECT_EQ(values["idleAdTime"], 60);
        EXPECT_EQ(values["IntersitialCount"], 3);
        EXPECT_EQ(values["App_open_percent"], 100);
        EXPECT_EQ(values["App_open_count"], 1);
    }
    // The fetch takes 5 s here, longer than the 3.25 s deadline, so the splash goes ahead without
    // it. The run lasts 8 s to leave the fetch time to land.
    AppRun run("--headless --scene Boot --seconds 8",
               WithFiles({{"data/remote-config.json", "{}"},
                          {"data/services.json", R"({"analytics": {"fetchSeconds": 5}})"}}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NEAR(SplashAt(run), 3.25, 0.1);
    int splashLoads = 0;
    for (const auto& e : Events(run, "scene"))
        splashLoads += e["name"] == "Splash";
    // The late fetch must not load the splash a second time.
    EXPECT_EQ(splashLoads, 1);
    const auto settings = Events(run, "settings");
    ASSERT_EQ(settings.size(), 2u);
    // The second record is the fetch's own, so it cannot come before the 5 s are over.
    EXPECT_GT(settings.back()["rt"].get<double>(), 5.0);
    EXPECT_EQ(settings.back()["values"]["idleAdTime"], 60);
}

TEST(BootRun, AHintInTheMatchIsARewardedAdThatTheArrowFollowsUnlessItIsClosedFirst) {
    struct Case {
        const char* script;
        bool arrow;
    };
    // The two scripts differ only in the close at 32 s. An ad left alone from 30 s brings the
    // arrow at 35 s; one closed after 2 s brings none.
    for (const Case& c : {Case{"at 30 click \"Hint Button\"\n", true},
                          Case{"at 30 click \"Hint Button\"\nat 32 click \"Close Ad\"\n", false}}) {
        AppRun run(
            "--headless --scene GamePlay --seconds 40 --pref-int PlayerProfile.Mode=1 --input hint.txt",
            WithFiles({{"hint.txt", c.script}}));
        ASSERT_EQ(run.status, 0) << run.errors;
        double shownAt = -1, arrowAt = -1;
        for (const auto& e : run.trace) {
            // value() with a default is used because an ad record may lack "format", which [] on a
            // const record does not allow.
            if (e["ev"] == "ad" && e["what"] == "displayed" && e.value("format", "") == "rewarded")
                shownAt = e["rt"];
            if (e["ev"] == "active" && e["obj"] == "HiderIndicator" && e["on"] == true) arrowAt = e["rt"];
        }
        EXPECT_NEAR(shownAt, 30, 0.1) << c.script;
        if (c.arrow) {
            EXPECT_NEAR(arrowAt, 35, 0.1) << c.script;
        } else {
            // Still -1 means the arrow was not switched on at any time in the 40 s, 10 s past the
            // click.
            EXPECT_LT(arrowAt, 0) << c.script;
        }
    }
}
