/*
 * Provides four-component float arithmetic, written inline and mostly constexpr so that results
 * can be compile-time constants. The operators are the base: the compound assignments,
 * interpolation, distance and stepping are built from them. Every component, w included, takes
 * part in lengths, dot products and scaling, so code that treats a value as a point or direction
 * must look after w itself. Functions taking Vector4 arguments receive copies, and only the
 * compound operators, Normalize and the mutable index operator change an object.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector: homogeneous points (w = 1) and directions (w = 0), matrix columns and rows.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w defaults to 0, which makes a direction; pass 1 to build a point.
    constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    // Drops w.
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // 0 is x, 1 is y, 2 is z, anything else w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // The unit vector in this direction, or zero when the length is at most 1e-5.
    Vector4 normalized() const {
        float m = magnitude();
        // The threshold also avoids dividing by zero for a zero vector.
        return m > 1e-5f ? *this / m : zero();
    }
    // A vector of length at most 1e-5 is overwritten with zero, not left as it was.
    void Normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    // Subtracting two points with w = 1 leaves w = 0, a direction.
    constexpr Vector4 operator-(Vector4 b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    // Scales w too: a point with w = 1 times 2 has w = 2, so it still stands for the same place
    // after division by w.
    constexpr Vector4 operator*(float d) const { return {x * d, y * d, z * d, w * d}; }
    constexpr Vector4 operator/(float d) const { return {x / d, y / d, z / d, w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Exact comparison.
    constexpr bool operator==(const Vector4&) const = default;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // Clamping t keeps the result between a and b; LerpUnclamped extrapolates, so t = 2 gives a
    // point as far beyond b as b is from a.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Lands exactly on target once within maxDistanceDelta.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 delta = target - current;
        float sqrDistance = delta.sqrMagnitude();
        // The zero test comes first so that a negative maxDistanceDelta, which skips the second
        // test, cannot lead to a division by zero below.
        if (sqrDistance == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
};

constexpr Vector4 operator*(float d, Vector4 v) {
    return v * d;
}

}  // namespace engine
