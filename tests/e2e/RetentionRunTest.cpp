/*
 * Drives the game headless with a scripted input file and judges each run by its exit status,
 * trace events, log lines and error text. The claim and reminder tests span two runs: what the
 * first leaves in a shared data directory, read at a later --now, decides what the second shows.
 * Events filters the trace, and Texts, Logs and Logged build on it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// In a POSIX TZ string CET-1 means one hour ahead of UTC, and summer time starts on the last
// Sunday of March, so runs on 1 and 2 March see no clock change.
constexpr const char* kCentralEurope = "TZ=CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kMenuRun =
    "--headless --offline --pref-int PlayerProfile.Age=30 --seconds 24 --input input.txt";
constexpr const char* kClaimDay =
    "at 17 click \"Daily Reward Button\"\nat 18 click \"Day {}\"\nat 19 click \"Claim Button\"\n";

// Keeps the order of the trace, so the first entry is the earliest event of that kind and the last
// the latest.
std::vector<nlohmann::json> Events(const AppRun& run, const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.trace)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

std::vector<std::string> Texts(const AppRun& run, const std::string& object) {
    std::vector<std::string> out;
    for (const auto& e : Events(run, "text"))
        if (e["obj"] == object) out.push_back(e["text"]);
    return out;
}

std::vector<std::string> Logs(const AppRun& run) {
    std::vector<std::string> out;
    for (const auto& e : Events(run, "log"))
        out.push_back(e["msg"]);
    return out;
}

bool Logged(const AppRun& run, const std::string& line) {
    for (const auto& msg : Logs(run))
        if (msg == line) return true;
    return false;
}

// Puts the day where the template has {}: 2 gives click "Day 2". The template must keep the
// braces, as replace throws when find returns npos.
std::string ClaimScript(int day) {
    std::string script = kClaimDay;
    script.replace(script.find("{}"), 2, std::to_string(day));
    return script;
}

// A data directory two runs share, removed at the end.
struct SharedData {
    SharedData() {
        path = (std::filesystem::temp_directory_path() / ("plexo-retention-" + std::to_string(::getpid())))
                   .string();
        // A killed run may have left a directory under the same process id; remove_all does
        // nothing when there is none.
        std::filesystem::remove_all(path);
    }
    ~SharedData() { std::filesystem::remove_all(path); }
    std::string path;
};

AppRunOptions Options(const std::string& script) {
    AppRunOptions options;
    options.environment = kCentralEurope;
    options.files = {{"input.txt", script}};
    // The callers name their own --data-dir, which has to outlive a single run.
    options.dataDir = false;
    return options;
}

}  // namespace

TEST(RetentionRun, DayOneThenDayTwoADayLaterPayTenAndTwentyCoins) {
    SharedData data;
    {
        AppRun run(std::string(kMenuRun) + " --now 2024-03-01T12:00:00 --data-dir " + data.path,
                   Options(ClaimScript(1)));
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::string> popup = Texts(run, "Popup Text");
        ASSERT_FALSE(popup.empty());
        EXPECT_EQ(popup.back(), "You can claim 10 coins or double to 20 coins!");
        std::vector<std::string> countdown = Texts(run, "Countdown");
        ASSERT_GE(countdown.size(), 4u);
        // The first text may show the full day or one second less. After 24:00:00 first is 0 and
        // entry 1 must be 23:59:59; after 23:59:59 first is 1 and entry 1 must be 23:59:58.
        const int first = countdown[0] == "24:00:00" ? 0 : 1;
        EXPECT_TRUE(countdown[0] == "24:00:00" || countdown[0] == "23:59:59") << countdown[0];
        for (size_t i = 1; i < countdown.size(); ++i) {
            const int seconds = 60 - static_cast<int>(i) - first;
            const std::string expected =
                "23:59:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds);
            EXPECT_EQ(countdown[i], expected) << "a second at a time";
        }
        const auto coins = Events(run, "coins");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(coins[0]["balance"], 10);
    }
    // A day and five minutes later on the same directory: day 2 pays 20, and a balance of 30 shows
    // that the 10 from the first run was kept.
    AppRun second(std::string(kMenuRun) + " --now 2024-03-02T12:05:00 --data-dir " + data.path,
                  Options(ClaimScript(2)));
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(Texts(second, "Popup Text").back(), "You can claim 20 coins or double to 40 coins!");
    const auto coins = Events(second, "coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["amount"], 20);
    EXPECT_EQ(coins[0]["balance"], 30);
}

TEST(RetentionRun, TheBackgroundSchedulesTheRemindersTheForegroundCancelsThemAndTheListShowsWhatIsKept) {
    SharedData data;
    {
        AppRun run(std::string(kMenuRun) + " --now 2024-03-01T12:00:00 --data-dir " + data.path,
                   Options("at 5 background\nat 6 foreground\nat 7 background\n"));
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<int> ids;
        std::vector<double> delays;
        for (const auto& e : Events(run, "notification")) {
            if (e["action"] != "scheduled") continue;
            ids.push_back(e["id"]);
            delays.push_back(e["delay"]);
        }
        // Both exits schedule the same four ids, and the listing below finds four reminders, not
        // eight.
        EXPECT_EQ(ids, (std::vector<int>{48100, 48101, 48102, 48103, 48100, 48101, 48102, 48103}));
        EXPECT_EQ(delays, (std::vector<double>{7200, 14400, 28800, 86400, 7200, 14400, 28800, 86400}));
        EXPECT_TRUE(
            Logged(run, "Notifications: scheduled 4 reminder(s) from the latest exit using hour offsets."));
    }
    AppRunOptions list;
    list.environment = kCentralEurope;
    list.trace = false;
    list.dataDir = false;
    // 15:00 lies between the first two reminders. The last exit came 7 s into the run, so 12:00:07
    // plus 7200 s is 14:00:07, already past, while plus 14400 s is 16:00:07, still to come.
    AppRun listing("--list-notifications --now 2024-03-01T15:00:00 --data-dir " + data.path, list);
    ASSERT_EQ(listing.status, 0) << listing.errors;
    std::istringstream lines(listing.output);
    std::vector<nlohmann::json> kept;
    for (std::string line; std::getline(lines, line);)
        kept.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]["id"], 48100);
    EXPECT_EQ(kept[0]["fireAt"], "2024-03-01T14:00:07");
    EXPECT_EQ(kept[0]["state"], "delivered");
    EXPECT_EQ(kept[1]["state"], "scheduled");
    EXPECT_EQ(kept[3]["fireAt"], "2024-03-02T12:00:07");
    EXPECT_EQ(kept[3]["channel"], "plexo_vantiloid_reminders_v1");
}

TEST(RetentionRun, ADeniedPermissionSchedulesNothingAndSaysSo) {
    AppRunOptions options;
    options.files = {{"input.txt", "at 5 background\n"}};
    AppRun run(
        "--headless --offline --pref-int PlayerProfile.Age=30 --seconds 6 --input input.txt "
        "--notification-permission denied",
        options);
    ASSERT_EQ(run.status, 0) << run.errors;
    // This loop also passes when there are no notification events; the log line below shows that
    // the exit was handled.
    for (const auto& e : Events(run, "notification"))
        EXPECT_NE(e["action"], "scheduled");
    EXPECT_TRUE(Logged(run, "Notifications: permission was denied, so reminders cannot be delivered."));
}

TEST(RetentionRun, MalformedClockAndPermissionValuesAreRefusedWithOneLine) {
    struct Case {
        const char* args;
        const char* line;
    };
    // February 2024 has 29 days, so the first value has the right form but names no real date. The
    // errors are compared whole, line end included, so a second line would fail the case.
    for (const Case& c :
         {Case{"--now 2024-02-30T12:00:00",
               "plexo: --now wants a date and time, YYYY-MM-DDTHH:MM:SS (then Z or +HH:MM for another "
               "zone), not '2024-02-30T12:00:00'\n"},
          Case{"--notification-permission maybe",
               "plexo: --notification-permission wants one of granted, denied, pending, not 'maybe'\n"}}) {
        AppRun run(std::string("--headless --seconds 1 ") + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.errors, c.line) << c.args;
    }
}
