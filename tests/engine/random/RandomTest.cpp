/*
 * Checks the random generator and its Perlin noise: exact words from known states, limits and
 * evenness of ranges, points in the disc and sphere, and fixed noise values. The generator's state
 * is static and shared, so tests seed or set it wherever their result depends on the sequence.
 * Fixed seeds make the statistical checks repeatable, and their tolerances are several standard
 * deviations wide. To reach the exact ends of a float range, a test sets a state whose next raw
 * word is known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

// A state whose next raw draw is the given word: xoshiro128** outputs rotl(s1 * 5, 7) * 9.
Random::State StateDrawing(uint32_t word) {
    // Only the second state word affects the next draw; the ones keep the state from being all
    // zero. For 0xff: 0x83111111 * 5 is 0x8f555555 in 32 bits, rotated by 7 it is 0xaaaaaac7, and
    // times 9 it is 0xff. Any word other than 0 and 0xff gets the state for 0xffffffff, so callers
    // may ask for just these three.
    switch (word) {
        case 0u:
            return {{1u, 0u, 1u, 1u}};
        case 0xffu:
            return {{1u, 0x83111111u, 1u, 1u}};
        default:
            return {{1u, 0x831c71c7u, 1u, 1u}};  // 0xffffffff
    }
}

}  // namespace

TEST(Random, GeneratorMatchesTheReferenceSequence) {
    // Worked out with an independent implementation of xoshiro128** from the state {1, 2, 3, 4}.
    Random::SetState({{1u, 2u, 3u, 4u}});
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 6; ++i)
        drawn.push_back(Random::NextUInt());
    // The first word follows from the second state word, 2: 2 * 5 = 10, rotated by 7 it is 1280,
    // and times 9 it is 11520 or 0x2d00. The step then turns that state word into 0, hence the
    // second draw of 0.
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0x2d00u, 0x0u, 0x5a7080u, 0x4389d80u, 0x79199d9bu, 0x61963b24u}));
}

TEST(Random, SeedsSpreadThroughSplitMixSoEveryMachineGetsTheSameSequence) {
    Random::InitState(0);
    // Each 64-bit SplitMix output fills two state words, low half first: 0xe220a8397b1dcdaf gives
    // 0x7b1dcdaf and 0xe220a839.
    EXPECT_EQ(Random::GetState(), (Random::State{{0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au}}));

    Random::InitState(42);
    std::vector<uint32_t> drawn;
    for (int i = 0; i < 4; ++i)
        drawn.push_back(Random::NextUInt());
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}));

    // Seed must restart the sequence just as InitState does, so the first word of seed 42 comes
    // again.
    Random::Seed(42);
    EXPECT_EQ(Random::NextUInt(), 0x69e85a2au);
}

TEST(Random, SameSeedSameDrawsOtherSeedOtherDraws) {
    // Mixes integer, float and disc draws on one sequence, so a change in how many words one of
    // them consumes also shifts those after it.
    auto draws = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(Random::Range(0, 1000)));
            out.push_back(Random::Range(-3.0f, 3.0f));
            out.push_back(Random::insideUnitCircle().x);
        }
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(Random, SavedStateReplaysTheSameDraws) {
    Random::InitState(123);
    // Moves past the seeded state, so the test saves and restores a point inside the sequence.
    Random::NextUInt();
    Random::State saved = Random::GetState();
    int a = Random::Range(0, 100);
    float b = Random::value();
    Random::Point2 c = Random::insideUnitCircle();
    Random::SetState(saved);
    // The replay must make the same calls in the same order, because each one continues from where
    // the last left the state.
    EXPECT_EQ(Random::Range(0, 100), a);
    EXPECT_EQ(Random::value(), b);
    Random::Point2 again = Random::insideUnitCircle();
    EXPECT_EQ(again.x, c.x);
    EXPECT_EQ(again.y, c.y);
}

TEST(Random, AllZeroStateIsRefusedBecauseTheGeneratorWouldStick) {
    Random::SetState({{0u, 0u, 0u, 0u}});
    // The refused state is replaced by the one that seed 0 gives, not by the state before the
    // call.
    Random::State zeroSeeded = Random::GetState();
    Random::InitState(0);
    EXPECT_EQ(zeroSeeded, Random::GetState());
}

TEST(Random, IntegerRangesStayInBoundsAndReachTheirEnds) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {3, 4}, {-3, -1}, {0, 2}, {100, 107}};
    Random::InitState(2024);
    for (const Case& c : cases) {
        std::map<int, int> exclusive, inclusive;
        // The widest case has 11 values, so with 5000 draws a missing value points to a wrong
        // range and not to chance.
        for (int i = 0; i < 5000; ++i) {
            ++exclusive[Random::Range(c.min, c.max)];
            ++inclusive[Random::RangeInclusive(c.min, c.max)];
        }
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        // Every value of the range turns up, and nothing outside it.
        EXPECT_EQ(exclusive.size(), size_t(c.max - c.min));
        // The map is sorted by key, so its first and last entries are the smallest and largest
        // values drawn.
        EXPECT_EQ(exclusive.begin()->first, c.min);
        EXPECT_EQ(exclusive.rbegin()->first, c.max - 1);
        EXPECT_EQ(inclusive.size(), size_t(c.max - c.min + 1));
        EXPECT_EQ(inclusive.begin()->first, c.min);
        EXPECT_EQ(inclusive.rbegin()->first, c.max);
    }
}

TEST(Random, EmptyOrReversedIntegerRangesGiveTheMinimum) {
    struct Case {
        int min, max;
    };
    // In the last case max - min doesn't fit an int, so the range must be recognized as reversed
    // without that subtraction.
    for (Case c : {Case{5, 5}, Case{5, 3}, Case{-1, -8}, Case{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
        // With equal ends the inclusive range isn't empty but holds one value, which is checked
        // separately below.
        if (c.max < c.min) {
            EXPECT_EQ(Random::RangeInclusive(c.min, c.max), c.min);
        }
    }
    EXPECT_EQ(Random::RangeInclusive(9, 9), 9);
}

TEST(Random, WholeIntRangeNeitherOverflowsNorSticks) {
    Random::InitState(5);
    int negative = 0;
    for (int i = 0; i < 2000; ++i) {
        // The span here is 2^32 - 1, too large for a signed int.
        int r = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(r, INT_MAX);
        negative += r < 0;
        // The inclusive span is 2^32, which wraps to 0 in 32 bits. The result is ignored, since
        // any int is valid; the call just has to return.
        Random::RangeInclusive(INT_MIN, INT_MAX);
    }
    EXPECT_NEAR(negative, 1000, 150);
}

TEST(Random, IntegerDrawsAreUnbiased) {
    Random::InitState(99);
    std::vector<int> counts(10, 0);
    for (int i = 0; i < 100000; ++i)
        ++counts[Random::Range(0, 10)];
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 500);

    // A span of three quarters of 2^32: taking the raw word modulo the span would put half of
    // all draws in the lowest third.
    const int64_t span = 3ll << 30;
    int lowThird = 0;
    for (int i = 0; i < 30000; ++i) {
        // The upper end is -2147483648 + 3221225472 - 1 = 1073741823, which fits an int. The
        // offset from INT_MIN can reach 3221225471, so it is computed in 64 bits.
        int64_t r = int64_t(Random::RangeInclusive(INT_MIN, int(INT_MIN + span - 1))) - INT_MIN;
        lowThird += r < span / 3;
    }
    EXPECT_NEAR(lowThird / 30000.0, 1.0 / 3.0, 0.015);
}

TEST(Random, FloatRangesStayWithinBothBoundsInEitherOrder) {
    struct Case {
        float min, max;
    };
    // Includes equal ends, reversed ends, a width that overflows a float (2 * FLT_MAX), and a last
    // range only about 16 float steps wide, where rounding could easily pass a bound.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f},  {10.0f, 10.0f},      {5.0f, -5.0f},
                          {0.1f, 0.3f}, {1e-7f, 2e-7f}, {-FLT_MAX, FLT_MAX}, {1000.0f, 1000.001f}};
    Random::InitState(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        double sum = 0.0;
        for (int i = 0; i < 20000; ++i) {
            float r = Random::Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(r));
            ASSERT_GE(r, low);
            ASSERT_LE(r, high);
            sum += r;
        }
        double mid = (double(low) + double(high)) / 2.0;
        // Computed in double, because the width of the FLT_MAX case would be infinite as a float.
        // The 1e-12 leaves some tolerance when both ends are equal and the width is 0.
        EXPECT_NEAR(sum / 20000.0, mid, (double(high) - double(low)) * 0.02 + 1e-12);
    }
}

TEST(Random, FloatDrawsIncludeBothEnds) {
    Random::SetState(StateDrawing(0xffffffffu));
    EXPECT_EQ(Random::value(), 1.0f);
    // Set again before each draw, because drawing moves the state on.
    Random::SetState(StateDrawing(0xffffffffu));
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);
    Random::SetState(StateDrawing(0xffffffffu));
    // The largest draw lands on the second argument even when that is the smaller one.
    EXPECT_EQ(Random::Range(0.3f, 0.1f), 0.1f);

    // The low eight bits are dropped, so a word below 256 is a zero draw.
    Random::SetState(StateDrawing(0xffu));
    EXPECT_EQ(Random::value(), 0.0f);
    Random::SetState(StateDrawing(0u));
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);
}

TEST(Random, ValueIsSpreadOverTheUnitInterval) {
    Random::InitState(3);
    std::vector<int> tenths(10, 0);
    for (int i = 0; i < 100000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A draw of exactly 1.0 would give index 10, past the end, so it is counted in the last
        // tenth.
        ++tenths[std::min(9, int(v * 10.0f))];
    }
    for (int count : tenths)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    Random::InitState(11);
    const int n = 100000;
    double sumX = 0, sumY = 0;
    int innerHalf = 0, rightHalf = 0;
    for (int i = 0; i < n; ++i) {
        Random::Point2 p = Random::insideUnitCircle();
        float squared = p.x * p.x + p.y * p.y;
        ASSERT_LE(squared, 1.0f);
        sumX += p.x;
        sumY += p.y;
        // Compares squares, 0.25 being 0.5 squared, so no root is needed.
        innerHalf += squared < 0.25f;
        rightHalf += p.x > 0.0f;
    }
    EXPECT_NEAR(sumX / n, 0.0, 0.01);
    EXPECT_NEAR(sumY / n, 0.0, 0.01);
    // Uniform over the area: the disc of radius 0.5 holds a quarter of the points (a uniform
    // radius would put half of them there).
    EXPECT_NEAR(double(innerHalf) / n, 0.25, 0.01);
    EXPECT_NEAR(double(rightHalf) / n, 0.5, 0.01);
}

TEST(Random, SpherePointsAreUniform) {
    Random::InitState(12);
    const int n = 50000;
    double sum[3] = {0, 0, 0};
    int innerHalf = 0, upper = 0;
    for (int i = 0; i < n; ++i) {
        Random::Point3 on = Random::onUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        sum[0] += on.x;
        sum[1] += on.y;
        sum[2] += on.z;
        upper += on.y > 0.5f;  // a cap of height 0.5 is a quarter of the sphere's area
        Random::Point3 in = Random::insideUnitSphere();
        float squared = in.x * in.x + in.y * in.y + in.z * in.z;
        ASSERT_LE(squared, 1.0f);
        innerHalf += squared < 0.25f;
    }
    for (double s : sum)
        EXPECT_NEAR(s / n, 0.0, 0.015);
    EXPECT_NEAR(double(upper) / n, 0.25, 0.01);
    // The ball of radius 0.5 has 0.5^3 = 0.125 of the volume.
    EXPECT_NEAR(double(innerHalf) / n, 0.125, 0.01);
}

TEST(PerlinNoise, IsOneHalfOnTheLattice) {
    // Whole coordinates leave no offset from the lattice point, so gradient noise is 0 there and
    // 0.5 after mapping to the unit interval. Negative cells and cells beyond 256 must behave the
    // same.
    for (auto [x, y] : {std::pair{0.0f, 0.0f},
                        {1.0f, 0.0f},
                        {3.0f, 7.0f},
                        {-4.0f, 9.0f},
                        {-255.0f, -256.0f},
                        {1000.0f, -3.0f}}) {
        EXPECT_EQ(Random::PerlinNoise(x, y), 0.5f) << x << ", " << y;
    }
}

TEST(PerlinNoise, IsAFixedFunctionUntouchedByTheRandomSequence) {
    // Values from an independent implementation of the same lattice and gradients.
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {{1.25f, 3.75f, 0.5504184f},
                          {-7.3f, 2.1f, 0.5971187f},
                          {100.6f, -42.2f, 0.6899931f},
                          {0.1f, 0.9f, 0.4508853f}};
    for (const Case& c : cases) {
        Random::InitState(1);
        float first = Random::PerlinNoise(c.x, c.y);
        // A different seed and ten extra draws must not change the noise. The check after the loop
        // covers the other direction: noise must not advance the generator.
        Random::InitState(2);
        for (int i = 0; i < 10; ++i)
            Random::NextUInt();
        EXPECT_EQ(Random::PerlinNoise(c.x, c.y), first);
        EXPECT_NEAR(first, c.expected, 1e-6f) << c.x << ", " << c.y;
    }
    Random::InitState(5);
    Random::State before = Random::GetState();
    Random::PerlinNoise(0.3f, 0.7f);
    EXPECT_EQ(Random::GetState(), before);
}

TEST(PerlinNoise, StaysInTheUnitIntervalAndUsesMostOfIt) {
    // Each starts at the opposite end, so the samples alone decide the extremes.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            float v = Random::PerlinNoise(i * 0.173f - 17.0f, j * 0.291f - 29.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.8f);
}

TEST(PerlinNoise, ChangesLittleForASmallStepAcrossCellBorders) {
    const float step = 1e-3f;
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 120; ++j) {
            // Points straddle the lattice lines as well as fill the cells.
            float x = i * 0.05f - 3.0f - step / 2, y = j * 0.05f - 3.0f - step / 2;
            float v = Random::PerlinNoise(x, y);
            // At i = 20, x is -2.0005 and x + step is -1.9995, on either side of a lattice line. A
            // break between cells would show up here as a jump.
            largest = std::max(largest, std::abs(Random::PerlinNoise(x + step, y) - v));
            largest = std::max(largest, std::abs(Random::PerlinNoise(x, y + step) - v));
        }
    }
    // The slope of this noise stays below about 1.5 a unit.
    EXPECT_LT(largest, 0.003f);
    // Rules out a constant function, which would pass the smoothness check.
    EXPECT_GT(largest, 0.0f);
}

TEST(PerlinNoise, OddInputsGiveAFiniteValue) {
    EXPECT_EQ(Random::PerlinNoise(NAN, 1.0f), 0.5f);
    EXPECT_EQ(Random::PerlinNoise(1.0f, INFINITY), 0.5f);
    // 3e9 is beyond the largest 32-bit int, 2147483647, so the cell can't be found by a plain
    // conversion to int.
    for (auto [x, y] : {std::pair{3e9f, 1.5f}, {-3e9f, -2.25f}, {1e6f + 0.5f, 0.25f}}) {
        float v = Random::PerlinNoise(x, y);
        // These comparisons also fail for NaN, so they prove that the value is finite.
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}
