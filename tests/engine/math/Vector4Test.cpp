/*
 * Checks Vector4 arithmetic, length, interpolation, stepping and conversion from and to Vector3
 * against results worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Vector3;
using engine::Vector4;

TEST(Vector4, ArithmeticLengthAndConversions) {
    Vector4 a{1, 2, 3, 4}, b{4, 3, 2, 1};
    EXPECT_EQ(a + b, Vector4(5, 5, 5, 5));
    EXPECT_EQ(a - b, Vector4(-3, -1, 1, 3));
    EXPECT_EQ(a * 2.0f, Vector4(2, 4, 6, 8));
    EXPECT_EQ(0.5f * a, Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(-a / 2.0f, Vector4(-0.5f, -1, -1.5f, -2));
    EXPECT_EQ(Vector4::Dot(a, b), 20.0f);
    EXPECT_EQ(Vector4::Scale(a, b), Vector4(4, 6, 6, 4));
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
    EXPECT_EQ(Vector4(0, 0, 0, 2).normalized(), Vector4(0, 0, 0, 1));
    // A length of 1e-6 counts as zero, so the result is the zero vector and not (1, 0, 0, 0).
    EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).normalized(), Vector4::zero());
    EXPECT_EQ(Vector4::Lerp(a, b, 0.5f), Vector4(2.5f, 2.5f, 2.5f, 2.5f));
    // The factor is clamped to 1; unclamped, 7 would give (22, 9, -4, -17).
    EXPECT_EQ(Vector4::Lerp(a, b, 7.0f), b);
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
    EXPECT_EQ(Vector3(a), Vector3(1, 2, 3));
    EXPECT_EQ(a[3], 4.0f);
    EXPECT_EQ(Vector4::MoveTowards({0, 0, 0, 0}, {0, 0, 0, 5}, 2), Vector4(0, 0, 0, 2));
    Vector4 target{0.1f, 0.2f, 0.3f, 0.4f};
    // The target is about 0.55 away, less than the step of 1, so the move ends on it without
    // overshooting.
    EXPECT_EQ(Vector4::MoveTowards(Vector4::zero(), target, 1), target);
}
