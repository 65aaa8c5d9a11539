/*
 * Checks the scalar math helpers against tables of inputs and hand-worked results, then the
 * SmoothDamp family by single steps and by long simulated runs. The table rows stream their inputs
 * into the failure message, so a bad row can be found without a debugger. SmoothDamp carries its
 * velocity in a variable the caller owns, and the tests for it reset that variable or use a
 * separate one wherever a case has to start afresh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

// A row for a function of two arguments; a and b are passed in that order.
struct Binary {
    float a, b, expected;
};
// A row for a function of three arguments. The third is a fraction, a value or a step, depending
// on the function under test.
struct Ternary {
    float a, b, c, expected;
};

}  // namespace

TEST(Mathf, ClampAndInterpolationTable) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);

    // The fraction is limited to 0 to 1, so 2 gives the end and -1 the start, and the ends may be
    // in falling order.
    for (Ternary c : {Ternary{0, 10, 0.25f, 2.5f}, Ternary{0, 10, 2, 10}, Ternary{0, 10, -1, 0},
                      Ternary{10, 0, 0.1f, 9}, Ternary{-4, 4, 0.5f, 0}}) {
        EXPECT_NEAR(Mathf::Lerp(c.a, c.b, c.c), c.expected, 1e-6f) << c.a << " " << c.b << " " << c.c;
    }
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, -0.5f), -5.0f);

    // The inverse of Lerp, also for falling ends: (12 - 20) / (10 - 20) = 0.8. With equal ends the
    // result is 0 and not a division by zero.
    for (Ternary c : {Ternary{10, 20, 15, 0.5f}, Ternary{10, 20, 30, 1}, Ternary{10, 20, 0, 0},
                      Ternary{20, 10, 15, 0.5f}, Ternary{20, 10, 12, 0.8f}, Ternary{5, 5, 5, 0}}) {
        EXPECT_NEAR(Mathf::InverseLerp(c.a, c.b, c.c), c.expected, 1e-6f) << c.a << " " << c.b << " " << c.c;
    }

    // Ease in and out: 3t^2 - 2t^3 of the way.
    for (Ternary c : {Ternary{0, 10, 0.5f, 5}, Ternary{0, 10, 0.25f, 1.5625f}, Ternary{0, 10, 2, 10},
                      Ternary{2, 4, -1, 2}, Ternary{10, 0, 0.75f, 1.5625f}}) {
        // At a quarter of the way, 3 * 0.0625 - 2 * 0.015625 = 0.15625, so 0 to 10 gives 1.5625.
        EXPECT_NEAR(Mathf::SmoothStep(c.a, c.b, c.c), c.expected, 1e-5f) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(Mathf, MoveTowardsStepsByTheDeltaAndLandsExactly) {
    // A step that would pass the target stops on it, as 9 + 3 does at 10. A negative step moves
    // away from it, from 0 to -1.
    for (Ternary c : {Ternary{0, 10, 3, 3}, Ternary{10, 0, 4, 6}, Ternary{9, 10, 3, 10},
                      Ternary{0, 10, -1, -1}, Ternary{5, 5, 1, 5}}) {
        EXPECT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
    float value = 0.1f;
    int steps = 0;
    // The exact float comparison is the point: callers may wait for equality. The distance 0.6 in
    // steps of 0.07 takes about nine rounds, and the limit of 100 ends the loop should the value
    // miss its target.
    while (value != 0.7f && steps < 100) {
        value = Mathf::MoveTowards(value, 0.7f, 0.07f);
        ++steps;
    }
    EXPECT_EQ(value, 0.7f);
    EXPECT_LE(steps, 10);
}

TEST(Mathf, RepeatAndPingPongWrapIntoTheirRange) {
    // The length itself wraps to 0, so the range is half open, and negative input is brought up
    // into it: -1 with length 3 gives 2, where fmod would give -1.
    for (Binary c : {Binary{5, 3, 2}, Binary{-1, 3, 2}, Binary{3, 3, 0}, Binary{0, 3, 0},
                     Binary{7.5f, 2.5f, 0}, Binary{-0.5f, 360, 359.5f}, Binary{725, 360, 5}}) {
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
    }
    // Goes up and back with a period of twice the length: 5.5 is 1.5 into the second round, and -1
    // mirrors to 1.
    for (Binary c : {Binary{0, 2, 0}, Binary{1, 2, 1}, Binary{2, 2, 2}, Binary{3, 2, 1}, Binary{4, 2, 0},
                     Binary{5.5f, 2, 1.5f}, Binary{-1, 2, 1}}) {
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a << " " << c.b;
    }
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    // The result lies above -180 and up to 180, so exactly half a turn reads as +180, and 190
    // becomes -170. Whole turns on either side drop out.
    for (Binary c : {Binary{10, 350, -20}, Binary{350, 10, 20}, Binary{0, 180, 180}, Binary{0, 190, -170},
                     Binary{0, 540, 180}, Binary{-720, 90, 90}, Binary{1080, -45, -45}, Binary{90, 90, 0}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
    // The result isn't wrapped: halfway from 350 to 10 is 350 + 20 / 2 = 360, and halfway from 0
    // to 270 is -45.
    for (Ternary c : {Ternary{350, 10, 0.5f, 360}, Ternary{10, 350, 0.5f, 0}, Ternary{0, 270, 0.5f, -45},
                      Ternary{0, 90, 2, 90}, Ternary{0, 90, -1, 0}}) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " " << c.b << " " << c.c;
    }
    // The step is limited to the short way: from 350 towards 10 there are 20 degrees to go, so a
    // step of 30 lands on 10.
    for (Ternary c : {Ternary{350, 10, 5, 355}, Ternary{350, 10, 30, 10}, Ternary{10, 350, 5, 5},
                      Ternary{0, 90, 100, 90}}) {
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f)
            << c.a << " " << c.b << " " << c.c;
    }
    // Landing is exact: the target itself comes back, not an equivalent angle.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, RoundingHelpersFollowTheirNamedRule) {
    // The two rules differ only on exact halves, so most rows sit there. The last row guards
    // against rounding by adding 0.5: at that size floats are 1 apart, and 10000001 + 0.5 would
    // itself round to 10000002.
    struct Case {
        float value, halfToEven, halfAwayFromZero;
    };
    const Case cases[] = {{0.5f, 0, 1},
                          {1.5f, 2, 2},
                          {2.5f, 2, 3},
                          {3.5f, 4, 4},
                          {-0.5f, 0, -1},
                          {-1.5f, -2, -2},
                          {-2.5f, -2, -3},
                          {2.4f, 2, 2},
                          {2.6f, 3, 3},
                          {-2.6f, -3, -3},
                          {0, 0, 0},
                          {7, 7, 7},
                          {1e7f + 1, 1e7f + 1, 1e7f + 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfToEven(c.value), c.halfToEven) << c.value;
        // The plain Round and RoundToInt follow the half-to-even rule, so 2.5 gives 2.
        EXPECT_EQ(Mathf::Round(c.value), c.halfToEven) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.halfToEven)) << c.value;
        EXPECT_EQ(Mathf::RoundHalfAwayFromZero(c.value), c.halfAwayFromZero) << c.value;
        EXPECT_EQ(Mathf::RoundHalfAwayFromZeroToInt(c.value), static_cast<int>(c.halfAwayFromZero))
            << c.value;
    }
    // Floor and ceiling go by direction and not towards zero, which a plain cast to int would do.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.9f), 1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(Mathf, SignAbsMinMaxAndApproximately) {
    // Zero counts as positive, so the result can be used as a factor without wiping out the
    // product.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Mathf::Max(2, 5), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance grows with the values: 0.5 is close enough at a million, while 0.001 is too
    // much at 1. Near zero it is tight enough to reject 1e-6.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_NEAR(Mathf::Deg2Rad * 180.0f, Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-4f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(Mathf, SmoothDampOneStepMatchesTheSpringFormula) {
    // omega = 2, x = 0.2, exp = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.8189472.
    float velocity = 0.0f;
    // The step takes the value to 10 - 12 * 0.8189472 = 0.17263 and the velocity to 4 * 0.8189472
    // = 3.27579.
    float value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(value, 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);

    // Capped at 1 unit a second: the spring sees a target only maxSpeed * smoothTime away.
    velocity = 0.0f;
    // The cap sits before the time step in this longer form. It limits the distance to 1 * 1 = 1
    // instead of 10, so both results are a tenth of those above.
    value = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 1.0f, 0.1f);
    EXPECT_NEAR(value, 0.01726341f, 1e-6f);
    EXPECT_NEAR(velocity, 0.32757886f, 1e-6f);
}

TEST(Mathf, SmoothDampFollowsTheCriticallyDampedCurveAndReachesTheTarget) {
    const float dt = 1.0f / 60.0f;
    float value = 0.0f, velocity = 0.0f;
    // 18 steps of 1/60 s make 0.3 s, exactly the smooth time.
    for (int i = 0; i < 18; ++i)
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, dt);
    // A critically damped spring from rest has 3 e^-2 of the distance left after smoothTime.
    EXPECT_NEAR(value, 10.0f * (1.0f - 0.4060058f), 0.05f);

    float previous = value;
    // Five more seconds, long enough to settle, with each step compared to the one before.
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, dt);
        EXPECT_GE(value, previous);  // never turns back
        EXPECT_LE(value, 10.0f);     // never overshoots
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    const float dt = 1.0f / 60.0f;
    const float maxSpeed = 2.0f;
    float value = 0.0f, velocity = 0.0f, speed = 0.0f;
    for (int i = 0; i < 600; ++i) {
        float next = Mathf::SmoothDamp(value, -100.0f, velocity, 0.5f, maxSpeed, dt);
        // Measures the speed from the positions as well, since the reported velocity could keep to
        // the cap while the value itself jumped.
        speed = std::fabs(next - value) / dt;
        EXPECT_LE(speed, maxSpeed * 1.001f) << "step " << i;
        EXPECT_LE(std::fabs(velocity), maxSpeed * 1.001f);
        value = next;
    }
    // Far from the target it cruises just under the cap.
    EXPECT_GT(speed, maxSpeed * 0.95f);
    // 600 steps are ten seconds, or 20 units at the full cap; the run-up and cruising slightly
    // below the cap account for the rest.
    EXPECT_NEAR(value, -19.4f, 0.1f);
}

TEST(Mathf, SmoothDampKeepsItsVelocityAndStopsOnTheTargetInsteadOfOvershooting) {
    // The velocity persists: a body already moving keeps going past where one at rest would be.
    float moving = 5.0f, resting = 0.0f;
    // Velocity is passed by reference and updated by the call, so the two bodies need variables of
    // their own.
    float fromMoving = Mathf::SmoothDamp(0.0f, 10.0f, moving, 1.0f, 0.1f);
    float fromRest = Mathf::SmoothDamp(0.0f, 10.0f, resting, 1.0f, 0.1f);
    EXPECT_GT(fromMoving, fromRest);

    // Fast towards a near target: stops on it with no velocity left.
    float velocity = 100.0f;
    // The bare spring step would reach about 8.2, far beyond 1, so the value is set to the target
    // and the velocity cleared; left alone, it would carry the next step past the target.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A zero step changes nothing and produces no NaN.
    velocity = 0.0f;
    // On the target with no time passing, a velocity worked out as distance over time would be 0 /
    // 0.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampAngleTurnsTheShortWay) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int i = 0; i < 600; ++i) {
        // The time step comes last, so the speed cap has to be given too; infinity means no limit.
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        EXPECT_GE(angle, 350.0f - 1e-3f);
    }
    // From 350 the short way to 10 is 20 degrees upwards, and the angle isn't wrapped, so it
    // settles at 370, the same direction as 10.
    EXPECT_NEAR(angle, 370.0f, 1e-2f);
}
