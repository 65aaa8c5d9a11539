/*
 * Tests the event log that analytics appends to disk and the remote configuration it builds from a
 * JSON file, served values and registered defaults. Config files go to the data directory, so a
 * test makes its TestWorld, writes the file and only then fetches. FetchAndActivate takes the
 * fetch tests through the required order of defaults, fetch, wait and activation, after which
 * typed reads show which source won. Network state and the service script decide how a fetch ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/DataDirectory.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalServiceScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::FetchTaskResult;
using engine::LastFetchStatus;
using engine::LocalAnalytics;

namespace {

void WriteFile(const std::string& name, const std::string& text) {
    // The directory has to exist first, since an ofstream creates a file but not the folders above
    // it.
    ASSERT_TRUE(engine::DataDirectory::Ensure());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a fetch reads it.
    std::ofstream(engine::DataDirectory::File(name)) << text;
}

// Expects one JSON document per line; a line that does not parse throws and fails the test. A
// missing file gives an empty list, which the callers' size checks catch.
std::vector<nlohmann::json> ReadLines(const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(engine::DataDirectory::File(name));
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// Registers two defaults, fetches and activates; returns the fetch's result.
FetchTaskResult FetchAndActivate(TestWorld& world) {
    auto& sdk = LocalAnalytics::Current();
    // One default each of a whole number, a bool and a string. The fallbacks that the tests look
    // for, 60, true and "1", come from here.
    sdk.SetDefaults({{"idle_ad_time", engine::RemoteValue(int64_t{60})},
                     {"banner", engine::RemoteValue(true)},
                     {"revenue_multiplier", engine::RemoteValue(std::string("1"))}},
                    {});
    FetchTaskResult result = FetchTaskResult::Cancelled;
    // Tells a real Cancelled answer apart from the starting value of result, which would look the
    // same if no answer came.
    bool answered = false;
    sdk.Fetch(0, [&](FetchTaskResult r) {
        result = r;
        answered = true;
    });
    EXPECT_FALSE(answered);
    // Must outlast the fetch delay: the callback writes to locals of this function, so it has to
    // run before the return.
    world.Advance(0.6f);
    EXPECT_TRUE(answered);
    // Completed alone is not enough. The scripted "failure" and "pending" outcomes also end as
    // Completed, but with another fetch status, and must leave the configuration inactive.
    if (result == FetchTaskResult::Completed && sdk.Info().lastFetchStatus == LastFetchStatus::Success) {
        sdk.Activate({});
        world.Step();
    }
    return result;
}

}  // namespace

TEST(LocalAnalytics, EveryEventIsKeptTracedAndAppendedWithItsLocalTime) {
    TestWorld world;
    TraceRecorder trace;
    auto& sdk = LocalAnalytics::Current();
    sdk.LogEvent("first");
    sdk.LogEvent("ad_impression",
                 {{"ad_platform", std::string("AppLovin")}, {"value", 0.5}, {"count", int64_t{2}}});
    EXPECT_EQ(sdk.EventNames(), (std::vector<std::string>{"first", "ad_impression"}));
    // Read back with no step in between, so the events must reach the file within the LogEvent
    // call.
    const auto lines = ReadLines(LocalAnalytics::kEventsFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "ad_impression");
    EXPECT_EQ(lines[1]["params"],
              nlohmann::json::parse(R"({"ad_platform": "AppLovin", "value": 0.5, "count": 2})"));
    const std::string time = lines[0]["time"];
    // Accepts a time that ends in Z or in an offset such as +02:00, whose colon is third from the
    // end. The size check comes first and keeps that index in range.
    EXPECT_TRUE(time.size() >= 20 && (time.back() == 'Z' || time[time.size() - 3] == ':')) << time;
    EXPECT_EQ(trace.Strings("analytics", "name"), (std::vector<std::string>{"first", "ad_impression"}));

    engine::AdRevenueRecord record;
    record.monetizationNetwork = "Net";
    record.revenue = 0.002;
    record.currency = "USD";
    // These extra parameters become fields of the line itself, not a nested object: "ad_unit" is
    // read from its top level below.
    record.additionalParameters = {{"ad_unit", "u"}, {"ad_type", "INTER"}};
    engine::LocalAttribution::Current().LogAdRevenue(record);
    const auto attribution = ReadLines(engine::LocalAttribution::kFileName);
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["ad_unit"], "u");
    EXPECT_EQ(trace.Strings("attribution", "mediation"), std::vector<std::string>{"mediation_sdk"});
}

TEST(LocalAnalytics, AFetchFailsOfflineOrWithoutAUsableFile) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        bool offline;
        FetchTaskResult result;
        const char* warning;
    };
    for (const Case& c :
         {Case{"a JSON object", "{\"idle_ad_time\": 45}", false, FetchTaskResult::Completed, ""},
          Case{"offline", "{}", true, FetchTaskResult::Faulted, ""},
          Case{"no file", nullptr, false, FetchTaskResult::Faulted, "is missing"},
          Case{"not JSON", "{idle", false, FetchTaskResult::Faulted, "is not JSON (["},
          Case{"not an object", "[1, 2]", false, FetchTaskResult::Faulted, "is not a JSON object"}}) {
        TestWorld world;
        if (c.file) WriteFile(LocalAnalytics::kConfigFileName, c.file);
        engine::ApplicationServices::SetInternetReachable(!c.offline);
        EXPECT_EQ(FetchAndActivate(world), c.result) << c.what;
        const auto warnings = world.Log().Warnings();
        // Tests the first character, so an empty text stands for a case where no warning may be
        // logged at all.
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.what;
            EXPECT_NE(warnings[0].find(engine::DataDirectory::File(LocalAnalytics::kConfigFileName)),
                      std::string::npos);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << c.what;
        }
        // The file's 45 counts only after a completed fetch; in the failing cases the registered
        // 60 stays in force.
        EXPECT_EQ(LocalAnalytics::Current().GetLong("idle_ad_time"),
                  c.result == FetchTaskResult::Completed ? 45 : 60)
            << c.what;
    }
}

TEST(LocalAnalytics, TypedReadsConvertWhatTheyCanAndFallBackToTheRegisteredDefault) {
    TestWorld world;
    // Each value has a different JSON type from its default. The reads still convert them, "90" to
    // 90, "false" to false and 1.5 to "1.5", without a warning.
    WriteFile(LocalAnalytics::kConfigFileName,
              R"({"idle_ad_time": "90", "banner": "false", "revenue_multiplier": 1.5})");
    ASSERT_EQ(FetchAndActivate(world), FetchTaskResult::Completed);
    auto& sdk = LocalAnalytics::Current();
    EXPECT_EQ(sdk.GetLong("idle_ad_time"), 90);
    EXPECT_FALSE(sdk.GetBool("banner"));
    EXPECT_EQ(sdk.GetString("revenue_multiplier"), "1.5");
    // A key with neither a file value nor a default reads as 0, also without a warning.
    EXPECT_EQ(sdk.GetLong("unregistered"), 0);
    EXPECT_TRUE(world.Log().Warnings().empty());

    struct Case {
        const char* file;
        int64_t idle;
        bool banner;
    };
    // Neither 12.5 nor "ten" is a whole number, so the read gives the default 60, while the
    // negative -4 is kept. For "yes" and 1 the banner reads true, which is also its default.
    for (const Case& c : {Case{R"({"idle_ad_time": 12.5, "banner": "yes"})", 60, true},
                          Case{R"({"idle_ad_time": "ten", "banner": 1})", 60, true},
                          Case{R"({"idle_ad_time": -4, "banner": false})", -4, false}}) {
        TestWorld again;
        WriteFile(LocalAnalytics::kConfigFileName, c.file);
        ASSERT_EQ(FetchAndActivate(again), FetchTaskResult::Completed);
        EXPECT_EQ(LocalAnalytics::Current().GetLong("idle_ad_time"), c.idle) << c.file;
        EXPECT_EQ(LocalAnalytics::Current().GetBool("banner"), c.banner) << c.file;
    }
    TestWorld bad;
    WriteFile(LocalAnalytics::kConfigFileName, R"({"idle_ad_time": "ten"})");
    ASSERT_EQ(FetchAndActivate(bad), FetchTaskResult::Completed);
    // The result is dropped because only the log matters here: one message with the key, the
    // rejected text and the default used instead.
    LocalAnalytics::Current().GetLong("idle_ad_time");
    EXPECT_EQ(bad.Log().Warnings(),
              std::vector<std::string>{
                  "Remote configuration: \"idle_ad_time\" is \"ten\", not a whole number; using 60."});
}

TEST(LocalAnalytics, ScriptedFetchOutcomesAndDependencies) {
    struct Case {
        const char* outcome;
        FetchTaskResult result;
        LastFetchStatus status;
    };
    for (const Case& c : {Case{"cancelled", FetchTaskResult::Cancelled, LastFetchStatus::Pending},
                          Case{"error", FetchTaskResult::Faulted, LastFetchStatus::Failure},
                          Case{"failure", FetchTaskResult::Completed, LastFetchStatus::Failure},
                          Case{"pending", FetchTaskResult::Completed, LastFetchStatus::Pending}}) {
        TestWorld world;
        // A usable file is in place, so a bad outcome can come only from the script.
        WriteFile(LocalAnalytics::kConfigFileName, "{\"idle_ad_time\": 1}");
        engine::LocalServiceScript::Current().analytics.fetchOutcome = c.outcome;
        EXPECT_EQ(FetchAndActivate(world), c.result) << c.outcome;
        EXPECT_EQ(LocalAnalytics::Current().Info().lastFetchStatus, c.status) << c.outcome;
        EXPECT_FALSE(LocalAnalytics::Current().activated()) << c.outcome;
    }
    // "Broken" shows what happens to a name that matches no status: it is answered as
    // UnavailableOther.
    for (const auto& [name, status] :
         {std::pair{"Available", engine::DependencyStatus::Available},
          std::pair{"UnavailableMissing", engine::DependencyStatus::UnavailableMissing},
          std::pair{"Broken", engine::DependencyStatus::UnavailableOther}}) {
        TestWorld world;
        engine::LocalServiceScript::Current().analytics.dependency = name;
        std::optional<engine::DependencyStatus> got;
        LocalAnalytics::Current().CheckAndFixDependencies([&](engine::DependencyStatus s) { got = s; });
        EXPECT_FALSE(got.has_value());
        world.Step();
        // An empty optional never equals a value, so an answer that did not come fails here too.
        EXPECT_EQ(got, status) << name;
    }
}

TEST(LocalAnalytics, ServedValuesGoOverTheFileAndLetAnOnlineFetchSucceedWithoutIt) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        bool offline;
        FetchTaskResult result;
        int64_t idle;
        std::string multiplier;
    };
    // In the second case the served multiplier beats the file's "3", while idle_ad_time, which is
    // not served, still comes from the file as 45. Offline the fetch fails and served values stay
    // unused, so the defaults 60 and "1" remain.
    for (const Case& c : {Case{"no file", nullptr, false, FetchTaskResult::Completed, 60, "2, or so"},
                          Case{"over the file", R"({"idle_ad_time": 45, "revenue_multiplier": "3"})", false,
                               FetchTaskResult::Completed, 45, "2, or so"},
                          Case{"offline", nullptr, true, FetchTaskResult::Faulted, 60, "1"}}) {
        TestWorld world;
        if (c.file) WriteFile(LocalAnalytics::kConfigFileName, c.file);
        engine::ApplicationServices::SetInternetReachable(!c.offline);
        auto& sdk = LocalAnalytics::Current();
        sdk.SetServedValues({{"revenue_multiplier", "2, or so"}});
        EXPECT_EQ(FetchAndActivate(world), c.result) << c.what;
        EXPECT_EQ(sdk.GetLong("idle_ad_time"), c.idle) << c.what;
        EXPECT_EQ(sdk.GetString("revenue_multiplier"), c.multiplier) << c.what;
        // Once values are served, a missing file is no longer worth the "is missing" warning that
        // the earlier test expects.
        EXPECT_TRUE(world.Log().Warnings().empty()) << c.what;
    }
}

TEST(LocalAnalytics, ServedValuesCanBeActivatedAtOnceWhateverTheNetwork) {
    TestWorld world;
    engine::ApplicationServices::SetInternetReachable(false);
    auto& sdk = LocalAnalytics::Current();
    sdk.SetDefaults(
        {{"idle_ad_time", engine::RemoteValue(int64_t{60})}, {"banner", engine::RemoteValue(true)}}, {});
    // Served values are plain text; the typed reads below turn "15" into 15 and "false" into
    // false.
    sdk.SetServedValues({{"idle_ad_time", "15"}, {"banner", "false"}});
    // Takes the place of fetch and activate. The reads right after it already see the values, with
    // no time passing and the network off.
    sdk.ActivateServedValues();
    EXPECT_TRUE(sdk.activated());
    EXPECT_EQ(sdk.GetLong("idle_ad_time"), 15);
    EXPECT_FALSE(sdk.GetBool("banner"));
}
