#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled time stops while timeScale is 0; unscaled and real time run on. The
// engine advances it once a frame by the step it is given (a fixed one in tests and headless runs).
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    // The largest step a frame takes, however long the frame really was.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Double-precision readings for schedulers that must not drift over long runs.
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double realtimeAsDouble();
};

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
};

}  // namespace engine
