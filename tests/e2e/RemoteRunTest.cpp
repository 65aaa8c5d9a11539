// The app's --remote option: what the local server serves, a boot run's fetch with it, a run that
// starts past the boot scene getting the values at once, and the revenue multiplier it can set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"

namespace {

// The first text the object was given, which is the value it started with even if a countdown
// changes it later. An object without text events gives an empty string.
std::string FirstLabel(const AppRun& run, const char* object) {
    for (const auto& e : run.trace)
        if (e["ev"] == "text" && e["obj"] == object) return e["text"];
    return "";
}

int Count(const AppRun& run, const char* ev) {
    int n = 0;
    for (const auto& e : run.trace)
        n += e["ev"] == ev;
    return n;
}

// Compares the whole message, so the leading spaces and the column padding in the expected lines
// matter.
bool Logged(const AppRun& run, const std::string& line) {
    for (const auto& e : run.trace)
        if (e["ev"] == "log" && e["msg"] == line) return true;
    return false;
}

struct Paid {
    std::vector<double> impressions;  // "ad_impression" values, in order
    std::vector<double> records;      // attribution revenues, in order
    // Filled only from impressions of one ad platform, so it can be shorter than impressions and
    // its indexes don't line up with them.
    std::vector<std::string> mediationCurrencies;
};

// A single pass keeps both lists in trace order, which lets two runs of the same script be
// compared entry by entry.
Paid PaidIn(const AppRun& run) {
    Paid p;
    for (const auto& e : run.trace) {
        if (e["ev"] == "analytics" && e["name"] == "ad_impression") {
            p.impressions.push_back(e["params"]["value"].get<double>());
            if (e["params"]["ad_platform"] == "AppLovin")
                p.mediationCurrencies.push_back(e["params"]["currency"]);
        }
        if (e["ev"] == "attribution") p.records.push_back(e["revenue"].get<double>());
    }
    return p;
}

}  // namespace

// What is refused is a missing "=" or an empty key.
TEST(RemoteRun, AValueWithoutAKeyIsRefusedBeforeTheRun) {
    for (const char* bad : {"--remote idle_ad_time", "--remote =60", "--remote ="}) {
        AppRun run(std::string("--headless --frames 1 ") + bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.errors.find("--remote wants KEY=VALUE"), std::string::npos) << run.errors;
    }
}

TEST(RemoteRun, ARunPastTheBootSceneAppliesWhatTheServerServesBeforeItsFirstScene) {
    struct Case {
        std::string args;
        std::string label;
        int settings;
    };
    // With nothing served the label keeps 120 and no settings event appears. Serving any key
    // applies the settings, so a revenue_multiplier alone moves the label to the default of 60.
    // The last case shows that --offline doesn't stop the values here, as it does the boot run's
    // fetch in the next test.
    for (const Case& c :
         {Case{"", "AD In: 120s", 0}, Case{" --remote revenue_multiplier=1.5", "AD In: 60s", 1},
          Case{" --remote idle_ad_time=500", "AD In: 500s", 1},
          Case{" --offline --remote idle_ad_time=7", "AD In: 7s", 1}}) {
        AppRun run("--headless --scene GamePlay --seconds 1" + c.args);
        ASSERT_EQ(run.status, 0) << c.args << run.errors;
        EXPECT_EQ(FirstLabel(run, "Ad Break Text"), c.label) << c.args;
        EXPECT_EQ(Count(run, "settings"), c.settings) << c.args;
    }
}

TEST(RemoteRun, ABootRunFetchesTheServedValuesOnlineWithoutAFileAndFailsOffline) {
    AppRun online("--headless --scene Boot --seconds 4 --remote \"revenue_multiplier=2, or so\"");
    ASSERT_EQ(online.status, 0) << online.errors;
    EXPECT_TRUE(Logged(online, "QV >> Fetch completed successfully!"));
    EXPECT_TRUE(Logged(online, "  revenue_multiplier            = 2, or so")) << "the value whole";
    EXPECT_TRUE(Logged(online, "  idleAdTime                    = 60"))
        << "keys it lacks take their defaults";

    AppRun offline("--headless --scene Boot --seconds 4 --offline --remote idle_ad_time=5");
    ASSERT_EQ(offline.status, 0) << offline.errors;
    EXPECT_TRUE(Logged(offline, "QV >> Fetch encountered an error."));
    // The served 5 differs from the default of 60, so this line could only come from the server's
    // value getting through.
    EXPECT_FALSE(Logged(offline, "  idleAdTime                    = 5"));
}

TEST(RemoteRun, TheRevenueMultiplierScalesEveryReportAndOnlyAFiniteNumberCounts) {
    const std::string base =
        "--headless --scene GamePlay --seconds 45 --input input.txt --remote revenue_multiplier=";
    AppRunOptions options;
    // The pause at 30 s brings up the interstitial that pays, and the run lasts 5 s past the
    // resume at 40.
    options.files = {{"input.txt", "at 30 click \"Pause Button\"\nat 40 click \"Resume Button\"\n"}};
    auto run = [&](const char* multiplier) {
        AppRun r(base + multiplier, options);
        // ASSERT can't be used here, because it returns without a value and this lambda returns a
        // Paid.
        EXPECT_EQ(r.status, 0) << multiplier << r.errors;
        return PaidIn(r);
    };
    // "1,5" with a comma doesn't count as a number, so this run reports unscaled revenues and
    // serves as the baseline for the others.
    const Paid plain = run("1,5");
    ASSERT_FALSE(plain.impressions.empty()) << "the pause's interstitial pays";
    ASSERT_FALSE(plain.records.empty());
    // The expected list is "USD" repeated to the same length, so each currency is checked however
    // many there are.
    EXPECT_EQ(plain.mediationCurrencies, std::vector<std::string>(plain.mediationCurrencies.size(), "USD"));

    const Paid scaled = run("1.5");
    // Equal lengths are needed before the loops index both lists together.
    ASSERT_EQ(scaled.impressions.size(), plain.impressions.size());
    ASSERT_EQ(scaled.records.size(), plain.records.size());
    for (size_t i = 0; i < plain.impressions.size(); ++i)
        EXPECT_DOUBLE_EQ(scaled.impressions[i], 1.5 * plain.impressions[i]);
    for (size_t i = 0; i < plain.records.size(); ++i)
        EXPECT_DOUBLE_EQ(scaled.records[i], 1.5 * plain.records[i]);

    // 1e39 fits a double but is beyond the largest float, about 3.4e38, so it becomes infinite as
    // a float. Like "nan", it must leave the revenues exactly as in the baseline.
    for (const char* notFinite : {"nan", "1e39"}) {
        const Paid same = run(notFinite);
        EXPECT_EQ(same.impressions, plain.impressions) << notFinite;
        EXPECT_EQ(same.records, plain.records) << notFinite;
        for (double v : same.impressions)
            EXPECT_TRUE(std::isfinite(v));
    }
}
