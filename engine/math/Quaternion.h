#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles are degrees; Euler angles apply Z, then X, then Y:
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A positive angle about +Y turns forward towards right: Euler(0, 90, 0) * forward == right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // a default quaternion is the identity, never the zero quaternion

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Applies rhs first, then this.
    constexpr Quaternion operator*(const Quaternion& r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Quaternion& operator*=(const Quaternion& r) { return *this = *this * r; }
    // Rotates the vector.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Exact comparison of the components (q and -q are the same rotation but compare unequal;
    // use Angle to compare rotations).
    constexpr bool operator==(const Quaternion&) const = default;

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Euler angles in degrees, each in 0..360, such that Euler(eulerAngles()) is this rotation.
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    // The angle in degrees (0..180) and unit axis of this rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angle degrees about axis (any length; zero gives the identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static constexpr Quaternion Inverse(const Quaternion& q) {
        float n = Dot(q, q);
        return n > 0.0f ? Quaternion{-q.x / n, -q.y / n, -q.z / n, q.w / n} : identity();
    }
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees (0..180) between two rotations; 0 for (nearly) equal ones.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // The rotation that turns forward onto `forward` and up as close to `upwards` as possible.
    // Forward parallel to upwards turns forward onto it the shortest way; a zero forward gives
    // the identity. Never returns a non-finite rotation.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Spherical interpolation the short way round; t clamped.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation the short way round; t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta; lands exactly on to once within it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

}  // namespace engine
