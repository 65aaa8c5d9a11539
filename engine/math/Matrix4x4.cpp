/*
 * Builds, combines and takes apart 4x4 transforms. Products, determinant, transpose, inverse and
 * projections are computed by glm on a copy of m, and matrix results are copied back. TRS puts the
 * scaled, rotated axes in columns 0 to 2 and the position in column 3; rotation and lossyScale
 * read that layout back, and LookAt inverts it.
 */
#include "engine/math/Matrix4x4.h"

#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/glm.hpp>

namespace engine {

namespace {

// glm stores matrices column-major, as we do.
glm::mat4 ToGlm(const Matrix4x4& matrix) {
    glm::mat4 result;
    // The raw copy is only valid while both types hold the same 16 floats, so a size mismatch
    // stops the build.
    static_assert(sizeof(result) == sizeof(matrix.m));
    std::memcpy(&result[0][0], &matrix.m[0][0], sizeof(matrix.m));
    return result;
}

Matrix4x4 FromGlm(const glm::mat4& matrix) {
    Matrix4x4 result;
    std::memcpy(&result.m[0][0], &matrix[0][0], sizeof(result.m));
    return result;
}

}  // namespace

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& rhs) const {
    return FromGlm(ToGlm(*this) * ToGlm(rhs));
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    glm::vec4 r = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

bool Matrix4x4::operator==(const Matrix4x4& other) const {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (m[c][r] != other.m[c][r]) return false;
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Only a determinant of exactly zero counts as singular; a nearly singular matrix is still
    // inverted and can give huge entries.
    if (determinant() == 0.0f) return zero();
    return FromGlm(glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4x4::determinant() const {
    return glm::determinant(ToGlm(*this));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    return Vector3(r) / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Quaternion Matrix4x4::rotation() const {
    // Column 0 is left out because LookRotation rebuilds it from the other two, so a mirrored x
    // does not disturb the result: scale (-2, 3, 4) without rotation still gives the identity.
    return Quaternion::LookRotation(Vector3(GetColumn(2)), Vector3(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    Vector3 c0(GetColumn(0)), c1(GetColumn(1)), c2(GetColumn(2));
    // A negative triple product means an odd number of flipped axes. Which one flipped cannot be
    // told, so x takes the sign: scale (1, -1, 1) reads back as (-1, 1, 1).
    float mirror = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
    return {c0.magnitude() * mirror, c1.magnitude(), c2.magnitude()};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    Vector3 right = rotation * Vector3::right() * scale.x;
    Vector3 up = rotation * Vector3::up() * scale.y;
    Vector3 forward = rotation * Vector3::forward() * scale.z;
    return {Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(forward, 0.0f), Vector4(position, 1.0f)};
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    return FromGlm(glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // The inverse of a rigid pose: the transposed rotation, then the negated, rotated position.
    Quaternion rotation = Quaternion::LookRotation(to - from, up);
    Matrix4x4 view = TRS(Vector3::zero(), rotation, Vector3::one()).transpose();
    // Column 3 must bring the eye to the origin: from (0, 0, -10) looking at the origin, t is (0,
    // 0, 10), so the origin lies 10 ahead.
    Vector3 t = -view.MultiplyVector(from);
    view.SetColumn(3, Vector4(t, 1.0f));
    return view;
}

}  // namespace engine
