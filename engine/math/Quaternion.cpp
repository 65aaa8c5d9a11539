#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Wraps degrees into 0..360 (360 itself and -0 become 0).
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0.0f;
    return wrapped + 0.0f;
}

// The rotation whose matrix has these orthonormal columns.
Quaternion FromColumns(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m10 = right.y, m20 = right.z;
    float m01 = up.x, m11 = up.y, m21 = up.z;
    float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(Dot(*this, *this));
    if (length <= 1e-5f) return identity();
    return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::eulerAngles() const {
    // Double precision: near straight up or down the angles come from small matrix entries.
    Quaternion n = normalized();
    double x = n.x, y = n.y, z = n.z, w = n.w;
    // The rotation matrix entries the angles are read from (row, column).
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m02 = 2.0 * (x * z + w * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m12 = 2.0 * (y * z - w * x);
    double m20 = 2.0 * (x * z - w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);

    // With R = Ry * Rx * Rz: m12 = -sin x, (m10, m11) = cos x (sin z, cos z),
    // (m02, m22) = cos x (sin y, cos y).
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-3) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking (nearly) straight up or down the tiny entries above hardly fix y and z apart,
        // but y - z (up) or y + z (down) is well defined by the large ones: keep that exact.
        // Straight up or down, z is 0 and y takes all of the turn.
        ez = cosX > 1e-5 ? std::atan2(m10, m11) : 0.0;
        double sum = std::atan2(-m20, m00);
        ey = -m12 > 0.0 ? sum + ez : sum - ez;
    }
    const double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * toDegrees)), WrapDegrees(static_cast<float>(ey * toDegrees)),
            WrapDegrees(static_cast<float>(ez * toDegrees))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    Vector3 v{q.x, q.y, q.z};
    float s = v.magnitude();
    angle = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > 1e-7f ? v / s : Vector3::right();
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3::zero()) return identity();
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos does not.
    Quaternion relative = Inverse(a.normalized()) * b.normalized();
    float s = Vector3{relative.x, relative.y, relative.z}.magnitude();
    return 2.0f * std::atan2(s, std::fabs(relative.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 right = Vector3::Cross(upwards.normalized(), f);
    float length = right.magnitude();
    if (length <= 1e-5f) return FromToRotation(Vector3::forward(), f);
    right /= length;
    return FromColumns(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) return AngleAxis(180.0f, Vector3::AnyPerpendicular(a));
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion to = b;
    if (d < 0.0f) {
        d = -d;
        to = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegreesDelta) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
