/*
 * Pins down the axis and rotation conventions using quarter and half turns of the basis vectors,
 * whose results can be checked by hand. Rotations, cross products and the order of Euler angles
 * are tested separately, so a failure shows which convention has changed. Data, scenes and code
 * that rely on these signs would turn the wrong way without any error of their own.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Quaternion;
using engine::Vector3;

// The handedness and rotation sense every number in the game depends on.
TEST(MathConventions, RotationsTurnTheBasisTheLeftHandedWay) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 input, expected;
    };
    const Case cases[] = {
        {"yaw 90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw 90 turns right to back", Quaternion::Euler(0, 90, 0), Vector3::right(), Vector3::back()},
        {"yaw -90 turns forward to left", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {"pitch 90 turns forward to down", Quaternion::AngleAxis(90, Vector3::right()), Vector3::forward(),
         Vector3::down()},
        {"pitch 90 turns up to forward", Quaternion::Euler(90, 0, 0), Vector3::up(), Vector3::forward()},
        {"roll 90 turns up to left", Quaternion::AngleAxis(90, Vector3::forward()), Vector3::up(),
         Vector3::left()},
        {"roll 90 turns right to up", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {"yaw 180", Quaternion::Euler(0, 180, 0), Vector3::forward(), Vector3::back()},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, which would otherwise show just two vectors.
        SCOPED_TRACE(c.name);
        EXPECT_VEC3_NEAR(c.rotation * c.input, c.expected, 1e-6f);
    }
}

TEST(MathConventions, CrossProductFollowsTheLeftHandedBasis) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    // Swapping the operands of the first product flips the result from right to left.
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
}

TEST(MathConventions, EulerAppliesZThenXThenY) {
    // Roll 90 takes right to up, pitch 90 takes up to forward, yaw 90 takes forward to right.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 90, 90) * Vector3::right(), Vector3::right(), 1e-6f);
    // A product of quaternions applies its rightmost factor first, so this rolls by 10, pitches by
    // 20 and then yaws by 30. Euler takes the same angles as x, y, z. In the check above, the
    // order x, y, z would have ended at back instead of right.
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_ROTATION_NEAR(Quaternion::Euler(20, 30, 10), composed, 1e-3f);
}
