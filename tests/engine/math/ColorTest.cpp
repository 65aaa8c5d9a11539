/*
 * Checks the float Color and the byte Color32: conversion between gamma and linear, arithmetic,
 * HSV, and the passage from one type to the other. Expected values are mostly tables worked out
 * beforehand, and many are run in both directions so that each conversion is checked against its
 * inverse. Exact comparison is used where the arithmetic gives exact floats, and ExpectColorNear
 * or a tolerance where rounding gets in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

using engine::Color;
using engine::Color32;

namespace {

// Checks the channels one by one, so a failure names the one that is off.
void ExpectColorNear(Color actual, Color expected, float tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace

TEST(Color, LinearAndGammaFollowTheSrgbCurve) {
    // One point on the curve, read from gamma to linear and then back again.
    struct Case {
        float gamma, linear;
    };
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {0.5f, 0.214041f},
                          {0.04045f, 0.0031308f},  // where the straight segment meets the curve
                          {0.02f, 0.02f / 12.92f},
                          {0.25f, 0.0508761f},
                          {0.75f, 0.5225216f},
                          {0.01292f, 0.001f}};
    // The input has equal channels but an alpha of its own, which must come back bit for bit in
    // both directions.
    for (const Case& c : cases) {
        Color g{c.gamma, c.gamma, c.gamma, 0.5f};
        Color l = g.linear();
        EXPECT_NEAR(l.r, c.linear, 1e-6f) << c.gamma;
        EXPECT_NEAR(l.g, c.linear, 1e-6f) << c.gamma;
        EXPECT_NEAR(l.b, c.linear, 1e-6f) << c.gamma;
        EXPECT_EQ(l.a, 0.5f);  // alpha is not a colour
        Color back = Color{c.linear, c.linear, c.linear, 0.25f}.gamma();
        EXPECT_NEAR(back.r, c.gamma, 2e-6f) << c.linear;
        EXPECT_EQ(back.a, 0.25f);
    }
    // 1/64 is exact in binary, so the sum has no drift and the loop really reaches 1.0, the top
    // end of the range.
    for (float v = 0; v <= 1.0f; v += 1.0f / 64)
        EXPECT_NEAR(Color(v, v, v).linear().gamma().r, v, 1e-5f);
    // Channels convert independently.
    Color mixed = Color(0.5f, 0, 1, 1).linear();
    EXPECT_NEAR(mixed.r, 0.214041f, 1e-6f);
    EXPECT_EQ(mixed.g, 0.0f);
    EXPECT_NEAR(mixed.b, 1.0f, 1e-6f);
}

TEST(Color, ConstantsOperatorsAndLerp) {
    EXPECT_EQ(Color::white(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::grey(), Color::gray());
    // The three-argument constructor leaves alpha at 1, so these constants are opaque.
    EXPECT_EQ(Color::red(), Color(1, 0, 0));
    EXPECT_EQ(Color::cyan(), Color(0, 1, 1));
    EXPECT_EQ(Color::magenta(), Color(1, 0, 1));
    // Yellow is not the pure (1, 1, 0) but a slightly warmer shade, so it is compared as bytes.
    EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f), Color(0.2f, 0.4f, 0.6f, 1.0f));

    // Operators treat alpha like the other channels and don't clamp: red plus green has alpha 2,
    // and white minus red has alpha 0.
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(1, 0.5f, 0, 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(2.0f * Color(0.25f, 0, 0, 0.5f), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
    EXPECT_EQ(Color::white()[2], 1.0f);

    ExpectColorNear(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1), 1e-6f);
    // Lerp limits the fraction to 0 to 1, so 2 gives the end colour and -1 the start.
    // LerpUnclamped below goes on past the end: 0.5 * 2 = 1.
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), -1.0f), Color::clear());
    ExpectColorNear(Color::LerpUnclamped(Color::clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2.0f), Color::white(),
                    1e-6f);

    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
    EXPECT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
}

TEST(Color, HsvConversionsAsHandComputed) {
    struct Case {
        Color rgb;
        // Hue is a fraction of the full circle, not degrees, so green at 120 degrees is 1/3.
        // Saturation is the spread over the largest channel: (0.5 - 0.25) / 0.5 = 0.5. Greys and
        // black have no hue, and both hue and saturation are expected to read 0 for them instead
        // of the result of a division by zero.
        float h, s, v;
    };
    const Case cases[] = {{Color::red(), 0, 1, 1},          {Color::green(), 1.0f / 3, 1, 1},
                          {Color::blue(), 2.0f / 3, 1, 1},  {Color(1, 1, 0), 1.0f / 6, 1, 1},
                          {Color(1, 0, 1), 5.0f / 6, 1, 1}, {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
                          {Color::gray(), 0, 0, 0.5f},      {Color::black(), 0, 0, 0}};
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-6f);
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        // HSV carries no alpha, so the way back gives an opaque colour.
        ExpectColorNear(Color::HSVToRGB(c.h, c.s, c.v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1), 1e-6f);
    }
    ExpectColorNear(Color::HSVToRGB(0.5f, 1, 1), Color::cyan(), 1e-6f);
    ExpectColorNear(Color::HSVToRGB(1.5f, 1, 1), Color::cyan(), 1e-6f);  // hue wraps
    // A value above 1 is kept by default, for colours brighter than white. Passing false as the
    // last argument limits it to 1.
    ExpectColorNear(Color::HSVToRGB(0, 0, 2), Color(2, 2, 2, 1), 1e-6f);
    ExpectColorNear(Color::HSVToRGB(0, 0, 2, false), Color::white(), 1e-6f);
}

TEST(Color32, ConvertsWithRoundingAndClamping) {
    EXPECT_EQ(Color32(Color(1, 0, 0.5f, 0.25f)), Color32(255, 0, 128, 64));  // 127.5 -> 128, 63.75 -> 64
    // 0.75 * 255 = 191.25 rounds down to 191, and channels outside 0 to 1 are held at 0 or 255
    // instead of wrapping round in the byte.
    EXPECT_EQ(Color32(Color(0.75f, 1.5f, -0.2f, 1)), Color32(191, 255, 0, 255));
    // NaN fails every ordered comparison, so it can slip through a plain clamp; here it must come
    // out as 0.
    EXPECT_EQ(Color32(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0)), Color32(0, 0, 0, 0));
    Color back = Color32(51, 102, 255, 0).ToColor();
    EXPECT_FLOAT_EQ(back.r, 0.2f);
    EXPECT_FLOAT_EQ(back.g, 0.4f);
    EXPECT_FLOAT_EQ(back.b, 1.0f);
    EXPECT_EQ(back.a, 0.0f);
    EXPECT_EQ(static_cast<Color>(Color32(255, 255, 255, 255)), Color::white());

    // Runs through all 256 byte values to show that none shifts on the way to float and back.
    // Green runs the other way, so it differs from its neighbours at each step and a swapped
    // channel would show.
    for (int i = 0; i < 256; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        Color32 c{b, static_cast<uint8_t>(255 - i), b, b};
        EXPECT_EQ(Color32(c.ToColor()), c) << i;
    }

    // Halfway from 0 to 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 100, 10}, 0.5f), Color32(128, 128, 50, 5));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 3.0f), Color32(255, 255, 255, 255));
    // The fraction isn't limited here but the result is: 200 * 2 = 400 is held at 255.
    EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, 2.0f), Color32(255, 255, 255, 255));
}
