/*
 * Derives the current instant from a fixed start plus the engine's real time, and asks the
 * system's time zone for the offset at a given instant.
 */
#include "app/RunClock.h"

#include <cmath>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using engine::WallClock;

int64_t RunClock::NowUtcTicks() {
    // Until an engine exists the clock stands at start.
    const double elapsed = engine::Engine::Exists() ? engine::Time::realtimeAsDouble() : 0.0;
    return start + static_cast<int64_t>(std::llround(elapsed * WallClock::TicksPerSecond));
}

int64_t RunClock::UtcOffsetAt(int64_t utcTicks) {
    const int64_t since = utcTicks - WallClock::UnixEpochTicks;
    int64_t seconds = since / WallClock::TicksPerSecond;
    // Division truncates toward zero: half a second before the epoch gives 0, which this lowers to
    // -1.
    if (since % WallClock::TicksPerSecond < 0) --seconds;
    const time_t at = static_cast<time_t>(seconds);
    tzset();
    tm local{};
    if (localtime_r(&at, &local) == nullptr) return 0;
    return static_cast<int64_t>(local.tm_gmtoff);
}
