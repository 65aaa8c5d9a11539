/*
 * Gives static access to the TimeState of the current Engine, so each call needs an Engine to
 * exist. The setters check their input before they store it.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
TimeState& T() {
    return Engine::Current().time;
}
}  // namespace

float Time::time() {
    // A float gets coarser as the clock grows: past 131072 seconds its steps are 1/64 s, while
    // timeAsDouble keeps the full value.
    return static_cast<float>(T().time);
}
float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtime);
}
float Time::timeScale() {
    return T().timeScale;
}
int Time::frameCount() {
    return T().frameCount;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
double Time::timeAsDouble() {
    return T().time;
}
double Time::unscaledTimeAsDouble() {
    return T().unscaledTime;
}
double Time::realtimeAsDouble() {
    return T().realtime;
}

void Time::SetTimeScale(float scale) {
    // Written as a negated test so that NaN is refused too.
    if (!(scale >= 0.0f)) {
        Log::Error("The time scale can't be negative.");
        return;
    }
    T().timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    // Zero, negative and NaN values are ignored without a log entry.
    if (seconds > 0.0f) T().maximumDeltaTime = seconds;
}

}  // namespace engine
