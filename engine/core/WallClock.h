#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A wall reading in some time zone: the date and time a clock there shows, and that zone's
// offset from UTC at the instant (daylight saving included).
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int64_t utcOffsetSeconds = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// When a daylight-saving period starts or ends in a year: the week-th weekday of a month (week
// 1..4, or 5 for the last one), at a time of day read on the given clock.
struct DaylightTransition {
    enum class Clock {
        Utc,            // the time of day is UTC
        LocalStandard,  // ... the zone's standard time
        LocalWall,      // ... what the zone's clocks show just before the transition
    };
    int month = 3;
    int week = 5;
    int weekday = 0;  // 0 = Sunday .. 6 = Saturday
    int64_t secondOfDay = 0;
    Clock clock = Clock::Utc;
};

struct DaylightRule {
    DaylightTransition start;
    DaylightTransition end;
    int64_t shiftSeconds = 3600;
};

// A time zone the test clock can be given: a standard offset and an optional daylight rule.
// Periods that cross the new year (southern hemisphere) have a start month after the end month.
struct TimeZone {
    int64_t standardOffsetSeconds = 0;
    std::optional<DaylightRule> daylight;

    // The zone's offset from UTC at an instant, daylight saving included.
    int64_t OffsetAt(int64_t utcTicks) const;

    static TimeZone Fixed(int64_t offsetSeconds) { return {offsetSeconds, std::nullopt}; }
    // Daylight time from the last Sunday of March to the last Sunday of October, switching at
    // 01:00 UTC, one hour ahead (Central European time has a standard offset of 3600).
    static TimeZone European(int64_t standardOffsetSeconds);
    // Daylight time from the second Sunday of March to the first Sunday of November, switching
    // at 02:00 on the local clocks, one hour ahead (Eastern time has a standard offset of -18000).
    static TimeZone UnitedStates(int64_t standardOffsetSeconds);
};

// The date and time of day, for what the game remembers across sessions (a daily reward, the
// last time it was played). Instants are ticks: 100 ns units since 0001-01-01T00:00:00 UTC on
// the proleptic Gregorian calendar. The clock is injected: by default it reads the system clock
// and zone; tests switch to a test clock that only moves when they move it, with a zone they
// choose, so nothing they check depends on when or where they run.
class WallClock {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00

    // What the clock reads from; the system source and the test clock are the two kinds.
    class Source {
    public:
        virtual ~Source() = default;
        virtual int64_t NowUtcTicks() = 0;
        virtual int64_t UtcOffsetAt(int64_t utcTicks) = 0;
    };

    static int64_t NowUtcTicks();
    static LocalDateTime NowLocal();
    // The local zone's offset from UTC at an instant, daylight saving included.
    static int64_t UtcOffsetAt(int64_t utcTicks);
    // The local zone's offset for a wall reading (given as ticks of the reading itself). A
    // reading that happens twice when clocks go back gets the first one's offset; one skipped
    // when they go forward gets the offset from before the jump.
    static int64_t UtcOffsetForLocal(int64_t localTicks);

    // The instant as the local zone shows it.
    static LocalDateTime FromUtcTicks(int64_t utcTicks);
    // The instant as a zone with a fixed offset shows it (0 for UTC).
    static LocalDateTime FromUtcTicks(int64_t utcTicks, int64_t offsetSeconds);
    // The instant of a reading: its wall ticks less its offset.
    static int64_t ToUtcTicks(const LocalDateTime& time);

    // Ticks of a date and time of day, read as UTC. The fields are not checked.
    static int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // 0 = Sunday .. 6 = Saturday.
    static int DayOfWeek(int year, int month, int day);
    // Whether every field is in range (years 1..9999, no leap seconds, offsets within 18 h).
    static bool IsValid(const LocalDateTime& time);

    // "2026-12-26T10:47:00", with ".123" when there are milliseconds, the same in every locale.
    static std::string Format(const LocalDateTime& time);
    // Format with the offset appended: "2026-12-26T10:47:00+01:00" ("Z" for UTC).
    static std::string FormatWithOffset(const LocalDateTime& time);
    // Reads "YYYY-MM-DD", optionally followed by 'T' or a space and "HH:MM[:SS[.fraction]]",
    // optionally followed by "Z" or "+HH:MM" / "-HH:MM"; surrounding white space is ignored.
    // Without an offset the reading is taken in the local zone. Anything else, or a field out
    // of range, returns false and leaves the result untouched.
    static bool TryParse(std::string_view text, LocalDateTime& result);

    // The test clock: stands at utcTicks in the given zone until moved.
    static void UseTestClock(int64_t utcTicks, TimeZone zone = {});
    static void SetTestUtcTicks(int64_t utcTicks);
    static void AdvanceTestClock(int64_t ticks);
    static void SetTestTimeZone(TimeZone zone);
    // Reads the system's clock and zone again (the default).
    static void UseSystemClock();
    // Any other source (the app or a tool might bring its own).
    static void UseSource(std::shared_ptr<Source> source);
    static bool UsingTestClock();
};

}  // namespace engine
