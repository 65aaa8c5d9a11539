/*
 * Checks calendar arithmetic, daylight rules, the switchable clock and ISO-style text of WallClock
 * against fixed dates and values. Instants are 100 ns ticks counted from 0001-01-01, while offsets
 * are in seconds, so the two must not be mixed. The clock source and zone are process-wide state:
 * tests that install a test clock use the WallClockTest fixture, which puts the system clock back,
 * and the plain TEST cases install none. PrintTo sits in namespace engine because gtest finds it
 * by argument-dependent lookup, so a failed comparison shows a readable time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {
// Readable failures: a reading prints as text with its offset.
void PrintTo(const LocalDateTime& time, std::ostream* out) {
    *out << WallClock::FormatWithOffset(time);
}
}  // namespace engine

using engine::DaylightRule;
using engine::DaylightTransition;
using engine::LocalDateTime;
using engine::TimeZone;
using engine::WallClock;

namespace {

// Seconds, the unit of utcOffsetSeconds and of the zone rules. Tick arithmetic uses
// WallClock::TicksPerHour instead.
constexpr int64_t Hour = 3600;

// Turns calendar fields into ticks without applying a zone. Most tests read the result as a UTC
// instant, but the wall-reading test passes the same numbers as local ticks.
int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return WallClock::Ticks(year, month, day, hour, minute, second, ms);
}

// Fills the aggregate by position, so the argument order has to match the field order of
// LocalDateTime. The offset is in seconds and has no default: a reading with another offset
// compares as different even when its clock fields agree.
LocalDateTime Reading(int year, int month, int day, int hour, int minute, int second, int ms,
                      int64_t offset) {
    return {year, month, day, hour, minute, second, ms, offset};
}

class WallClockTest : public testing::Test {
protected:
    // gtest runs this even after a fatal ASSERT has ended the test early, so a test clock cannot
    // leak into the next test.
    void TearDown() override { WallClock::UseSystemClock(); }
};

// Sets the process's TZ for the system source and puts the old one back.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the environment changes.
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", value, 1);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // local time conversions.
        tzset();
    }
    ~ScopedTz() {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            // A variable that was not set before is removed rather than set to an empty string,
            // since the C library treats those two states differently.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from holding an empty string.
    std::optional<std::string> previous;
};

}  // namespace

TEST(WallClockCalendar, TicksOfKnownDates) {
    struct Case {
        int year, month, day, hour, minute, second, ms;
        int64_t ticks;
    };
    // The rows can be checked by hand: 0001-01-02 is one day, 86,400 s x 10,000,000 ticks =
    // 864,000,000,000, and 0001-12-31 is 364 of those. The last row is the final whole millisecond
    // of year 9999, the upper end of the four-digit years.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0},
        {1, 1, 2, 0, 0, 0, 0, 864'000'000'000},
        {1, 12, 31, 0, 0, 0, 0, 314'496'000'000'000},
        {1600, 3, 1, 0, 0, 0, 0, 504'646'848'000'000'000},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 1, 1, 0, 0, 0, 0, 630'822'816'000'000'000},
        {2024, 2, 29, 12, 34, 56, 789, 638'448'068'967'890'000},
        {9999, 12, 31, 23, 59, 59, 999, 3'155'378'975'999'990'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(WallClock::Ticks(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms), c.ticks);
        // The inverse direction. The explicit offset 0 makes the reading equal to the UTC fields,
        // whatever zone the machine has.
        EXPECT_EQ(WallClock::FromUtcTicks(c.ticks, 0),
                  Reading(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms, 0));
    }
    EXPECT_EQ(WallClock::UnixEpochTicks, WallClock::Ticks(1970, 1, 1));
}

TEST(WallClockCalendar, LeapYearsFollowTheGregorianRule) {
    struct Case {
        int year;
        bool leap;
    };
    // Naming Case on the first entry gives the braced list its element type; the bare braces after
    // it have no type of their own. The years cover each branch of the rule: 1900 and 2100 divide
    // by 100 but not by 400, 2000 and 2400 divide by 400.
    for (Case c : {Case{1900, false},
                   {2000, true},
                   {2023, false},
                   {2024, true},
                   {2100, false},
                   {2400, true},
                   {4, true},
                   {1, false}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(WallClock::IsLeapYear(c.year), c.leap);
        EXPECT_EQ(WallClock::DaysInMonth(c.year, 2), c.leap ? 29 : 28);
        // Ticks has to agree with IsLeapYear, not just DaysInMonth: the whole year must span 366
        // or 365 days, and February 28 to March 1 must span two days or one.
        EXPECT_EQ(WallClock::Ticks(c.year + 1, 1, 1) - WallClock::Ticks(c.year, 1, 1),
                  (c.leap ? 366 : 365) * WallClock::TicksPerDay);
        EXPECT_EQ(WallClock::Ticks(c.year, 3, 1) - WallClock::Ticks(c.year, 2, 28),
                  (c.leap ? 2 : 1) * WallClock::TicksPerDay);
    }
    EXPECT_EQ(WallClock::DaysInMonth(2026, 4), 30);
    EXPECT_EQ(WallClock::DaysInMonth(2026, 12), 31);
    // An impossible month yields 0 days, so a check such as day <= DaysInMonth fails for every day
    // from 1 up.
    EXPECT_EQ(WallClock::DaysInMonth(2026, 13), 0);
}

// Days are numbered from Sunday = 0 to Saturday = 6, the same numbering the daylight transitions
// use for their weekday.
TEST(WallClockCalendar, DayOfWeek) {
    EXPECT_EQ(WallClock::DayOfWeek(1, 1, 1), 1);  // Monday
    EXPECT_EQ(WallClock::DayOfWeek(1970, 1, 1), 4);
    EXPECT_EQ(WallClock::DayOfWeek(2000, 1, 1), 6);
    EXPECT_EQ(WallClock::DayOfWeek(2026, 3, 29), 0);
    EXPECT_EQ(WallClock::DayOfWeek(2026, 12, 26), 6);
}

TEST(WallClockCalendar, ReadingsBeforeMidnightUtcFallOnThePreviousDay) {
    // 1970-01-01T02:00Z seen five hours behind UTC, and a reading before the Unix epoch.
    EXPECT_EQ(WallClock::FromUtcTicks(Utc(1970, 1, 1, 2), -5 * Hour),
              Reading(1969, 12, 31, 21, 0, 0, 0, -5 * Hour));
    // One millisecond is 10,000 ticks, so the extra 9999 stay inside millisecond 5 and must be
    // dropped, not rounded up to 6. The date lies before 1970, where arithmetic based on the Unix
    // epoch would be working with negative numbers.
    EXPECT_EQ(WallClock::FromUtcTicks(Utc(1969, 7, 20, 20, 17, 40, 5) + 9999, 0),
              Reading(1969, 7, 20, 20, 17, 40, 5, 0));
    EXPECT_EQ(WallClock::ToUtcTicks(Reading(1969, 12, 31, 21, 0, 0, 0, -5 * Hour)), Utc(1970, 1, 1, 2));
}

TEST_F(WallClockTest, EuropeanOffsetSwitchesExactlyAtTheTransitions) {
    struct Case {
        int64_t standard;
        int64_t utcTicks;
        int64_t offset;
    };
    // Both switches happen at 01:00 UTC, on the last Sunday of March and of October. Subtracting 1
    // gives the last tick before the switch, which pins the boundary: the new offset applies from
    // the transition tick itself.
    const int64_t springCet = Utc(2026, 3, 29, 1), autumnCet = Utc(2026, 10, 25, 1);
    const Case cases[] = {
        {Hour, Utc(2026, 1, 15), Hour},
        {Hour, springCet - 1, Hour},
        {Hour, springCet, 2 * Hour},
        {Hour, Utc(2026, 7, 1), 2 * Hour},
        {Hour, autumnCet - 1, 2 * Hour},
        {Hour, autumnCet, Hour},
        {Hour, Utc(2026, 12, 31, 23, 30), Hour},
        // 2025 switched on March 30 and October 26.
        {Hour, Utc(2025, 3, 30, 0, 59, 59), Hour},
        {Hour, Utc(2025, 3, 30, 1), 2 * Hour},
        {Hour, Utc(2025, 10, 26, 0, 59, 59), 2 * Hour},
        {Hour, Utc(2025, 10, 26, 1), Hour},
        // The whole union switches at the same instant, whatever the standard offset.
        {0, springCet - 1, 0},
        {0, springCet, Hour},
        {2 * Hour, springCet - 1, 2 * Hour},
        {2 * Hour, springCet, 3 * Hour},
        {2 * Hour, autumnCet, 2 * Hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WallClock::FormatWithOffset(WallClock::FromUtcTicks(c.utcTicks, 0)));
        // The clock is set to the instant under test because NowLocal reads the current time. The
        // three checks below then ask the same question through the installed zone, the current
        // reading and the zone object alone.
        WallClock::UseTestClock(c.utcTicks, TimeZone::European(c.standard));
        EXPECT_EQ(WallClock::UtcOffsetAt(c.utcTicks), c.offset);
        EXPECT_EQ(WallClock::NowLocal().utcOffsetSeconds, c.offset);
        EXPECT_EQ(TimeZone::European(c.standard).OffsetAt(c.utcTicks), c.offset);
    }
}

TEST_F(WallClockTest, LocalReadingsAroundTheEuropeanTransitions) {
    // Only the zone matters here; the instants are passed in explicitly, so the clock can stand at
    // tick 0.
    WallClock::UseTestClock(0, TimeZone::European(Hour));
    struct Case {
        int64_t utcTicks;
        LocalDateTime local;
    };
    // 00:30Z and 01:30Z on October 25 both read 02:30 and differ just in their offset, +02:00
    // against +01:00. That offset is what lets ToUtcTicks bring each one back to its own instant.
    const Case cases[] = {
        {Utc(2026, 3, 29, 0, 59, 59, 999), Reading(2026, 3, 29, 1, 59, 59, 999, Hour)},
        {Utc(2026, 3, 29, 1), Reading(2026, 3, 29, 3, 0, 0, 0, 2 * Hour)},
        {Utc(2026, 10, 25, 0, 30), Reading(2026, 10, 25, 2, 30, 0, 0, 2 * Hour)},
        {Utc(2026, 10, 25, 0, 59, 59, 999), Reading(2026, 10, 25, 2, 59, 59, 999, 2 * Hour)},
        {Utc(2026, 10, 25, 1), Reading(2026, 10, 25, 2, 0, 0, 0, Hour)},
        {Utc(2026, 10, 25, 1, 30), Reading(2026, 10, 25, 2, 30, 0, 0, Hour)},
        {Utc(2026, 12, 31, 23, 30), Reading(2027, 1, 1, 0, 30, 0, 0, Hour)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WallClock::FormatWithOffset(c.local));
        EXPECT_EQ(WallClock::FromUtcTicks(c.utcTicks), c.local);
        EXPECT_EQ(WallClock::ToUtcTicks(c.local), c.utcTicks);
    }
}

// The ticks here encode what a wall clock shows, not a UTC instant, so Utc(2026, 6, 1, 12) means
// noon local time. A skipped reading takes the offset from before the jump: 02:30 on March 29
// counts as +01:00, which is 01:30Z, an instant the clocks show as 03:30.
TEST_F(WallClockTest, OffsetForAWallReadingResolvesRepeatedAndSkippedHours) {
    WallClock::UseTestClock(0, TimeZone::European(Hour));
    struct Case {
        int64_t localTicks;
        int64_t offset;
    };
    const Case cases[] = {
        {Utc(2026, 6, 1, 12), 2 * Hour},
        {Utc(2026, 1, 1, 12), Hour},
        {Utc(2026, 3, 29, 1, 59, 59), Hour},
        {Utc(2026, 3, 29, 2, 30), Hour},  // skipped: the clocks jump from 02:00 to 03:00
        {Utc(2026, 3, 29, 3), 2 * Hour},
        {Utc(2026, 10, 25, 1, 59, 59), 2 * Hour},
        {Utc(2026, 10, 25, 2, 30), 2 * Hour},  // shown twice: the first time counts
        {Utc(2026, 10, 25, 3), Hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WallClock::Format(WallClock::FromUtcTicks(c.localTicks, 0)));
        EXPECT_EQ(WallClock::UtcOffsetForLocal(c.localTicks), c.offset);
    }
}

// Unlike the European rule, the switch instant in UTC depends on the standard offset and on which
// offset is in force. Going back, 06:00Z is the tick at which 02:00 at -04:00 becomes 01:00 at
// -05:00, so the reading repeats the hour from 01:00.
TEST_F(WallClockTest, UnitedStatesRuleSwitchesOnLocalClocks) {
    // Eastern time: 02:00 EST on 2026-03-08 is 07:00Z; 02:00 EDT on 2026-11-01 is 06:00Z.
    WallClock::UseTestClock(0, TimeZone::UnitedStates(-5 * Hour));
    EXPECT_EQ(WallClock::UtcOffsetAt(Utc(2026, 3, 8, 7) - 1), -5 * Hour);
    EXPECT_EQ(WallClock::UtcOffsetAt(Utc(2026, 3, 8, 7)), -4 * Hour);
    EXPECT_EQ(WallClock::UtcOffsetAt(Utc(2026, 11, 1, 6) - 1), -4 * Hour);
    EXPECT_EQ(WallClock::UtcOffsetAt(Utc(2026, 11, 1, 6)), -5 * Hour);
    EXPECT_EQ(WallClock::FromUtcTicks(Utc(2026, 3, 8, 7)), Reading(2026, 3, 8, 3, 0, 0, 0, -4 * Hour));
    EXPECT_EQ(WallClock::FromUtcTicks(Utc(2026, 11, 1, 6)), Reading(2026, 11, 1, 1, 0, 0, 0, -5 * Hour));
}

TEST_F(WallClockTest, SouthernRuleKeepsDaylightTimeOverTheNewYear) {
    // Ten hours ahead; daylight time from the first Sunday of October 02:00 standard time to the
    // first Sunday of April 03:00 daylight time. In 2026 those are 10-03T16:00Z and 04-04T16:00Z.
    DaylightTransition start{10, 1, 0, 2 * Hour, DaylightTransition::Clock::LocalStandard};
    // 03:00 on the wall clock is daylight time, eleven hours ahead: 03:00 on April 5 minus 11 h is
    // 16:00Z on April 4. Reading it as standard time would put the switch an hour later.
    DaylightTransition end{4, 1, 0, 3 * Hour, DaylightTransition::Clock::LocalWall};
    // The start month comes after the end month, so daylight time wraps around the new year and a
    // plain "start <= t < end" test within one year would never hold. January and December both
    // have to give 11 h.
    TimeZone zone{10 * Hour, DaylightRule{start, end, Hour}};
    struct Case {
        int64_t utcTicks, offset;
    };
    for (Case c : {Case{Utc(2026, 1, 15), 11 * Hour},
                   {Utc(2026, 4, 4, 16) - 1, 11 * Hour},
                   {Utc(2026, 4, 4, 16), 10 * Hour},
                   {Utc(2026, 7, 15), 10 * Hour},
                   {Utc(2026, 10, 3, 16) - 1, 10 * Hour},
                   {Utc(2026, 10, 3, 16), 11 * Hour},
                   {Utc(2026, 12, 31, 20), 11 * Hour}}) {
        EXPECT_EQ(zone.OffsetAt(c.utcTicks), c.offset)
            << WallClock::Format(WallClock::FromUtcTicks(c.utcTicks, 0));
    }
}

// Each step builds on the clock state left by the one before, so the order matters.
TEST_F(WallClockTest, TestClockMovesOnlyWhenMoved) {
    WallClock::UseTestClock(Utc(2026, 12, 26, 9, 47), TimeZone::European(Hour));
    EXPECT_TRUE(WallClock::UsingTestClock());
    EXPECT_EQ(WallClock::NowUtcTicks(), Utc(2026, 12, 26, 9, 47));
    EXPECT_EQ(WallClock::NowLocal(), Reading(2026, 12, 26, 10, 47, 0, 0, Hour));

    // One day and 90 minutes after 09:47Z is 11:17Z on the 27th, shown as 12:17 in winter time.
    WallClock::AdvanceTestClock(WallClock::TicksPerDay + 90 * WallClock::TicksPerMinute);
    EXPECT_EQ(WallClock::NowLocal(), Reading(2026, 12, 27, 12, 17, 0, 0, Hour));

    WallClock::SetTestUtcTicks(Utc(2026, 7, 1));
    EXPECT_EQ(WallClock::NowLocal(), Reading(2026, 7, 1, 2, 0, 0, 0, 2 * Hour));

    // Changing the zone leaves the instant alone: 00:00Z on July 1 becomes 21:00 on June 30 at
    // -03:00.
    WallClock::SetTestTimeZone(TimeZone::Fixed(-3 * Hour));
    EXPECT_EQ(WallClock::NowLocal(), Reading(2026, 6, 30, 21, 0, 0, 0, -3 * Hour));
}

TEST_F(WallClockTest, MovingTheTestClockWhileTheSystemClockIsInUseIsIgnoredWithAWarning) {
    // Output is switched off for the whole process because the warnings and the error below are
    // expected. The checks are EXPECTs, so a failing one still reaches the line that switches
    // output on again.
    engine::Log::SetOutputEnabled(false);
    engine::LogCapture capture;
    WallClock::UseSystemClock();
    WallClock::SetTestUtcTicks(0);
    WallClock::AdvanceTestClock(1);
    EXPECT_FALSE(WallClock::UsingTestClock());
    EXPECT_GT(WallClock::NowUtcTicks(), Utc(2020, 1, 1));
    // The list is compared exactly and in order, so one extra or missing warning fails the test.
    EXPECT_EQ(capture.Warnings(), (std::vector<std::string>{
                                      "WallClock::SetTestUtcTicks needs the test clock; ignored.",
                                      "WallClock::AdvanceTestClock needs the test clock; ignored.",
                                  }));
    // A null source must still leave a working clock, which the reading after it confirms.
    WallClock::UseSource(nullptr);
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"WallClock::UseSource needs a source; the system clock is used."});
    EXPECT_GT(WallClock::NowUtcTicks(), Utc(2020, 1, 1));
    engine::Log::SetOutputEnabled(true);
}

TEST_F(WallClockTest, SystemClockReadsTheRealTimeAndTheProcessZone) {
    WallClock::UseSystemClock();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds since 1970 times 10 are ticks, which UnixEpochTicks moves to the year 1 origin.
    int64_t expected =
        WallClock::UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    // Present-day tick counts are too large for a double to hold exactly, but the rounding is a
    // matter of microseconds, far below the tolerance of five seconds.
    EXPECT_NEAR(double(WallClock::NowUtcTicks()), double(expected), 5.0 * WallClock::TicksPerSecond);

    {
        // A POSIX zone string: Central European time with the union's rule.
        ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
        // The POSIX string describes a rule without any history of past years, so the 1980 instant
        // is expected to follow it too, just as TimeZone::European does.
        for (int64_t utc :
             {Utc(2026, 1, 15), Utc(2026, 3, 29, 1) - WallClock::TicksPerSecond, Utc(2026, 3, 29, 1),
              Utc(2026, 10, 25, 1) - WallClock::TicksPerSecond, Utc(2026, 10, 25, 1), Utc(1980, 7, 1)}) {
            EXPECT_EQ(WallClock::UtcOffsetAt(utc), TimeZone::European(Hour).OffsetAt(utc))
                << WallClock::Format(WallClock::FromUtcTicks(utc, 0));
        }
        EXPECT_EQ(WallClock::FromUtcTicks(Utc(2026, 3, 29, 1)), Reading(2026, 3, 29, 3, 0, 0, 0, 2 * Hour));
    }
    {
        ScopedTz tz("UTC0");
        EXPECT_EQ(WallClock::UtcOffsetAt(Utc(2026, 7, 1)), 0);
    }
}

TEST(WallClockText, FormatsTheSameWayEverywhere) {
    struct Case {
        LocalDateTime time;
        const char* plain;
        const char* withOffset;
    };
    // Milliseconds appear only when they are not zero, and then with three digits. Offset 0 is
    // written as Z, 19800 s as +05:30, and 561 s as +00:09:21, because seconds are added when the
    // offset is not a whole number of minutes.
    const Case cases[] = {
        {Reading(2026, 12, 26, 10, 47, 0, 0, Hour), "2026-12-26T10:47:00", "2026-12-26T10:47:00+01:00"},
        {Reading(2026, 1, 2, 3, 4, 5, 50, 0), "2026-01-02T03:04:05.050", "2026-01-02T03:04:05.050Z"},
        {Reading(5, 6, 7, 8, 9, 10, 0, -5 * Hour), "0005-06-07T08:09:10", "0005-06-07T08:09:10-05:00"},
        {Reading(2026, 7, 1, 23, 59, 59, 999, 19800), "2026-07-01T23:59:59.999",
         "2026-07-01T23:59:59.999+05:30"},
        {Reading(1850, 1, 1, 0, 0, 0, 0, 561), "1850-01-01T00:00:00", "1850-01-01T00:00:00+00:09:21"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallClock::Format(c.time), c.plain);
        EXPECT_EQ(WallClock::FormatWithOffset(c.time), c.withOffset);
    }
}

TEST_F(WallClockTest, ParsesTheFormsItWritesAndCommonVariants) {
    // Readings without an offset are taken in the local zone: here Central European time.
    WallClock::UseTestClock(0, TimeZone::European(Hour));
    struct Case {
        const char* text;
        LocalDateTime expected;
    };
    // Fractions are scaled and then cut to milliseconds: .5 gives 500, ",25" gives 250 and
    // .1239999 gives 123. An offset in the text wins over the local zone. Without one, the
    // repeated 02:30 in October takes the first pass, +02:00, and the skipped 02:30 in March takes
    // +01:00.
    const Case cases[] = {
        {"2026-12-26T10:47:00", Reading(2026, 12, 26, 10, 47, 0, 0, Hour)},
        {"2026-07-01T12:00:00", Reading(2026, 7, 1, 12, 0, 0, 0, 2 * Hour)},
        {"2026-12-26 10:47", Reading(2026, 12, 26, 10, 47, 0, 0, Hour)},
        {"2026-12-26", Reading(2026, 12, 26, 0, 0, 0, 0, Hour)},
        {"2026-12-26t10:47:00.5", Reading(2026, 12, 26, 10, 47, 0, 500, Hour)},
        {"2026-12-26T10:47:00.1239999", Reading(2026, 12, 26, 10, 47, 0, 123, Hour)},
        {"2026-12-26T10:47:00,25", Reading(2026, 12, 26, 10, 47, 0, 250, Hour)},
        {"2026-12-26T10:47:00Z", Reading(2026, 12, 26, 10, 47, 0, 0, 0)},
        {"2026-12-26T10:47:00+05:30", Reading(2026, 12, 26, 10, 47, 0, 0, 19800)},
        {"2026-12-26T10:47:00-0800", Reading(2026, 12, 26, 10, 47, 0, 0, -8 * Hour)},
        {"2026-12-26T10:47:00+01", Reading(2026, 12, 26, 10, 47, 0, 0, Hour)},
        {"1850-01-01T00:00:00+00:09:21", Reading(1850, 1, 1, 0, 0, 0, 0, 561)},
        {"  2026-12-26T10:47:00\n", Reading(2026, 12, 26, 10, 47, 0, 0, Hour)},
        {"2024-02-29T23:59:59.999", Reading(2024, 2, 29, 23, 59, 59, 999, Hour)},
        {"0001-01-01T00:00:00Z", Reading(1, 1, 1, 0, 0, 0, 0, 0)},
        {"9999-12-31T23:59:59.999Z", Reading(9999, 12, 31, 23, 59, 59, 999, 0)},
        {"2026-10-25T02:30:00", Reading(2026, 10, 25, 2, 30, 0, 0, 2 * Hour)},
        {"2026-03-29T02:30:00", Reading(2026, 3, 29, 2, 30, 0, 0, Hour)},
    };
    for (const Case& c : cases) {
        LocalDateTime parsed;
        EXPECT_TRUE(WallClock::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
}

TEST_F(WallClockTest, ParseRejectsGarbageAndLeavesTheResultAlone) {
    WallClock::UseTestClock(0, TimeZone::European(Hour));
    // Fields need their full width, days must exist in their month, and an offset needs a time
    // before it. Seven fraction digits parse in the test above, while the ten here are too many.
    // The last entry uses full-width digits, which are not ASCII digits.
    const char* rejected[] = {
        "",
        "   ",
        "abc",
        "2026-13-01",
        "2026-00-10",
        "2026-12-00",
        "2026-12-32",
        "2026-04-31",
        "2026-02-29",
        "1900-02-29",
        "0000-01-01",
        "26-12-26",
        "2026-1-01",
        "2026/12/26",
        "20261226",
        "2026-12-26T",
        "2026-12-26T10",
        "2026-12-26T10:",
        "2026-12-26T1:47",
        "2026-12-26T24:00:00",
        "2026-12-26T10:60:00",
        "2026-12-26T10:47:60",
        "2026-12-26T10:47:00.",
        "2026-12-26T10:47:00.1234567890",
        "2026-12-26T10:47:00 garbage",
        "2026-12-26T10:47:00+",
        "2026-12-26T10:47:00+1",
        "2026-12-26T10:47:00+01:60",
        "2026-12-26T10:47:00+19:00",
        "2026-12-26T10:47:00ZZ",
        "2026-12-26Z",
        "-2026-12-26",
        "+2026-12-26",
        "2026-12-26T-1:47:00",
        "１２３４-12-26",
    };
    // A valid but unusual reading, set afresh for each text, so that a partly parsed field written
    // before the failure would show.
    const LocalDateTime sentinel = Reading(1999, 9, 9, 9, 9, 9, 9, 9);
    for (const char* text : rejected) {
        LocalDateTime result = sentinel;
        EXPECT_FALSE(WallClock::TryParse(text, result)) << '"' << text << '"';
        EXPECT_EQ(result, sentinel) << '"' << text << '"';
    }
    // A NUL inside the text is not the end of it.
    LocalDateTime result = sentinel;
    // The explicit length is needed: a view built from the bare literal would end at the NUL and
    // hold just 2026-12-26, which is a valid date.
    EXPECT_FALSE(WallClock::TryParse(std::string_view("2026-12-26\0T10:47", 16), result));
}

TEST_F(WallClockTest, TextRoundTripsThroughoutAYearWithDaylightSaving) {
    WallClock::UseTestClock(0, TimeZone::European(Hour));
    // Steps of 7 h 13 min 17.123 s over 2026 land on every hour of the day, both transition
    // days included.
    const int64_t step = 7 * WallClock::TicksPerHour + 13 * WallClock::TicksPerMinute +
                         17 * WallClock::TicksPerSecond + 123 * WallClock::TicksPerMillisecond;
    int count = 0;
    for (int64_t utc = Utc(2026, 1, 1); utc < Utc(2027, 1, 1); utc += step, ++count) {
        LocalDateTime local = WallClock::FromUtcTicks(utc);
        LocalDateTime parsed;
        ASSERT_TRUE(WallClock::TryParse(WallClock::FormatWithOffset(local), parsed));
        ASSERT_EQ(parsed, local);
        ASSERT_EQ(WallClock::ToUtcTicks(parsed), utc);
        // Without the offset only the repeated hour of the autumn night is ambiguous.
        ASSERT_TRUE(WallClock::TryParse(WallClock::Format(local), parsed));
        // Both passes of the hour are left out for simplicity, although the first one would come
        // back unchanged.
        bool repeatedHour = local.month == 10 && local.day == 25 && local.hour == 2;
        if (!repeatedHour) {
            ASSERT_EQ(parsed, local) << WallClock::FormatWithOffset(local);
        }
    }
    // Guards against a loop that hardly runs. A year of 31,536,000 s in steps of 25,997.123 s
    // makes 1214 rounds.
    EXPECT_GT(count, 1000);

    // Both readings of 02:30 that autumn night come back as the first.
    LocalDateTime parsed;
    // 01:30Z reads 02:30 at +01:00. Format drops the offset, parsing picks +02:00, and the result
    // is 00:30Z, an hour before the start.
    ASSERT_TRUE(
        WallClock::TryParse(WallClock::Format(WallClock::FromUtcTicks(Utc(2026, 10, 25, 1, 30))), parsed));
    EXPECT_EQ(WallClock::ToUtcTicks(parsed), Utc(2026, 10, 25, 0, 30));
}
