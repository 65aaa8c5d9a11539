/*
 * Measures angles between 2D vectors and moves or limits vectors by length rather than per
 * component, so direction is kept. Results that divide by a length handle the zero case first.
 */
#include "engine/math/Vector2.h"

namespace engine {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, where acos would return
    // NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Counterclockwise is positive: (1, 0) to (0, 1) gives 90. Opposite vectors have a zero cross
    // product, which Sign counts as positive, so they give 180.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    // The zero test avoids 0 / 0 below. Squaring would lose the sign of a negative step, which
    // must move away from target.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector2 change = current - target;
    Vector2 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrDistance = change.sqrMagnitude();
    // With an infinite maxSpeed this test is false, so infinity never enters change.
    if (sqrDistance > maxChange * maxChange) change = change / std::sqrt(sqrDistance) * maxChange;
    target = current - change;

    Vector2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector2 output = target + (change + temp) * exp;

    // Never overshoot: once past the target, stop on it.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // Compared with originalTo because target may have been pulled closer by the speed cap.
        output = originalTo;
        velocity = zero();
    }
    return output;
}

}  // namespace engine
