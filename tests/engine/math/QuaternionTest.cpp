/*
 * Checks rotations mostly by what they do to vectors, and compares quaternions as rotations where
 * either sign is acceptable. The early tests fix the conventions, namely degrees, composition
 * order and the order of Euler axes, and the later ones lean on Euler to state their expected
 * values, so a break in Euler shows up across the file. Much of the rest concerns inputs with no
 * unique answer: zero vectors, opposite directions, and pitch straight up or down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The sine and cosine of 45 degrees, about 0.7071.
const float kHalfRoot2 = std::sqrt(0.5f);

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Negating all four components gives the same rotation, because the quaternion enters twice when
// it turns a vector. Tests use this to show that a result does not depend on the sign.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

}  // namespace

TEST(Quaternion, IdentityAndDefaultLeaveVectorsAlone) {
    Vector3 v{1, -2, 3};
    EXPECT_EQ(Quaternion::identity() * v, v);
    EXPECT_EQ(Quaternion() * v, v);
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

TEST(Quaternion, AngleAxisAndCompositionOrder) {
    // The axis has length 5 on purpose: its length must not affect the rotation.
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::forward(), Vector3::right(), 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(-90, Vector3::up()) * Vector3::forward(), Vector3::left(), 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(45, Vector3::up()) * Vector3::forward(),
                     Vector3(kHalfRoot2, 0, kHalfRoot2), 1e-6f);
    // A zero axis names no direction to turn about, so the result is no rotation at all.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());

    // a * b applies b first.
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
    // Pitch first takes forward to down, which the yaw about the vertical leaves alone. In the
    // swapped product the yaw comes first and takes forward to right, which the pitch about the
    // right axis leaves alone.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::forward(), Vector3::down(), 1e-6f);
    EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::forward(), Vector3::right(), 1e-6f);

    Quaternion a = Quaternion::Euler(10, 70, -20), b = Quaternion::Euler(-35, 5, 60);
    Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_VEC3_NEAR((a * b) * v, a * (b * v), 1e-5f);
    Quaternion c = a;
    c *= b;
    EXPECT_ROTATION_NEAR(c, a * b, 1e-4f);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(33, -120, 71);
    Vector3 v{1, 2, 3};
    EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    EXPECT_ROTATION_NEAR(Quaternion::Inverse(q) * q, Quaternion::identity(), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * Vector3::right(), Vector3::forward(),
                     1e-6f);
}

TEST(Quaternion, EulerRotatesTheBasisAsHandComputed) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Roll about z is applied first, then pitch about x, then yaw about y. Positive pitch tips
    // forward towards down, and positive yaw turns forward towards right.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // pitched down; yaw leaves down alone
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},    // roll: up -> left; yaw: left -> forward
        {{90, 90, 90}, Vector3::right(), Vector3::right()},  // right -> up -> forward -> right
        {{0, 45, 0}, Vector3::forward(), {kHalfRoot2, 0, kHalfRoot2}},
        {{-45, 0, 0}, Vector3::forward(), {0, kHalfRoot2, kHalfRoot2}},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f);
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.input, c.expected, 1e-6f);
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 euler, expected;
    };
    // Negative angles come back with 360 added, so -30 reads as 330, and 400 wraps to 40. Pitch
    // beyond 90 degrees has an equivalent with the pitch folded back and the other two angles
    // turned by 180, which is the form expected for 100.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, 90, 0}, {0, 90, 0}},     {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},    {{10, 20, 30}, {10, 20, 30}}, {{0, 0, -45}, {0, 0, 315}},
        {{0, 400, 0}, {0, 40, 0}},     {{0, 180, 0}, {0, 180, 0}},   {{45, -135, 170}, {45, 225, 170}},
        {{100, 0, 0}, {80, 180, 180}},  // past straight down reads as turned round
        {{90, 0, 0}, {90, 0, 0}},      {{-90, 30, 0}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler);
        Vector3 e = Quaternion::Euler(c.euler).eulerAngles();
        // Angles are compared number by number here, so a zero that came back as 359.999 would
        // fail although the rotation is almost the same.
        EXPECT_VEC3_NEAR(e, c.expected, 2e-3f);
    }
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
}

TEST(Quaternion, EulerAnglesRoundTripOverAGridIncludingStraightUpAndDown) {
    // The grid holds 13 by 17 by 7 orientations, 1547 in all. The float counters hold whole
    // numbers exactly, so the end values of each range are included.
    for (float x = -180; x <= 180; x += 30)
        for (float y = -360; y <= 360; y += 45)
            for (float z = -180; z <= 180; z += 60) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(e[i], 0.0f);
                    // The range is half open: a full turn must read as 0, so tiny negative angles
                    // may not round up to 360.
                    EXPECT_LT(e[i], 360.0f);
                }
                // Compares the rotations, not the angles, since different triples can describe one
                // orientation.
                EXPECT_ROTATION_NEAR(Quaternion::Euler(e), q, 0.01f) << x << " " << y << " " << z;
            }
    // Within a hair of straight up or down, where y and z are nearly interchangeable.
    for (float x : {89.9f, 89.99f, 89.999f, 89.9999f, 90.001f, -89.99f, -89.999f, -90.01f})
        for (float y : {0.0f, 37.0f, -120.0f})
            for (float z : {0.0f, 25.0f, 200.0f}) {
                // The terms that tell yaw from roll shrink with the cosine of the pitch, which is
                // about 1.7e-6 at 89.9999 degrees. The separate angles may therefore shift, but
                // the rotation they rebuild must not.
                Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_ROTATION_NEAR(Quaternion::Euler(q.eulerAngles()), q, 0.01f)
                    << x << " " << y << " " << z;
            }
    // At exactly straight down or up, yaw and roll turn about the same line and cannot be told
    // apart. These cases expect the whole turn in y and zero in z.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 30, 0).eulerAngles(), Vector3(90, 30, 0), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::Euler(-90, 30, 0).eulerAngles(), Vector3(270, 30, 0), 1e-3f);
}

TEST(Quaternion, LookRotationPointsForwardKeepsUpAndStaysFinite) {
    struct Case {
        Vector3 forward, up;
        Quaternion expected;
    };
    // Neither vector has to be unit length. In the nearly vertical case the tiny z of 0.0001 still
    // decides the heading, so the result is a plain pitch of 90 without a yaw.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), Quaternion::identity()},
        {Vector3::right(), Vector3::up(), Quaternion::Euler(0, 90, 0)},
        {Vector3::back(), Vector3::up(), Quaternion::Euler(0, 180, 0)},
        {{1, 0, 1}, Vector3::up(), Quaternion::Euler(0, 45, 0)},
        {{0, 1, 1}, Vector3::up(), Quaternion::Euler(-45, 0, 0)},
        {{0, -3, 0.0001f}, Vector3::up(), Quaternion::Euler(90, 0, 0)},
        {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
        {{5, 0, 0}, {0, 7, 0}, Quaternion::Euler(0, 90, 0)},
        {Vector3::forward(), {0, 1, 1}, Quaternion::identity()},  // up is projected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LookRotation" << c.forward << c.up);
        EXPECT_ROTATION_NEAR(Quaternion::LookRotation(c.forward, c.up), c.expected, 0.01f);
    }

    // Degenerate: forward parallel to up, or zero, or a zero up.
    for (Vector3 forward : {Vector3::up(), Vector3::down(), Vector3(0, 1e-3f, 0), Vector3::zero()}) {
        // With forward along up, or up zero, nothing fixes the roll. The checks therefore ask for
        // a finite unit quaternion that still points forward the right way, and leave the roll
        // open.
        for (Vector3 up : {Vector3::up(), Vector3::zero()}) {
            Quaternion q = Quaternion::LookRotation(forward, up);
            EXPECT_TRUE(IsFinite(q)) << forward << up;
            EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
            // A zero forward gives no direction to look in, so identity is expected; a forward of
            // length 1e-3 is short but must still be honoured.
            if (forward != Vector3::zero()) {
                EXPECT_VEC3_NEAR(q * Vector3::forward(), forward.normalized(), 1e-5f);
            } else {
                EXPECT_EQ(q, Quaternion::identity());
            }
        }
    }
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // The opposite pairs are the hard ones: their cross product is zero, so it gives no axis and
    // some perpendicular one has to be used.
    const Case cases[] = {{Vector3::forward(), Vector3::right()},
                          {Vector3::up(), Vector3::down()},
                          {Vector3::forward(), Vector3::back()},
                          {{1, 2, 3}, {-3, 0.5f, 2}},
                          {{0, 0, 4}, {0, 0, 1}},
                          {{1, 1, 0}, {-1, -1, 0}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsFinite(q));
        SCOPED_TRACE(::testing::Message() << "FromToRotation" << c.from << c.to);
        // A rotation keeps length, so both sides are normalised to compare direction alone.
        EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-5f);
        // Extra twist about the target direction would pass the check above. Requiring the total
        // turn to equal the angle between the vectors rules that out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 0.01f);
    }
    EXPECT_ROTATION_NEAR(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                         Quaternion::Euler(0, 90, 0), 1e-3f);
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, AngleDotAndNormalisation) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // A yaw of 270 is a quarter turn the other way, and Angle reports the shorter one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 40)), 30.0f, 1e-3f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so
    // taking the arc cosine of the dot product would give 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_NEAR(Quaternion::Angle(q, Negated(q)), 0.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity());
    // A zero quaternion has no length to divide by; identity is the fallback.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    // The length is the square root of 4, so each component becomes 1 / 2.
    Quaternion n = Quaternion(1, 1, 1, 1).normalized();
    EXPECT_FLOAT_EQ(n.x, 0.5f);
    EXPECT_FLOAT_EQ(n.w, 0.5f);

    float angle;
    Vector3 axis;
    Quaternion::Euler(0, 90, 0).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, Vector3::up(), 1e-6f);
    // A negative angle comes back as a positive one about the opposite axis: -60 about right reads
    // as 60 about left.
    Quaternion::AngleAxis(-60, Vector3::right()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, Vector3::left(), 1e-6f);
}

TEST(Quaternion, SlerpAndLerpClampAndTakeTheShortWay) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float t;
        Quaternion expected;
    };
    // The values 2 and -1 lie outside 0 to 1 and must clamp to the two ends.
    for (Case c : {Case{0.5f, Quaternion::Euler(0, 45, 0)}, Case{0.25f, Quaternion::Euler(0, 22.5f, 0)},
                   Case{2.0f, to}, Case{-1.0f, from}}) {
        EXPECT_ROTATION_NEAR(Quaternion::Slerp(from, to, c.t), c.expected, 1e-3f) << "t " << c.t;
    }
    // Without the clamp, t = 2 goes on past the end by another 90 degrees.
    EXPECT_ROTATION_NEAR(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 180, 0), 1e-3f);
    EXPECT_ROTATION_NEAR(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f);
    EXPECT_ROTATION_NEAR(Quaternion::Lerp(from, to, 5.0f), to, 1e-3f);
    EXPECT_ROTATION_NEAR(Quaternion::LerpUnclamped(from, to, 0.0f), from, 1e-3f);

    // 10 and 350 degrees meet at 0, not at 180; the sign of the quaternion does not matter.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // The half angles are 5 and 175 degrees, so in plain half-angle form the dot product is cos
    // 170, which is negative, and one end has to be negated to go the short way. The next lines
    // negate b so that both signs are covered.
    EXPECT_ROTATION_NEAR(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity(), 1e-3f);
    EXPECT_ROTATION_NEAR(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::identity(), 1e-3f);
    EXPECT_ROTATION_NEAR(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::identity(), 1e-3f);

    // Results are unit rotations even for nearly equal inputs.
    Quaternion near = Quaternion::Slerp(a, Quaternion::Euler(0, 10.001f, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(near, near), 1.0f, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndLandsExactly) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_ROTATION_NEAR(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0), 1e-3f);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 100), to);
    // Start and target coincide and the step is zero, so there is no distance left to divide by.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 0), to);

    Quaternion current = Quaternion::Euler(10, 20, 30);
    Quaternion target = Quaternion::Euler(-70, 200, 5);
    int steps = 0;
    // The limit of 1000 keeps a rotation that fails to converge from hanging the test; the checks
    // after the loop then report it.
    while (!(current == target) && steps < 1000) {
        float before = Quaternion::Angle(current, target);
        current = Quaternion::RotateTowards(current, target, 7.0f);
        // The landing step covers what is left, usually less than 7 degrees, so it is left out of
        // the step-size check.
        if (!(current == target)) {
            EXPECT_NEAR(before - Quaternion::Angle(current, target), 7.0f, 0.01f);
        }
        ++steps;
    }
    EXPECT_EQ(current, target);
    // Two rotations are at most 180 degrees apart, and 180 / 7 rounds up to 26 steps, which leaves
    // some slack below 30.
    EXPECT_LT(steps, 30);
}
