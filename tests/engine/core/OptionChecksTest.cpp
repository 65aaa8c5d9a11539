/*
 * Feeds option texts to OptionChecks and checks the verdict, the value stored and the exact
 * wording of a refusal. A Reader per option hides the type of its value behind one signature that
 * hands the value back as text, so one table can cover them all. Every row gets its own checker,
 * because a refusal sticks to the checker that made it. The second test keeps one checker over
 * several calls to show that stickiness: the first error stays while later good values are still
 * taken.
 */
#include "engine/core/OptionChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"

using engine::LocalDateTime;
using engine::OptionChecks;

namespace {

// Every option the app reads through OptionChecks, as the app reads it: the value it stores
// (written out as text) for a value it takes.
struct Reader {
    // Heads the expected message, so it must equal the name that read passes to the checker.
    const char* option;
    // Returns the checker's verdict. The last argument can be written on a refusal too, so it
    // means something only when the verdict is true.
    std::function<bool(OptionChecks&, const std::string&, std::string&)> read;
};

// Stored as uint32_t, whose range gives the refusal both ends, 0 to 4294967295.
Reader Seed() {
    return {"--seed", [](OptionChecks& c, const std::string& text, std::string& got) {
                uint32_t seed = 0;
                const bool ok = c.Whole("--seed", text, seed);
                got = std::to_string(seed);
                return ok;
            }};
}
// Starts from -1, which no accepted text yields, so a taken "0" proves that the value was written.
Reader Frames() {
    return {"--frames", [](OptionChecks& c, const std::string& text, std::string& got) {
                int frames = -1;
                const bool ok = c.Whole("--frames", text, frames);
                got = std::to_string(frames);
                return ok;
            }};
}
// The last argument raises the lowest accepted value to 1; without it 0 would pass, as it does for
// --frames.
Reader TracePositionEvery() {
    return {"--trace-position-every", [](OptionChecks& c, const std::string& text, std::string& got) {
                int every = 0;
                const bool ok = c.Whole("--trace-position-every", text, every, 1);
                got = std::to_string(every);
                return ok;
            }};
}
Reader SecondsOption() {
    return {"--seconds", [](OptionChecks& c, const std::string& text, std::string& got) {
                double seconds = -1;
                const bool ok = c.Seconds("--seconds", text, seconds);
                got = std::to_string(seconds);
                return ok;
            }};
}
// The limits are doubles but the value is stored as a float; six printed decimals hide the
// rounding of 0.02.
Reader FixedDt() {
    return {"--fixed-dt", [](OptionChecks& c, const std::string& text, std::string& got) {
                float dt = 0;
                const bool ok = c.Number("--fixed-dt", text, 0.0001, 1.0, dt);
                got = std::to_string(dt);
                return ok;
            }};
}
// Splits at the first colon, so "12:a:b" gives 12 seconds and the name "a:b". The name may not be
// empty.
Reader Catch() {
    return {"--catch", [](OptionChecks& c, const std::string& text, std::string& got) {
                OptionChecks::TimedName at;
                const bool ok = c.TimeAndName("--catch", text, at);
                got = std::to_string(at.seconds) + " " + at.name;
                return ok;
            }};
}
// Splits at the first '=', so "Url=a=b" gives the value "a=b". An empty value is taken, an empty
// key is not; the bar in the text keeps the two parts apart.
Reader Remote() {
    return {"--remote", [](OptionChecks& c, const std::string& text, std::string& got) {
                OptionChecks::KeyValue setting;
                const bool ok = c.KeyAndValue("--remote", text, setting);
                got = setting.key + "|" + setting.value;
                return ok;
            }};
}
// Formats only a taken time. The zone is kept as given: +01:00 comes back as +01:00 and is not
// turned into UTC.
Reader Now() {
    return {"--now", [](OptionChecks& c, const std::string& text, std::string& got) {
                LocalDateTime time;
                const bool ok = c.DateAndTime("--now", text, time);
                got = ok ? engine::WallClock::FormatWithOffset(time) : "";
                return ok;
            }};
}
// The stored value is text already, so the checker writes straight into got. Words must match in
// letter case: "Granted" is refused.
Reader NotificationPermission() {
    return {"--notification-permission", [](OptionChecks& c, const std::string& text, std::string& got) {
                return c.OneOf("--notification-permission", text, {"granted", "denied", "pending"}, got);
            }};
}

TEST(OptionChecks, RefusesWhatCannotBeHonouredAndTakesItsGoodNeighbours) {
    struct Case {
        Reader reader;
        std::string text;
        std::string wants;  // empty: the value is taken
        std::string got;    // what a taken value reads as
    };
    const std::string whole = "a whole number, 0 or more";
    const std::string seconds = "a number of seconds, 0 or more";
    const std::string catchWants = "T:NAME, T seconds of game time (0 or more) and a NAME";
    const std::string remote = "KEY=VALUE with a KEY before the '='";
    const std::string now = "a date and time, YYYY-MM-DDTHH:MM:SS (then Z or +HH:MM for another zone)";
    const std::string permission = "one of granted, denied, pending";
    // Several rows sit at an edge. 4294967295 is the largest uint32_t and is taken, one more is
    // refused; 2147483648 is one above the largest int, and the refusal still names only the lower
    // end. 2024 is a leap year and 2023 is not, which decides the two 29 February rows.
    const std::vector<Case> cases = {
        // Whole numbers are plain decimal: a leading zero is no octal, "0x" no hexadecimal.
        {Seed(), "010", "", "10"},
        {Seed(), "0x10", "a whole number from 0 to 4294967295", ""},
        {Seed(), "-1", "a whole number from 0 to 4294967295", ""},
        {Seed(), "0", "", "0"},
        {Seed(), "4294967296", "a whole number from 0 to 4294967295", ""},
        {Seed(), "4294967295", "", "4294967295"},
        {Seed(), "1.5", "a whole number from 0 to 4294967295", ""},
        {Seed(), " 7", "a whole number from 0 to 4294967295", ""},
        {Seed(), "+7", "", "7"},
        {Seed(), "99999999999999999999", "a whole number from 0 to 4294967295", ""},
        {Frames(), "-3", whole, ""},
        {Frames(), "0", "", "0"},
        {Frames(), "0x10", whole, ""},
        {Frames(), "16", "", "16"},
        {Frames(), "", whole, ""},
        {Frames(), "x", whole, ""},
        {Frames(), "2147483648", whole, ""},
        {TracePositionEvery(), "0", "a whole number, 1 or more", ""},
        {TracePositionEvery(), "1", "", "1"},
        // A length that is negative, not a number or infinite is a mistake; 0 stops at once.
        {SecondsOption(), "-1", seconds, ""},
        {SecondsOption(), "0", "", "0.000000"},
        {SecondsOption(), "nan", seconds, ""},
        {SecondsOption(), "inf", seconds, ""},
        {SecondsOption(), "-inf", seconds, ""},
        {SecondsOption(), "2.5", "", "2.500000"},
        {SecondsOption(), "1e3", "", "1000.000000"},
        {SecondsOption(), "4s", seconds, ""},
        {FixedDt(), "nan", "a number from 0.0001 to 1", ""},
        {FixedDt(), "inf", "a number from 0.0001 to 1", ""},
        {FixedDt(), "0", "a number from 0.0001 to 1", ""},
        {FixedDt(), "1.5", "a number from 0.0001 to 1", ""},
        {FixedDt(), "0.02", "", "0.020000"},
        {FixedDt(), "1", "", "1.000000"},
        {Catch(), "-1:Hider 2", catchWants, ""},
        {Catch(), "0:Hider 2", "", "0.000000 Hider 2"},
        {Catch(), "nan:Hider 2", catchWants, ""},
        {Catch(), "inf:Hider 2", catchWants, ""},
        {Catch(), "3:", catchWants, ""},
        {Catch(), "Hider 2", catchWants, ""},
        {Catch(), "3.5:Player Hider", "", "3.500000 Player Hider"},
        {Catch(), "12:a:b", "", "12.000000 a:b"},
        {Remote(), "Hunter.Speed", remote, ""},
        {Remote(), "=4", remote, ""},
        {Remote(), "Hunter.Speed=4", "", "Hunter.Speed|4"},
        {Remote(), "Banner=", "", "Banner|"},
        {Remote(), "Url=a=b", "", "Url|a=b"},
        {Now(), "2024-02-30T12:00:00", now, ""},
        {Now(), "2024-02-29T12:00:00Z", "", "2024-02-29T12:00:00Z"},
        {Now(), "2023-02-29T12:00:00Z", now, ""},
        {Now(), "2024-03-01T24:00:00", now, ""},
        {Now(), "2024-03-01 12:00:00", now, ""},
        {Now(), "2024-03-01T12:00", now, ""},
        {Now(), "yesterday", now, ""},
        {Now(), "2024-03-01T12:00:00+01:00", "", "2024-03-01T12:00:00+01:00"},
        {Now(), "2024-03-01T12:00:00+0100", now, ""},
        {NotificationPermission(), "maybe", permission, ""},
        {NotificationPermission(), "Granted", permission, ""},
        {NotificationPermission(), "", permission, ""},
        {NotificationPermission(), "granted", "", "granted"},
        {NotificationPermission(), "denied", "", "denied"},
        {NotificationPermission(), "pending", "", "pending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader.option) + " '" + c.text + "'");
        // A fresh one for each row: after a refusal ok() stays false, which would fail the good
        // rows after it.
        OptionChecks check;
        std::string got;
        const bool taken = c.reader.read(check, c.text, got);
        EXPECT_EQ(taken, c.wants.empty());
        EXPECT_EQ(check.ok(), c.wants.empty());
        if (taken) {
            EXPECT_EQ(got, c.got);
        } else {
            // For example: --frames wants a whole number, 0 or more, not '-3'.
            EXPECT_EQ(check.error(),
                      std::string(c.reader.option) + " wants " + c.wants + ", not '" + c.text + "'");
        }
    }
}

TEST(OptionChecks, KeepsTheFirstRefusalAndLeavesRefusedValuesAsTheyWere) {
    OptionChecks check;
    double seconds = 7;
    int frames = 5;
    EXPECT_FALSE(check.Seconds("--seconds", "nan", seconds));
    EXPECT_FALSE(check.Whole("--frames", "-3", frames));
    // The return value judges this call alone, while ok() and error() cover the checker's whole
    // life; a good value does not clear an earlier refusal.
    EXPECT_TRUE(check.Whole("--frames", "12", frames));
    // Takes a message worded by the caller and returns false; here it comes too late to replace
    // the first one.
    EXPECT_FALSE(check.Refuse("--window wants WIDTHxHEIGHT (such as 1280x720), not 'axb'"));
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.error(), "--seconds wants a number of seconds, 0 or more, not 'nan'");
    EXPECT_EQ(seconds, 7);
    EXPECT_EQ(frames, 12);
}

}  // namespace
