/*
 * Checks the vector types from plain arithmetic up to the functions that move a value towards a
 * target over many calls. Exact comparison is used where a result must be the target itself, and a
 * tolerance where trigonometry or square roots leave rounding. The stepping tests feed each result
 * into the next call, and SmoothDamp also carries a velocity that it reads and updates.
 * Zero-length and opposite vectors come up repeatedly, because they have no direction or no single
 * plane to turn in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
const float kHalfRoot2 = std::sqrt(0.5f);
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 a{1, 2, 3}, b{4, 5, 6};
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(a - b, Vector3(-3, -3, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, 2.5f, 3));
    Vector3 c = a;
    // The running value goes (5, 7, 9), (4, 6, 8), (8, 12, 16) and ends at (2, 3, 4).
    c += b;
    c -= Vector3(1, 1, 1);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, Vector3(2, 3, 4));
    EXPECT_NE(a, b);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[1], 2.0f);
    EXPECT_EQ(a[2], 3.0f);
    // Indexing gives access to the component itself, so a write through it shows up in y.
    c[1] = 9.0f;
    EXPECT_EQ(c.y, 9.0f);
    // Widening sets z to 0, and narrowing drops z.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(), Vector3::zero());
}

TEST(Vector3, LengthAndNormalisation) {
    Vector3 v{3, 4, 0};
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
    EXPECT_VEC3_NEAR(v.normalized(), Vector3(0.6f, 0.8f, 0), 1e-6f);
    v.Normalize();
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-6f);
    // At most 1e-5 long normalises to zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    // The limit itself still counts as zero, while twice that length, two lines down, normalises
    // as usual.
    EXPECT_EQ(Vector3(0, 0, 1e-5f).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_VEC3_NEAR(Vector3(0, 2e-5f, 0).normalized(), Vector3::up(), 1e-6f);
}

TEST(Vector3, ProductsDistancesAndComponentWiseHelpers) {
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(Vector3::Cross({1, 2, 3}, {4, 5, 6}), Vector3(-3, 6, -3));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min({1, 5, -3}, {2, 3, -4}), Vector3(1, 3, -4));
    EXPECT_EQ(Vector3::Max({1, 5, -3}, {2, 3, -4}), Vector3(2, 5, -3));
    // Reflection turns round the part along the normal and keeps the rest, so y goes from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    // The length of the second vector cancels out: the dot product 4 over the squared length 4
    // gives 1 times (0, 2, 0).
    EXPECT_EQ(Vector3::Project({1, 2, 3}, {0, 2, 0}), Vector3(0, 2, 0));
    // A zero vector would make that division 0 / 0, so the result is defined as zero.
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3));
    // The length 5 is twice the limit, so the vector is halved; the shorter vector on the next
    // line stays as it is.
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), Vector3(1.5f, 2, 0), 1e-6f);
    EXPECT_EQ(Vector3::ClampMagnitude({1, 0, 0}, 2.0f), Vector3(1, 0, 0));
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
    Vector3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 2));
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -0.5f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 8));
}

TEST(Vector3, AnglesAreDegreesAndSignedAboutTheAxis) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // Lengths do not affect the angle, as the case scaled by 5 shows. A zero vector on either side
    // gives 0, not NaN.
    const Case unsignedCases[] = {{Vector3::forward(), Vector3::right(), 90},
                                  {Vector3::forward(), Vector3::back(), 180},
                                  {Vector3::forward(), {1, 0, 1}, 45},
                                  {Vector3::forward(), Vector3::forward() * 5.0f, 0},
                                  {{1, 1, 0}, {-1, 1, 0}, 90},
                                  {Vector3::zero(), Vector3::right(), 0},
                                  {Vector3::up(), Vector3::zero(), 0}};
    for (const Case& c : unsignedCases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << c.to;

    struct SignedCase {
        Vector3 from, to, axis;
        float angle;
    };
    // The sign is positive when the cross product of from and to points along the axis. Forward
    // cross right is up, so that turn is +90 about up and -90 about down.
    const SignedCase signedCases[] = {{Vector3::forward(), Vector3::right(), Vector3::up(), 90},
                                      {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
                                      {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
                                      {Vector3::up(), Vector3::forward(), Vector3::right(), 90},
                                      {Vector3::right(), Vector3::up(), Vector3::forward(), 90},
                                      {Vector3::forward(), {-1, 0, 1}, Vector3::up(), -45}};
    for (const SignedCase& c : signedCases)
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-3f) << c.from << c.to << c.axis;
}

TEST(Vector3, MoveTowardsLandsExactlyOnTheTarget) {
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), Vector3(10, 0, 0));
    Vector3 target{0.4f, 0.5f, 0.6f};
    // The step is longer than the way left, so the target must come back unchanged, not as start
    // plus a rounded difference.
    EXPECT_EQ(Vector3::MoveTowards({0.1f, 0.2f, 0.3f}, target, 1.0f), target);

    Vector3 current = Vector3::zero();
    target = {1, 2, 2};  // 3 long
    int steps = 0;
    while (current != target && steps < 100) {
        current = Vector3::MoveTowards(current, target, 0.7f);
        ++steps;
    }
    EXPECT_EQ(current, target);
    // Four steps of 0.7 cover 2.8 of the 3 units, and the fifth covers the last 0.2.
    EXPECT_EQ(steps, 5);
}

TEST(Vector3, RotateTowardsTurnsByRadiansAndLandsExactly) {
    // The third argument limits the turn in radians and the fourth limits the change in length.
    // Zero for the latter keeps the length at 1.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0),
                     Vector3(kHalfRoot2, 0, kHalfRoot2), 1e-6f);
    // The turn limit is ample, so the direction arrives, but the length may grow by 0.5 at most:
    // from 1 towards 2 it reaches 1.5.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, Mathf::PI, 0.5f),
                     Vector3(1.5f, 0, 0), 1e-6f);
    Vector3 target{0.3f, -2.0f, 1.1f};
    EXPECT_EQ(Vector3::RotateTowards({1, 1, 1}, target, Mathf::PI, 10.0f), target);
    // A zero start has no direction to turn from, so it takes the target's direction and its
    // length grows from 0 by the allowed 0.5.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::zero(), Vector3::right(), 1.0f, 0.5f),
                     Vector3(0.5f, 0, 0), 1e-6f);

    // Opposite directions still turn, about some perpendicular axis.
    Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2, 0);
    // Which way it turns is left open, so the check covers the length and the angle but not the
    // direction.
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward()), 90.0f, 1e-3f);

    Vector3 current{0, 0, 2};
    target = {-1, 0.5f, -0.2f};
    int steps = 0;
    // Direction and length both have to arrive. The turn is about 1.75 radians, or 6 steps of 0.3,
    // and the length falls by about 0.86, or 5 steps of 0.2, far below the limit of 100.
    while (current != target && steps < 100) {
        current = Vector3::RotateTowards(current, target, 0.3f, 0.2f);
        ++steps;
    }
    EXPECT_EQ(current, target);
}

TEST(Vector3, SlerpInterpolatesAngleAndLength) {
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f),
                     Vector3(kHalfRoot2, 0, kHalfRoot2), 1e-6f);
    Vector3 halfway = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    // Length is interpolated separately from the angle: halfway between 1 and 3 is 2.
    EXPECT_NEAR(halfway.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(halfway, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 2.0f), Vector3(3, 0, 0),
                     1e-5f);
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::forward(), Vector3::right(), -1.0f), Vector3::forward(), 1e-6f);
    // Twice the quarter turn from forward to right ends at back.
    EXPECT_VEC3_NEAR(Vector3::SlerpUnclamped(Vector3::forward(), Vector3::right(), 2.0f), Vector3::back(),
                     1e-5f);
    // The zero vector has no angle to interpolate, so the result is half of the other end.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::zero(), Vector3::right(), 0.5f), Vector3(0.5f, 0, 0), 1e-6f);
    Vector3 opposite = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    // Opposite ends define no plane to turn in, so any direction at right angles to forward is
    // accepted.
    EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(opposite, Vector3::forward()), 90.0f, 1e-3f);
}

TEST(Vector3, SmoothDampReachesTheTargetWithinTheSpeedCap) {
    const float dt = 1.0f / 60.0f;
    const Vector3 target{3, -4, 0};  // 5 away
    Vector3 current = Vector3::zero(), velocity = Vector3::zero();
    float previousDistance = 5.0f;
    // This simulates 10 seconds. At the cap of 2 units per second the 5 units take at least 2.5,
    // which leaves ample time to settle.
    for (int i = 0; i < 600; ++i) {
        Vector3 next = Vector3::SmoothDamp(current, target, velocity, 0.4f, 2.0f, dt);
        // Distance over time is the real speed of this step, with 0.1 percent allowed for
        // rounding.
        EXPECT_LE(Vector3::Distance(next, current) / dt, 2.0f * 1.001f) << "step " << i;
        float distance = Vector3::Distance(next, target);
        // The distance may not grow from one step to the next, so an overshoot that swings away
        // from the target fails here.
        EXPECT_LE(distance, previousDistance + 1e-6f);
        previousDistance = distance;
        current = next;
    }
    EXPECT_VEC3_NEAR(current, target, 1e-3f);

    // Uncapped: the same one-step numbers as the scalar spring, along the line to the target.
    velocity = Vector3::zero();
    // This shorter form has no speed cap, and its last argument is the time step of 0.1, not a
    // limit.
    Vector3 step = Vector3::SmoothDamp(Vector3::zero(), {10, 0, 0}, velocity, 1.0f, 0.1f);
    EXPECT_VEC3_NEAR(step, Vector3(0.1726341f, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(velocity, Vector3(3.2757886f, 0, 0), 1e-5f);

    // Fast towards a near target: stops on it.
    velocity = {100, 0, 0};
    // At speed 100 a step of 0.1 would carry far past a target 1 away, so the result is held at
    // the target. The velocity must drop to zero as well, or the next call would start by shooting
    // past.
    EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero(), {1, 0, 0}, velocity, 1.0f, 0.1f), Vector3(1, 0, 0));
    EXPECT_EQ(velocity, Vector3::zero());
}

TEST(Vector3, AnyPerpendicularIsAUnitVectorAtRightAngles) {
    // The three axis vectors matter because a cross product with one fixed axis is zero for a
    // vector along that axis. The last entry is short, yet the result must still have length 1.
    for (Vector3 v : {Vector3::up(), Vector3::forward(), Vector3::right(), Vector3(1, 2, 3),
                      Vector3(-5, 0.1f, 0.1f), Vector3(0, 0, -1e-3f)}) {
        Vector3 p = Vector3::AnyPerpendicular(v);
        EXPECT_NEAR(p.magnitude(), 1.0f, 1e-5f) << v;
        EXPECT_NEAR(Vector3::Dot(p, v.normalized()), 0.0f, 1e-5f) << v;
    }
}

TEST(Vector2, BasicsAnglesAndMoveTowards) {
    Vector2 v{3, 4};
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_VEC2_NEAR(v.normalized(), Vector2(0.6f, 0.8f), 1e-6f);
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    // Multiplying two vectors works per component and is not the dot product, which would be 11.
    EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
    EXPECT_EQ(2.0f * Vector2(1, 2), Vector2(2, 4));
    EXPECT_EQ(Vector2::Scale({1, 2}, {3, 4}), Vector2(3, 8));
    EXPECT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 0.25f), Vector2(1, 2));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 3.0f), Vector2(4, 8));
    // A quarter turn counterclockwise, with y pointing up.
    EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
    EXPECT_VEC2_NEAR(Vector2::ClampMagnitude({3, 4}, 1), Vector2(0.6f, 0.8f), 1e-6f);

    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {-1, -1}), 135.0f, 1e-3f);
    EXPECT_EQ(Vector2::Angle({0, 0}, {0, 1}), 0.0f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
    // Counterclockwise is positive, so the short way from (1, 0) to (-1, -1) is 135 degrees
    // clockwise.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {-1, -1}), -135.0f, 1e-3f);

    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
    Vector2 target{0.3f, 0.7f};
    // The target is about 0.63 away, within the step of 1, so it is reached exactly.
    EXPECT_EQ(Vector2::MoveTowards({0.1f, 0.1f}, target, 1), target);
}

TEST(Vector2, SmoothDampReachesTheTargetWithinTheSpeedCap) {
    const float dt = 1.0f / 60.0f;
    Vector2 current{0, 0}, velocity{0, 0};
    const Vector2 target{6, 8};
    // The 900 steps make 15 seconds, while 10 units at 1.5 per second need about 6.7.
    for (int i = 0; i < 900; ++i) {
        Vector2 next = Vector2::SmoothDamp(current, target, velocity, 0.3f, 1.5f, dt);
        EXPECT_LE(Vector2::Distance(next, current) / dt, 1.5f * 1.001f);
        current = next;
    }
    EXPECT_VEC2_NEAR(current, target, 1e-3f);
}
