/*
 * Keeps wall time as 100 ns ticks and converts it to and from calendar fields, text and zone
 * offsets. One shared ClockState holds the source that supplies the current instant and the local
 * offset, so swapping it changes what the whole process sees. Field conversions run through a day
 * count relative to 1970 in both directions. Daylight offsets of a rule-based zone are computed
 * afresh for the year in question, and offsets for local readings are found by trying candidates
 * against the current source. Parsing fills a scratch value and validates it before anything
 * reaches the caller.
 */
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The division is exact and gives 719162, the number of days from 0001-01-01 to 1970-01-01. It
// links tick day counts to the 1970-based counts of the two civil date helpers.
constexpr int64_t DaysBeforeUnixEpoch = WallClock::UnixEpochTicks / WallClock::TicksPerDay;

// Rounds toward negative infinity where C++ division truncates toward zero: FloorDiv(-1, 7) is -1,
// not 0. Dates before an epoch depend on this, since the remainder left over must never be
// negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the era-based method: 400-year cycles
// from a March-first year, so that the leap day comes last).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February count as months 10 and 11 of the previous March-first year.
    year -= month <= 2 ? 1 : 0;
    int64_t era = FloorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 the year becomes
    // 1969, era 4, year of era 369 and day of year 306, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, valid for negative day counts too because the era is floored.
CivilDate CivilFromDays(int64_t days) {
    days += 719468;
    int64_t era = FloorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would spill into year 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula above. Day 306 gives 1532 / 153 = 10, which is January, and the
    // next line then gives day 1.
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    int day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    int month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The clock and zone of the machine. The zone is read again on every query, so that a change
// of the system's zone while the game runs is seen.
class SystemSource final : public WallClock::Source {
public:
    int64_t NowUtcTicks() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // Seconds are widened before the multiplication, and nanoseconds are divided by 100 to
        // become ticks.
        return WallClock::UnixEpochTicks + int64_t(now.tv_sec) * WallClock::TicksPerSecond +
               int64_t(now.tv_nsec) / 100;
    }

    int64_t UtcOffsetAt(int64_t utcTicks) override {
        // Floored so that an instant with a fraction before 1970 falls in the second that contains
        // it, not the one after.
        time_t seconds = time_t(FloorDiv(utcTicks - WallClock::UnixEpochTicks, WallClock::TicksPerSecond));
        // POSIX does not require localtime_r to reread the zone setting, so it is done explicitly
        // first.
        tzset();
        tm local{};
        // A time that cannot be broken down is treated as UTC.
        if (localtime_r(&seconds, &local) == nullptr) return 0;
        return int64_t(local.tm_gmtoff);
    }
};

// A clock that stands still until a test moves it.
class TestSource final : public WallClock::Source {
public:
    TestSource(int64_t utcTicks, TimeZone zone) : now(utcTicks), zone(std::move(zone)) {}

    int64_t NowUtcTicks() override { return now; }
    int64_t UtcOffsetAt(int64_t utcTicks) override { return zone.OffsetAt(utcTicks); }

    // Both fields are written directly by the WallClock test setters.
    int64_t now;
    TimeZone zone;
};

// When test is set, source points to the same object; when any other source is in use, test is
// null. UseTestClock and UseSource are the places that keep the two in step.
struct ClockState {
    std::shared_ptr<WallClock::Source> source = std::make_shared<SystemSource>();
    std::shared_ptr<TestSource> test;  // the source too, while the test clock is in use
};

// Built on first use, so code running during static initialisation already finds a working system
// source.
ClockState& Clock() {
    static ClockState state;
    return state;
}

// The pointer is borrowed from ClockState and should not be kept past the next change of source.
// Callers do nothing when it is null.
TestSource* TestClockOrWarn(const char* call) {
    TestSource* test = Clock().test.get();
    if (test == nullptr) Log::Warning(fmt::format("WallClock::{} needs the test clock; ignored.", call));
    return test;
}

// The day of the month of a transition: the week-th given weekday, or the last one for week 5.
int TransitionDay(int year, const DaylightTransition& transition) {
    int month = std::clamp(transition.month, 1, 12);
    int weekday = std::clamp(transition.weekday, 0, 6);
    // Weeks 1 to 4 end at day 28 at the latest, so the computed day exists in every month.
    int week = std::clamp(transition.week, 1, 5);
    int daysInMonth = WallClock::DaysInMonth(year, month);
    // Steps back from the month's end. October 2024 ends on a Thursday (4), so the last Sunday is
    // 31 - 4 = 27.
    if (week == 5) return daysInMonth - (WallClock::DayOfWeek(year, month, daysInMonth) - weekday + 7) % 7;
    // Steps forward from the first. March 2024 starts on a Friday (5), so the second Sunday is 1 +
    // 2 + 7 = 10.
    return 1 + (weekday - WallClock::DayOfWeek(year, month, 1) + 7) % 7 + (week - 1) * 7;
}

// The instant of a transition in a year; wallOffset is what the zone's clocks are set to just
// before it.
int64_t TransitionUtcTicks(int year, const DaylightTransition& transition, int64_t standardOffset,
                           int64_t wallOffset) {
    // Clamped the same way as in TransitionDay, so the day found there belongs to this month.
    int month = std::clamp(transition.month, 1, 12);
    int64_t ticks = WallClock::Ticks(year, month, TransitionDay(year, transition)) +
                    transition.secondOfDay * WallClock::TicksPerSecond;
    // Local time is UTC plus the offset, so a local reading has its offset subtracted. With a wall
    // offset of -18000, 02:00 becomes 07:00 UTC.
    switch (transition.clock) {
        case DaylightTransition::Clock::Utc:
            return ticks;
        case DaylightTransition::Clock::LocalStandard:
            return ticks - standardOffset * WallClock::TicksPerSecond;
        case DaylightTransition::Clock::LocalWall:
            return ticks - wallOffset * WallClock::TicksPerSecond;
    }
    return ticks;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cursor over the text being parsed; every read either consumes what it expects or fails.
struct Reader {
    // Only a view: the characters must outlive the reader. at never passes text.size(), which
    // keeps the subtraction in Digits from wrapping.
    std::string_view text;
    size_t at = 0;

    bool AtEnd() const { return at == text.size(); }
    bool Peek(char c) const { return at < text.size() && text[at] == c; }
    bool Accept(char c) {
        if (!Peek(c)) return false;
        ++at;
        return true;
    }
    // Takes exactly count ASCII digits, with no sign or space. On failure neither the position nor
    // value changes, so a caller may try something else at the same place.
    bool Digits(int count, int& value) {
        if (text.size() - at < size_t(count)) return false;
        int result = 0;
        for (int i = 0; i < count; ++i) {
            char c = text[at + i];
            if (c < '0' || c > '9') return false;
            result = result * 10 + (c - '0');
        }
        at += count;
        value = result;
        return true;
    }
};

std::string FormatOffset(int64_t offsetSeconds) {
    if (offsetSeconds == 0) return "Z";
    char sign = offsetSeconds < 0 ? '-' : '+';
    // Split from the magnitude so that the sign appears once: -12600 becomes 3 hours and 30
    // minutes, "-03:30".
    int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    std::string text = fmt::format("{}{:02}:{:02}", sign, magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) text += fmt::format(":{:02}", magnitude % 60);
    return text;
}

// "Z", "+HH", "+HHMM", "+HH:MM" or "+HH:MM:SS" (or with '-').
bool ReadOffset(Reader& reader, int64_t& offsetSeconds) {
    if (reader.Accept('Z') || reader.Accept('z')) {
        offsetSeconds = 0;
        return true;
    }
    int sign = reader.Accept('+') ? 1 : reader.Accept('-') ? -1 : 0;
    if (sign == 0) return false;
    int hours = 0, minutes = 0, seconds = 0;
    if (!reader.Digits(2, hours)) return false;
    if (reader.Accept(':')) {
        if (!reader.Digits(2, minutes)) return false;
        if (reader.Accept(':') && !reader.Digits(2, seconds)) return false;
    } else if (!reader.AtEnd() && !reader.Digits(2, minutes)) {
        return false;
    }
    // Hours are left unchecked here; TryParse rejects offsets beyond 18 hours through IsValid.
    if (minutes > 59 || seconds > 59) return false;
    offsetSeconds = sign * (int64_t(hours) * 3600 + minutes * 60 + seconds);
    return true;
}

// "HH:MM[:SS[.fraction]]"; the fraction keeps its first three digits as milliseconds.
bool ReadTimeOfDay(Reader& reader, LocalDateTime& time) {
    if (!reader.Digits(2, time.hour) || !reader.Accept(':') || !reader.Digits(2, time.minute)) return false;
    if (!reader.Accept(':')) return true;
    if (!reader.Digits(2, time.second)) return false;
    if (!reader.Accept('.') && !reader.Accept(',')) return true;
    int digits = 0;
    int milliseconds = 0;
    int digit = 0;
    while (reader.Digits(1, digit)) {
        // Further digits are consumed but dropped, so ".1239" truncates to 123 milliseconds.
        if (digits < 3) milliseconds = milliseconds * 10 + digit;
        ++digits;
    }
    if (digits == 0 || digits > 9) return false;
    // Scales short fractions up: ".5" is read as 5 and becomes 500.
    for (int i = digits; i < 3; ++i)
        milliseconds *= 10;
    time.millisecond = milliseconds;
    return true;
}

}  // namespace

TimeZone TimeZone::European(int64_t standardOffsetSeconds) {
    // A UTC time of day makes zones with different standard offsets switch at the same instant.
    DaylightTransition start{3, 5, 0, 3600, DaylightTransition::Clock::Utc};
    DaylightTransition end{10, 5, 0, 3600, DaylightTransition::Clock::Utc};
    return {standardOffsetSeconds, DaylightRule{start, end, 3600}};
}

TimeZone TimeZone::UnitedStates(int64_t standardOffsetSeconds) {
    DaylightTransition start{3, 2, 0, 2 * 3600, DaylightTransition::Clock::LocalWall};
    // Wall time here is daylight time, so with a standard offset of -18000 the period ends at
    // 02:00 at -14400, which is 06:00 UTC.
    DaylightTransition end{11, 1, 0, 2 * 3600, DaylightTransition::Clock::LocalWall};
    return {standardOffsetSeconds, DaylightRule{start, end, 3600}};
}

int64_t TimeZone::OffsetAt(int64_t utcTicks) const {
    if (!daylight) return standardOffsetSeconds;
    // The overload with an explicit offset is essential: the other one asks the current source,
    // which for the test clock would call back into this method without end.
    int year = WallClock::FromUtcTicks(utcTicks, standardOffsetSeconds).year;
    int64_t start = TransitionUtcTicks(year, daylight->start, standardOffsetSeconds, standardOffsetSeconds);
    int64_t end = TransitionUtcTicks(year, daylight->end, standardOffsetSeconds,
                                     standardOffsetSeconds + daylight->shiftSeconds);
    // The start instant is inside the period and the end instant is outside. When the start comes
    // later in the year than the end, daylight time covers both ends of the year, hence the "or".
    bool inDaylight =
        start < end ? (utcTicks >= start && utcTicks < end) : (utcTicks >= start || utcTicks < end);
    return standardOffsetSeconds + (inDaylight ? daylight->shiftSeconds : 0);
}

int64_t WallClock::NowUtcTicks() {
    return Clock().source->NowUtcTicks();
}

LocalDateTime WallClock::NowLocal() {
    return FromUtcTicks(NowUtcTicks());
}

int64_t WallClock::UtcOffsetAt(int64_t utcTicks) {
    return Clock().source->UtcOffsetAt(utcTicks);
}

int64_t WallClock::UtcOffsetForLocal(int64_t localTicks) {
    // An offset fits a reading when the instant it gives has that offset. Candidates come from a
    // day either side, which no zone's offset (at most 18 h) can reach past.
    int64_t before = UtcOffsetAt(localTicks - TicksPerDay);
    int64_t after = UtcOffsetAt(localTicks + TicksPerDay);
    // The last two candidates are the offsets in force at the instants the first two imply, which
    // can catch an offset that neither probe a day away sees.
    std::array<int64_t, 4> candidates{before, after, UtcOffsetAt(localTicks - before * TicksPerSecond),
                                      UtcOffsetAt(localTicks - after * TicksPerSecond)};
    std::optional<int64_t> best;
    for (int64_t offset : candidates) {
        // With European(3600), 02:30 on 2024-10-27 fits both 7200 and 3600, and 7200 wins as the
        // earlier instant. On 2024-03-31, 02:30 fits neither, so the result falls back to before,
        // 3600.
        bool fits = UtcOffsetAt(localTicks - offset * TicksPerSecond) == offset;
        // The larger offset is the earlier instant.
        if (fits && (!best || offset > *best)) best = offset;
    }
    return best.value_or(before);
}

LocalDateTime WallClock::FromUtcTicks(int64_t utcTicks) {
    return FromUtcTicks(utcTicks, UtcOffsetAt(utcTicks));
}

LocalDateTime WallClock::FromUtcTicks(int64_t utcTicks, int64_t offsetSeconds) {
    int64_t local = utcTicks + offsetSeconds * TicksPerSecond;
    // Flooring keeps ofDay between 0 and one day less a tick, even for negative local ticks.
    // Anything below a millisecond is lost in the fields, so a round trip through ToUtcTicks can
    // come back slightly earlier.
    int64_t days = FloorDiv(local, TicksPerDay);
    int64_t ofDay = local - days * TicksPerDay;
    CivilDate date = CivilFromDays(days - DaysBeforeUnixEpoch);
    LocalDateTime time;
    time.year = int(date.year);
    time.month = date.month;
    time.day = date.day;
    time.hour = int(ofDay / TicksPerHour);
    time.minute = int(ofDay / TicksPerMinute % 60);
    time.second = int(ofDay / TicksPerSecond % 60);
    time.millisecond = int(ofDay / TicksPerMillisecond % 1000);
    time.utcOffsetSeconds = offsetSeconds;
    return time;
}

// Uses the offset stored in the reading and never consults the current zone.
int64_t WallClock::ToUtcTicks(const LocalDateTime& time) {
    return Ticks(time.year, time.month, time.day, time.hour, time.minute, time.second, time.millisecond) -
           time.utcOffsetSeconds * TicksPerSecond;
}

int64_t WallClock::Ticks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    int64_t days = DaysFromCivil(year, month, day) + DaysBeforeUnixEpoch;
    // The 64-bit tick constants widen each product. An hour, minute or second past its range
    // simply carries over, so hour 24 is midnight of the next day.
    return days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
           millisecond * TicksPerMillisecond;
}

bool WallClock::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int WallClock::DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the array index below.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int WallClock::DayOfWeek(int year, int month, int day) {
    // 1970-01-01 was a Thursday.
    return int((DaysFromCivil(year, month, day) % 7 + 7 + 4) % 7);
}

bool WallClock::IsValid(const LocalDateTime& time) {
    // The month test must come before the day test, which relies on the month's length.
    return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour <= 23 &&
           time.minute >= 0 && time.minute <= 59 && time.second >= 0 && time.second <= 59 &&
           time.millisecond >= 0 && time.millisecond <= 999 && time.utcOffsetSeconds >= -18 * 3600 &&
           time.utcOffsetSeconds <= 18 * 3600;
}

// The offset is left out, so reading the text back with TryParse resolves it in whatever zone is
// local then.
std::string WallClock::Format(const LocalDateTime& time) {
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.year, time.month, time.day,
                                   time.hour, time.minute, time.second);
    if (time.millisecond != 0) text += fmt::format(".{:03}", time.millisecond);
    return text;
}

std::string WallClock::FormatWithOffset(const LocalDateTime& time) {
    return Format(time) + FormatOffset(time.utcOffsetSeconds);
}

bool WallClock::TryParse(std::string_view text, LocalDateTime& result) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    Reader reader{text};
    LocalDateTime time;
    if (!reader.Digits(4, time.year) || !reader.Accept('-') || !reader.Digits(2, time.month) ||
        !reader.Accept('-') || !reader.Digits(2, time.day)) {
        return false;
    }
    // A date alone means midnight. An offset is accepted only after a time of day, so
    // "2026-12-26Z" fails.
    if (!reader.AtEnd()) {
        if (!reader.Accept('T') && !reader.Accept('t') && !reader.Accept(' ')) return false;
        if (!ReadTimeOfDay(reader, time)) return false;
    }
    bool hasOffset = !reader.AtEnd();
    if (hasOffset && !ReadOffset(reader, time.utcOffsetSeconds)) return false;
    // Leftover characters are an error. Validation has to precede the local offset lookup below,
    // so that only a real date is turned into ticks; until then a missing offset counts as 0.
    if (!reader.AtEnd() || !IsValid(time)) return false;
    if (!hasOffset) {
        time.utcOffsetSeconds = UtcOffsetForLocal(
            Ticks(time.year, time.month, time.day, time.hour, time.minute, time.second, time.millisecond));
    }
    result = time;
    return true;
}

void WallClock::UseTestClock(int64_t utcTicks, TimeZone zone) {
    ClockState& clock = Clock();
    clock.test = std::make_shared<TestSource>(utcTicks, std::move(zone));
    // Both pointers share one object, so moving the test clock is seen at once by everything that
    // reads the source.
    clock.source = clock.test;
}

void WallClock::SetTestUtcTicks(int64_t utcTicks) {
    if (TestSource* test = TestClockOrWarn("SetTestUtcTicks")) test->now = utcTicks;
}

void WallClock::AdvanceTestClock(int64_t ticks) {
    // A negative amount moves the clock back.
    if (TestSource* test = TestClockOrWarn("AdvanceTestClock")) test->now += ticks;
}

void WallClock::SetTestTimeZone(TimeZone zone) {
    if (TestSource* test = TestClockOrWarn("SetTestTimeZone")) test->zone = std::move(zone);
}

void WallClock::UseSystemClock() {
    // Goes through UseSource so that the test clock is dropped as well.
    UseSource(std::make_shared<SystemSource>());
}

void WallClock::UseSource(std::shared_ptr<Source> source) {
    ClockState& clock = Clock();
    if (!source) {
        Log::Error("WallClock::UseSource needs a source; the system clock is used.");
        source = std::make_shared<SystemSource>();
    }
    // Without this the test setters would go on changing a clock that is no longer read, and
    // UsingTestClock would still return true.
    clock.test.reset();
    clock.source = std::move(source);
}

bool WallClock::UsingTestClock() {
    return Clock().test != nullptr;
}

}  // namespace engine
