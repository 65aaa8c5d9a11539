#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The one random source of the process. Every draw comes from a small generator written here
// (xoshiro128**), so that a seed gives the same sequence on every machine and library version:
// a headless run with the same seed and input is the same run. Not thread-safe; the game draws
// on the main thread.
class Random {
public:
    // The generator's whole state; never all zero.
    struct State {
        std::array<uint32_t, 4> words{};
        bool operator==(const State&) const = default;
    };

    struct Point2 {
        float x = 0.0f;
        float y = 0.0f;
    };

    struct Point3 {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // Restarts the sequence from a seed; Seed is the same call.
    static void InitState(uint32_t seed);
    static void Seed(uint32_t seed) { InitState(seed); }

    // Saves and restores the sequence (a state of all zeros is refused and reseeds with 0).
    static State GetState();
    static void SetState(const State& state);

    // The next raw 32 bits.
    static uint32_t NextUInt();

    // An integer in [min, max): max is never returned. Returns min when max <= min.
    static int Range(int min, int max);
    // An integer in [min, max], both ends included. Returns min when max <= min.
    static int RangeInclusive(int min, int max);
    // A float between min and max, both ends included (the order of the bounds does not matter).
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();

    // A point uniformly distributed in the disc of radius 1.
    static Point2 insideUnitCircle();
    // A point uniformly distributed on the sphere of radius 1.
    static Point3 onUnitSphere();
    // A point uniformly distributed in the ball of radius 1.
    static Point3 insideUnitSphere();

    // Smooth 2D gradient noise in [0, 1] (0.5 on integer lattice points). A fixed function of
    // (x, y): it neither reads nor moves the random sequence and is the same in every run.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
