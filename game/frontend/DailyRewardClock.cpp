#include "game/frontend/DailyRewardClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/core/WallClock.h"

using engine::WallClock;

namespace DailyRewardClock {

namespace {

constexpr int64_t kLocalKind = INT64_MIN;               // bit 63
constexpr int64_t kTicksMask = (int64_t(1) << 62) - 1;  // bits 0 to 61
constexpr int64_t kTicksCeiling = int64_t(1) << 62;

}  // namespace

int64_t NowLocalTicks() {
    const int64_t utc = WallClock::NowUtcTicks();
    return utc + WallClock::UtcOffsetAt(utc) * WallClock::TicksPerSecond;
}

int64_t Pack(int64_t localTicks) {
    int64_t utc = localTicks - WallClock::UtcOffsetForLocal(localTicks) * WallClock::TicksPerSecond;
    if (utc < 0) utc += kTicksCeiling;
    return kLocalKind | (utc & kTicksMask);
}

std::optional<int64_t> Unpack(int64_t packed) {
    int64_t ticks = packed & kTicksMask;
    if (packed < 0) {
        // Only a reading within a day of the calendar's start was stored plus 2^62.
        if (ticks > kTicksCeiling - WallClock::TicksPerDay) ticks -= kTicksCeiling;
        const int64_t at = ticks < 0 ? 0 : std::min(ticks, MaxTicks);
        ticks += WallClock::UtcOffsetAt(at) * WallClock::TicksPerSecond;
        if (ticks < 0) ticks += WallClock::TicksPerDay;
    }
    if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
    return ticks;
}

std::optional<int64_t> ParseWhole(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.size() > 1 && text[0] == '-' && text[1] == '+')) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int64_t> Add(int64_t localTicks, int64_t ticks) {
    if (localTicks < 0 || localTicks > MaxTicks) return std::nullopt;
    if (ticks > MaxTicks - localTicks || ticks < -localTicks) return std::nullopt;
    return localTicks + ticks;
}

std::string FormatRemaining(int64_t ticks) {
    // A span a hair short of a whole second (the frame's clock and the claim's moment rounded
    // apart) reads as that second, so that a countdown refreshed once a second never skips one.
    const int64_t seconds = (ticks + DisplaySlackTicks) / WallClock::TicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace DailyRewardClock
