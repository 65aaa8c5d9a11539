#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The daily reward keeps its claim moment as one 64-bit number in decimal text: bit 63 set (a
// local date-time), bit 62 clear, bits 0 to 61 the instant's UTC ticks. Local date-times here are
// wall readings in ticks (the local zone's clock, as engine::WallClock shows it).
namespace DailyRewardClock {

// The local zone's reading now, in ticks.
int64_t NowLocalTicks();
// A local reading packed as above; a reading within a day of the calendar's start (negative UTC
// ticks) is stored plus 2^62.
int64_t Pack(int64_t localTicks);
// The local reading of a packed value; none when it does not lie within years 1 to 9999. A value
// with bit 63 clear is a plain date-time: its bits 0 to 61 are the reading, with no zone shift.
std::optional<int64_t> Unpack(int64_t packed);
// Decimal text of a 64-bit number (an optional minus sign and digits, blanks around allowed).
std::optional<int64_t> ParseWhole(std::string_view text);
// A reading moved on by some ticks; none when it would leave years 1 to 9999.
std::optional<int64_t> Add(int64_t localTicks, int64_t ticks);
// "hh:mm:ss" of a span with the whole hours counted (29 hours read "29:00:00"), fractions cut off.
std::string FormatRemaining(int64_t ticks);

// Refreshes once a second of real time count as due this close before the second.
inline constexpr double RefreshSlackSeconds = 0.001;
inline constexpr int64_t DisplaySlackTicks = 5'000;             // half a millisecond
inline constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

}  // namespace DailyRewardClock
