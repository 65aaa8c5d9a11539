/*
 * Checks the easing functions as plain arithmetic: no engine world is built, so each result
 * depends on the ease, the progress and the optional overshoot alone. A table pins each curve at
 * the quarters, a second test demands exact ends and clamping, and the rest probe the swing of the
 * back eases past their end and the default ease. The tween and sequence tests take their expected
 * numbers from these same curves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

// Reference values worked out by hand from the standard formulas (c1 = 1.70158, c3 = c1 + 1,
// c2 = c1 * 1.525 for InOutBack).
TEST(Easing, EachEaseMatchesItsReferenceCurveAtTheQuarters) {
    struct Case {
        Ease ease;
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    };
    const Case cases[] = {
        {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
        {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
        {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
        {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {Ease::InSine, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},
        {Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
        {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
        {Ease::InBack, {0, -0.0641366f, -0.0876975f, 0.1825903f, 1}},
        {Ease::OutBack, {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
        {Ease::InOutBack, {0, -0.0996818f, 0.5f, 1.0996818f, 1}},
    };
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const auto& c : cases) {
        for (int i = 0; i < 5; ++i) {
            // The tolerance covers float rounding and references cut to about seven decimals.
            // OutBack(0.5), for example, is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
            EXPECT_NEAR(Easing::Evaluate(c.ease, ts[i]), c.at[i], 2e-6f)
                << Easing::Name(c.ease) << " at t = " << ts[i];
        }
    }
}

TEST(Easing, EndsAreExactAndProgressOutsideTheRangeIsClamped) {
    // Walks the enumerators by value, so it relies on InOutBack being the last one; an ease
    // declared after it needs a new bound here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << Easing::Name(ease);
        // Exact equality matters: finished tweens are compared with == to their end value
        // elsewhere.
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << Easing::Name(ease);
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << Easing::Name(ease);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << Easing::Name(ease);
    }
}

TEST(Easing, OutBackOvershootsToAboutATenthNearFiftyEightPercent) {
    float peak = 0.0f, peakAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        float v = Easing::Evaluate(Ease::OutBack, t);
        // The strict comparison keeps the first sample at the maximum. The slope is zero where t -
        // 1 = -2 * 1.70158 / (3 * 2.70158), about -0.42, hence 0.58.
        if (v > peak) {
            peak = v;
            peakAt = t;
        }
    }
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_NEAR(peakAt, 0.58f, 0.02f);
}

TEST(Easing, TheOvershootShapesTheBackEases) {
    // With no overshoot the back eases are plain cubics.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
    // Zero overshoot leaves t cubed, 0.125 here.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), Easing::Evaluate(Ease::InCubic, 0.5f), 1e-6f);
    // A larger overshoot swings further: 1 + 4 * (-0.125) + 3 * 0.25.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), 1.25f, 1e-6f);
}

TEST(Easing, TheDefaultIsOutQuad) {
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
    EXPECT_STREQ(Easing::Name(Ease::InOutSine), "InOutSine");
}

TEST(Easing, OutBackStartsAtZeroOvershootsAndSettlesAtOne) {
    struct Case {
        float value, expected;
    };
    for (auto k :
         {Case{0, 0}, Case{1, 1}, Case{0.5f, 1.0876975f}, Case{0.25f, 0.8174097f}, Case{0.58f, 1.1000041f}}) {
        EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, k.value), k.expected, 1e-4f) << k.value;
    }
    float peak = 0;
    // Steps of 0.01 include 0.58, next to the true peak.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Easing::Evaluate(Ease::OutBack, static_cast<float>(i) / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}
