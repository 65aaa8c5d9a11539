/*
 * Checks the matrix type against results worked out by other means: vector and quaternion
 * arithmetic, hand-computed points and known corners of the view volume. A shared table of poses
 * feeds the composition, inverse and decomposition tests, so each of those runs on the same mix of
 * translation, rotation and uneven scale. Later tests cover the projections and the view matrix,
 * where the eye looks along +Z and clip depth runs from -1 to 1. The tests share no mutable state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestHelpers.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

// Compares the sixteen elements one by one with an absolute tolerance. EXPECT_NEAR does not stop
// the test, so one run lists each element that is off, with its row and column.
void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance)
                << "(" << row << ", " << column << ")";
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The product test picks entries 2 and 3 by index, so reordering this table changes what it
// covers. Scales here must stay non-zero, or the inverse checks fail, and positive, because
// mirrored scales have their own case in the decomposition test.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 10}, Quaternion::Euler(30, -45, 12), {2, 0.5f, 3}},
    {{0, -7, 2}, Quaternion::Euler(-80, 170, 90), {0.1f, 4, 1}},
};

}  // namespace

TEST(Matrix4x4, LayoutIsColumnMajorWithRowColumnAccess) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t(0, 3), 1.0f);
    // The raw array is indexed column first, the reverse of the call operator: m[3][1] is row 1 of
    // column 3, the y translation.
    EXPECT_EQ(t.m[3][1], 2.0f);
    EXPECT_EQ(t.GetRow(3), Vector4(0, 0, 0, 1));

    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(1, {5, 6, 7, 8});
    m.SetRow(2, {9, 10, 11, 12});
    // The row write comes second and overwrites the element both share, row 2 of column 1, so the
    // 7 from the column becomes 10.
    EXPECT_EQ(m.GetColumn(1), Vector4(5, 6, 10, 8));
    EXPECT_EQ(m.GetRow(2), Vector4(9, 10, 11, 12));
    EXPECT_EQ(m.transpose().GetColumn(2), Vector4(9, 10, 11, 12));
    EXPECT_EQ(m.transpose().transpose(), m);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
    EXPECT_EQ(Matrix4x4(), Matrix4x4::zero());
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3.5f, 0.25f}};
    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        for (Vector3 p : points) {
            Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
            EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(p), expected, 1e-5f);
            EXPECT_VEC3_NEAR(m.MultiplyPoint(p), expected, 1e-5f);
            // Directions take the rotation and scale but not the translation, so the position is
            // left out of the expected value.
            EXPECT_VEC3_NEAR(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p), 1e-5f);
            Vector4 h = m * Vector4(p, 1.0f);
            EXPECT_VEC3_NEAR(Vector3(h), expected, 1e-5f);
            EXPECT_NEAR(h.w, 1.0f, 1e-6f);
        }
    }
    // Hand-computed: yaw 90 takes forward to right, then the translation.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Step by step: (0, 0, 1) scales to (0, 0, 2), the yaw turns that into (2, 0, 0), and adding
    // (1, 2, 3) gives (3, 2, 3).
    EXPECT_VEC3_NEAR(m.MultiplyPoint({0, 0, 1}), Vector3(3, 2, 3), 1e-6f);
}

TEST(Matrix4x4, ProductComposesAndInverseUndoes) {
    Matrix4x4 a = Matrix4x4::TRS(kPoses[2].position, kPoses[2].rotation, kPoses[2].scale);
    Matrix4x4 b = Matrix4x4::TRS(kPoses[3].position, kPoses[3].rotation, kPoses[3].scale);
    Vector3 p{0.5f, -1, 2};
    // In a * b the right-hand matrix acts on the point first.
    EXPECT_VEC3_NEAR((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f);
    EXPECT_EQ(a * Matrix4x4::identity(), a);

    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        ExpectMatrixNear(m.inverse() * m, Matrix4x4::identity(), 1e-5f);
        ExpectMatrixNear(m * m.inverse(), Matrix4x4::identity(), 1e-5f);
        EXPECT_VEC3_NEAR(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
    }
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    ExpectMatrixNear(projection.inverse() * projection, Matrix4x4::identity(), 1e-4f);

    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
    // A scale of zero on one axis makes the determinant zero, so no inverse exists; the expected
    // answer is the zero matrix, not infinities from a division by zero.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, RotationAndLossyScaleComeBackOutOfTRS) {
    for (const Pose& pose : kPoses) {
        Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        EXPECT_ROTATION_NEAR(m.rotation(), pose.rotation, 0.01f);
        EXPECT_VEC3_NEAR(m.lossyScale(), pose.scale, 1e-5f);
    }
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // A mirrored matrix has no unique split into rotation and scale: a flip on x equals a flip on
    // y combined with a half turn about z. The test pins the choice of putting the minus sign on
    // x, which is what lets q come back unchanged.
    Matrix4x4 mirrored = Matrix4x4::TRS({}, q, {-2, 3, 4});
    EXPECT_VEC3_NEAR(mirrored.lossyScale(), Vector3(-2, 3, 4), 1e-5f);
    EXPECT_ROTATION_NEAR(mirrored.rotation(), q, 0.01f);
}

TEST(Matrix4x4, PerspectiveMapsTheLeftHandedFrustumToClipSpace) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the height of the view at distance 1, about 0.577 for 60 degrees. At distance 10 the
    // top edge is therefore at 5.77 and, with an aspect of 2, the side edge at 11.5.
    const float halfHeight = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    struct Case {
        Vector3 view, ndc;
    };
    const Case cases[] = {
        {{0, 0, zNear}, {0, 0, -1}},
        {{0, 0, zFar}, {0, 0, 1}},
        {{0, 10 * halfHeight, 10}, {0, 1, 0}},
        {{-10 * halfHeight * aspect, 0, 10}, {-1, 0, 0}},
        {{3 * halfHeight * aspect, -3 * halfHeight, 3}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-5f) << c.view;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-5f) << c.view;
        // A zero depth in the table means "not checked". Perspective depth is not linear: at
        // distance 10 it is already about 0.92 with these planes.
        if (c.ndc.z != 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-5f) << c.view;
        }
    }
    // Depth grows with distance in front of the eye.
    EXPECT_LT(p.MultiplyPoint({0, 0, 1}).z, p.MultiplyPoint({0, 0, 2}).z);
}

TEST(Matrix4x4, OrthoMapsTheBoxToClipSpace) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({-4, -2, 1}), Vector3(-1, -1, -1), 1e-6f);
    EXPECT_VEC3_NEAR(o.MultiplyPoint({4, 2, 11}), Vector3(1, 1, 1), 1e-6f);
    // Halfway from the centre to the right and top edges gives 0.5, and depth 6 is the middle of 1
    // to 11, which gives 0.
    EXPECT_VEC3_NEAR(o.MultiplyPoint({2, 1, 6}), Vector3(0.5f, 0.5f, 0), 1e-6f);
}

TEST(Matrix4x4, LookAtIsTheInverseOfTheEyePose) {
    struct Case {
        Vector3 from, to, up;
    };
    // The last case uses an up vector that is neither unit length nor perpendicular to the line of
    // sight.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 5}, Vector3::up()},
                          {{1, 2, 3}, {4, 2, 3}, Vector3::up()},
                          {{0, 10, -10}, {0, 0, 0}, Vector3::up()},
                          {{-3, 1, 2}, {5, -2, 7}, {0.2f, 1, 0}}};
    for (const Case& c : cases) {
        Matrix4x4 view = Matrix4x4::LookAt(c.from, c.to, c.up);
        Matrix4x4 eye = Matrix4x4::TRS(c.from, Quaternion::LookRotation(c.to - c.from, c.up), Vector3::one());
        ExpectMatrixNear(view, eye.inverse(), 1e-5f);
        // The target is straight ahead on the view's +Z.
        EXPECT_VEC3_NEAR(view.MultiplyPoint(c.to), Vector3(0, 0, Vector3::Distance(c.from, c.to)), 1e-4f);
    }
    // The right of the world is on the right of a view looking forward.
    EXPECT_GT(Matrix4x4::LookAt({}, {0, 0, 1}, Vector3::up()).MultiplyPoint({1, 0, 5}).x, 0.0f);
    // Looking straight down along up stays finite.
    Matrix4x4 down = Matrix4x4::LookAt({0, 10, 0}, {0, 0, 0}, Vector3::up());
    // With up parallel to the line of sight their cross product is zero, and normalising that by
    // plain division would fill the matrix with NaN.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(down(i, j)));
    EXPECT_VEC3_NEAR(down.MultiplyPoint({0, 0, 0}), Vector3(0, 0, 10), 1e-5f);
}
