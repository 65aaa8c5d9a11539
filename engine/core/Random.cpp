#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

Random::State SeededState(uint32_t seed) {
    // Spreading the seed through splitmix gives well-mixed words even for seeds 0, 1, 2...
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    Random::State state{{uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)}};
    if (state.words == std::array<uint32_t, 4>{}) state.words[0] = 1;
    return state;
}

Random::State& Current() {
    static Random::State state = SeededState(0);
    return state;
}

// An unbiased draw in [0, span) for span >= 1 (multiply and reject the short first stripe).
uint32_t Below(uint32_t span) {
    uint64_t product = uint64_t(Random::NextUInt()) * span;
    uint32_t low = uint32_t(product);
    if (low < span) {
        uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            product = uint64_t(Random::NextUInt()) * span;
            low = uint32_t(product);
        }
    }
    return uint32_t(product >> 32);
}

// A coordinate uniformly in [-1, 1].
float Signed() {
    return Random::value() * 2.0f - 1.0f;
}

// The lattice's shuffled indices, fixed at compile time so that the noise never changes.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> order{};
    for (int i = 0; i < 256; ++i)
        order[i] = uint8_t(i);
    uint64_t x = 0x6e6f697365ull;
    for (int i = 255; i > 0; --i) {
        int j = int(SplitMix64(x) % uint64_t(i + 1));
        std::swap(order[i], order[j]);
    }
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i)
        table[i] = order[i & 255];
    return table;
}

constexpr std::array<uint8_t, 512> permutation = MakePermutation();

double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// The dot product of one of eight gradients (four diagonals, four axes) with the offset.
double Gradient(int hash, double dx, double dy) {
    switch (hash & 7) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

// The lattice index of a floored coordinate, wrapped to 0..255 without overflowing an int.
int LatticeIndex(double floored) {
    return int(floored - 256.0 * std::floor(floored / 256.0)) & 255;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Current() = SeededState(seed);
}

Random::State Random::GetState() {
    return Current();
}

void Random::SetState(const State& state) {
    Current() = state.words == std::array<uint32_t, 4>{} ? SeededState(0) : state;
}

uint32_t Random::NextUInt() {
    std::array<uint32_t, 4>& s = Current().words;
    uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + Below(span));
}

int Random::RangeInclusive(int min, int max) {
    if (max <= min) return min;
    int64_t span = int64_t(max) - int64_t(min) + 1;
    if (span > int64_t(UINT32_MAX)) return int(int64_t(min) + NextUInt());
    return int(int64_t(min) + Below(uint32_t(span)));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by the largest draw makes 1 reachable.
    return float(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    double t = value();
    double result = double(min) + (double(max) - double(min)) * t;
    double low = std::min(min, max);
    double high = std::max(min, max);
    return float(std::clamp(result, low, high));
}

Random::Point2 Random::insideUnitCircle() {
    // Rejection from the square keeps the draw uniform and free of sin/cos, whose last bits
    // differ between math libraries.
    while (true) {
        float x = Signed();
        float y = Signed();
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Random::Point3 Random::insideUnitSphere() {
    while (true) {
        float x = Signed();
        float y = Signed();
        float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

Random::Point3 Random::onUnitSphere() {
    while (true) {
        float x = Signed();
        float y = Signed();
        float z = Signed();
        float squared = x * x + y * y + z * z;
        // Points very near the centre have no reliable direction.
        if (squared <= 1.0f && squared > 1e-4f) {
            float length = std::sqrt(squared);
            return {x / length, y / length, z / length};
        }
    }
}

float Random::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    double floorX = std::floor(double(x));
    double floorY = std::floor(double(y));
    int ix = LatticeIndex(floorX);
    int iy = LatticeIndex(floorY);
    double dx = double(x) - floorX;
    double dy = double(y) - floorY;

    int a = permutation[ix] + iy;
    int b = permutation[ix + 1] + iy;
    double bottom = Lerp(Gradient(permutation[a], dx, dy), Gradient(permutation[b], dx - 1.0, dy), Fade(dx));
    double top = Lerp(Gradient(permutation[a + 1], dx, dy - 1.0),
                      Gradient(permutation[b + 1], dx - 1.0, dy - 1.0), Fade(dx));
    double noise = Lerp(bottom, top, Fade(dy));
    return float(std::clamp(0.5 + 0.5 * noise, 0.0, 1.0));
}

}  // namespace engine
