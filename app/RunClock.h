#pragma once

#include <cstdint>

#include "engine/core/WallClock.h"

// The wall clock of a run started with --now: the given instant plus the run's real time (the
// trace's "rt"), in the system's time zone. A run can so travel to any day and still be repeated.
class RunClock final : public engine::WallClock::Source {
public:
    explicit RunClock(int64_t startUtcTicks) : start(startUtcTicks) {}

    int64_t NowUtcTicks() override;
    int64_t UtcOffsetAt(int64_t utcTicks) override;

private:
    int64_t start;
};
