/*
 * Implements the longer Vector3 operations: normalising, stepping, angles, projection, turning
 * between directions and spring smoothing. RotateTowards and SlerpUnclamped share one scheme:
 * split each vector into a length and a unit direction, get the turning axis from TurnAxis, turn
 * with TurnAbout and scale back to the new length. Both fall back to straight-line movement when a
 * length is too small to give a direction. The functions work on values; the one thing carried
 * between calls is the velocity that SmoothDamp reads and updates through its reference.
 */
#include "engine/math/Vector3.h"

namespace engine {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

// Compares squared distances, so the root is taken only when the target is out of reach. Stepping
// by 1 from the origin towards (3, 4, 0) gives sqrDistance 25 and the result (0.6, 0.8, 0). A
// negative maxDistanceDelta skips the landing test and moves away from the target.
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly outside -1..1, where acos returns NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// The cross product shows which side the turn goes to, and its dot with axis yields the sign. For
// forward, right and up it equals up, so the dot is 1 and the result +90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    // With a near-zero planeNormal the projection is zero, so the vector comes back unchanged.
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

Vector3 Vector3::AnyPerpendicular(Vector3 v) {
    // Crossing with the basis axis v leans on least keeps the result well away from zero.
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    Vector3 basis = (ax <= ay && ax <= az) ? right() : (ay <= az ? up() : forward());
    Vector3 perpendicular = Cross(v, basis).normalized();
    // The product normalises to zero only for a tiny v, and right() then keeps the result a unit
    // vector.
    return perpendicular == zero() ? right() : perpendicular;
}

namespace {

// Turns unit vector `from` by `radians` about unit `axis`, which is perpendicular to it.
Vector3 TurnAbout(Vector3 from, Vector3 axis, float radians) {
    // Rodrigues' rotation formula without its term along the axis, which vanishes because from is
    // perpendicular to axis.
    return from * std::cos(radians) + Vector3::Cross(axis, from) * std::sin(radians);
}

// The unit axis that turns unit vector a towards unit vector b (any perpendicular one when they
// are opposite), or zero when they point the same way.
Vector3 TurnAxis(Vector3 a, Vector3 b) {
    Vector3 axis = Vector3::Cross(a, b);
    float length = axis.magnitude();
    // For unit vectors this length is the sine of the angle. Near zero the cross product has no
    // reliable direction, so the dot product tells same from opposite.
    if (length > 1e-6f) return axis / length;
    return Vector3::Dot(a, b) > 0.0f ? Vector3::zero() : Vector3::AnyPerpendicular(a);
}

}  // namespace

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float currentLength = current.magnitude();
    float targetLength = target.magnitude();
    if (currentLength <= 1e-5f || targetLength <= 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 from = current / currentLength;
    Vector3 to = target / targetLength;
    float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    if (angle <= maxRadiansDelta) {
        // Returning target itself avoids the rounding of dividing by its length and multiplying
        // again.
        if (length == targetLength) return target;
        return to * length;
    }
    Vector3 axis = TurnAxis(from, to);
    if (axis == zero()) return to * length;
    return TurnAbout(from, axis, maxRadiansDelta) * length;
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float lengthA = a.magnitude();
    float lengthB = b.magnitude();
    if (lengthA <= 1e-5f || lengthB <= 1e-5f) return LerpUnclamped(a, b, t);

    Vector3 from = a / lengthA;
    Vector3 to = b / lengthB;
    float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    Vector3 axis = TurnAxis(from, to);
    // With parallel directions only the length is left to interpolate.
    if (axis == zero()) return from * length;
    float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Halfway from (0, 0, 2) to (4, 0, 0) the length is 3 and the turn 45 degrees, giving about
    // (2.12, 0, 2.12).
    return TurnAbout(from, axis, angle * t) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The floor keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, cheaper than calling std::exp.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    // Kept because target is replaced below by a point at most maxChange away, while the overshoot
    // test needs the real one.
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrDistance = change.sqrMagnitude();
    if (sqrDistance > maxChange * maxChange) change = change / std::sqrt(sqrDistance) * maxChange;
    target = current - change;

    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;

    // Never overshoot: once past the target, stop on it.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = zero();
    }
    return output;
}

}  // namespace engine
