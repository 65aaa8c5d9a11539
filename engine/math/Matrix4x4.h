#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 matrix acting on column vectors (M * v), stored column-major: m[column][row].
// TRS(t, r, s) * p scales, then rotates, then translates p.
struct Matrix4x4 {
    float m[4][4] = {};  // m[column][row]; a default matrix is all zeros

    constexpr Matrix4x4() = default;
    // Builds from four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{{c0.x, c0.y, c0.z, c0.w},
            {c1.x, c1.y, c1.z, c1.w},
            {c2.x, c2.y, c2.z, c2.w},
            {c3.x, c3.y, c3.z, c3.w}} {}

    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    static constexpr Matrix4x4 zero() { return {}; }

    // Element at (row, column), as written in maths.
    float& operator()(int row, int column) { return m[column][row]; }
    float operator()(int row, int column) const { return m[column][row]; }

    Vector4 GetColumn(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    Vector4 GetRow(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    void SetColumn(int i, Vector4 c) {
        m[i][0] = c.x;
        m[i][1] = c.y;
        m[i][2] = c.z;
        m[i][3] = c.w;
    }
    void SetRow(int i, Vector4 r) {
        m[0][i] = r.x;
        m[1][i] = r.y;
        m[2][i] = r.z;
        m[3][i] = r.w;
    }

    Matrix4x4 operator*(const Matrix4x4& rhs) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& other) const;

    // A general inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }

    // Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the bottom row); what TRS matrices need.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Transforms a direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    // The rotation of a TRS matrix (scale removed from its columns).
    Quaternion rotation() const;
    // The length of each of the first three columns: the scale of a TRS matrix without shear,
    // with x negated when the matrix mirrors.
    Vector3 lossyScale() const;

    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 position) {
        return TRS(position, Quaternion::identity(), Vector3::one());
    }
    static Matrix4x4 Rotate(const Quaternion& rotation) {
        return TRS(Vector3::zero(), rotation, Vector3::one());
    }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::zero(), Quaternion::identity(), scale); }

    // Projections from view space (left-handed: +X right, +Y up, looking along +Z) into
    // OpenGL clip space (x, y, z in -1..1 after the divide; near maps to -1, far to +1).
    // fieldOfView is the vertical angle in degrees.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The view matrix (world to view space) of an eye at `from` looking at `to`, +Y of the view
    // as close to `up` as possible. Its inverse is TRS(from, LookRotation(to - from, up), one).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
};

}  // namespace engine
