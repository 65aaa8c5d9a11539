/*
 * Gives the math tests readable failure messages and tolerance checks for vectors and rotations.
 * The stream operators print the values, and the macros below use them to show both sides when a
 * comparison fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Placed in the engine namespace so that argument-dependent lookup finds it from inside
// GoogleTest, and inline so that several test files can include this header.
inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

// Component-wise EXPECT_NEAR for vectors, reporting both values on failure.
#define EXPECT_VEC2_NEAR(actual, expected, tolerance)             \
    do {                                                          \
        engine::Vector2 a_ = (actual), e_ = (expected);           \
        EXPECT_NEAR(a_.x, e_.x, tolerance) << a_ << " vs " << e_; \
        EXPECT_NEAR(a_.y, e_.y, tolerance) << a_ << " vs " << e_; \
    } while (0)

// Each argument is evaluated once, into a local, and the do-while makes the macro a single
// statement that is usable after an if without braces. An argument must not itself mention a_ or
// e_, since it would then name the new local.
#define EXPECT_VEC3_NEAR(actual, expected, tolerance)             \
    do {                                                          \
        engine::Vector3 a_ = (actual), e_ = (expected);           \
        EXPECT_NEAR(a_.x, e_.x, tolerance) << a_ << " vs " << e_; \
        EXPECT_NEAR(a_.y, e_.y, tolerance) << a_ << " vs " << e_; \
        EXPECT_NEAR(a_.z, e_.z, tolerance) << a_ << " vs " << e_; \
    } while (0)

// Two quaternions are the same rotation when they match up to sign.
#define EXPECT_ROTATION_NEAR(actual, expected, degrees) \
    EXPECT_LE(engine::Quaternion::Angle((actual), (expected)), degrees) << (actual) << " vs " << (expected)
