#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

// The part of v perpendicular to the unit vector n.
Vector3 Perpendicular(Vector3 v, Vector3 n) {
    return v - n * Vector3::Dot(v, n);
}

// The unit direction, in the limb's plane and perpendicular to the upper bone, on which the
// lower bone should lie after the bend.
Vector3 BendSide(Vector3 toRoot, Vector3 lowerBone, Vector3 fromMidToHint, bool useHint) {
    Vector3 side = Perpendicular(lowerBone, toRoot);
    if (side.sqrMagnitude() > 1e-8f * lowerBone.sqrMagnitude()) return side.normalized();
    // A straight limb has no plane of its own: bend so that the joint moves towards the hint,
    // which puts the lower bone on the other side.
    if (useHint) {
        Vector3 hintSide = Perpendicular(fromMidToHint, toRoot);
        if (hintSide.sqrMagnitude() > kTiny) return -hintSide.normalized();
    }
    return Vector3::AnyPerpendicular(toRoot);
}

}  // namespace

void TwoBoneIK::Solve(TwoBoneChain& chain, const TwoBoneGoal& goal) {
    const float positionWeight = Mathf::Clamp01(goal.positionWeight);
    const float rotationWeight = Mathf::Clamp01(goal.rotationWeight);
    const float hintWeight = Mathf::Clamp01(goal.hintWeight);

    if (positionWeight > 0.0f) {
        const Vector3 a = chain.rootPosition;
        const Vector3 b = chain.midPosition;
        const Vector3 c = chain.tipPosition;
        const Vector3 upper = b - a;
        const Vector3 lower = c - b;
        const float upperLength = upper.magnitude();
        const float lowerLength = lower.magnitude();
        const Vector3 toTarget = Vector3::LerpUnclamped(c, goal.targetPosition, positionWeight) - a;
        if (upperLength > kTiny && lowerLength > kTiny && toTarget.sqrMagnitude() > kTiny * kTiny) {
            // The bend: the angle at the middle joint that puts the tip at the target's distance.
            const float reach = std::clamp(toTarget.magnitude(), std::fabs(upperLength - lowerLength),
                                           upperLength + lowerLength);
            const float cosine =
                std::clamp((upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                               (2.0f * upperLength * lowerLength),
                           -1.0f, 1.0f);
            const float angle = std::acos(cosine);
            const Vector3 toRoot = -upper / upperLength;
            const Vector3 side = BendSide(toRoot, lower, goal.hintPosition - b, hintWeight > 0.0f);
            const Vector3 bentLower = (toRoot * std::cos(angle) + side * std::sin(angle)) * lowerLength;
            const Quaternion bend = Quaternion::FromToRotation(lower, bentLower);
            const Vector3 bentTip = b + bend * lower;

            // The swing: the whole limb turns about the root so that the tip lies on the target line.
            Quaternion swing = Quaternion::FromToRotation(bentTip - a, toTarget);

            // The hint: the limb's plane turns about that line towards the hint.
            if (hintWeight > 0.0f) {
                const Vector3 axis = toTarget.normalized();
                const Vector3 joint = Perpendicular(swing * upper, axis);
                const Vector3 hint = Perpendicular(goal.hintPosition - a, axis);
                if (joint.sqrMagnitude() > kTiny && hint.sqrMagnitude() > kTiny) {
                    float turn = Vector3::SignedAngle(joint, hint, axis) * hintWeight;
                    swing = Quaternion::AngleAxis(turn, axis) * swing;
                }
            }

            chain.rootRotation = (swing * chain.rootRotation).normalized();
            chain.midRotation = (swing * bend * chain.midRotation).normalized();
            chain.tipRotation = (swing * bend * chain.tipRotation).normalized();
            chain.midPosition = a + swing * upper;
            chain.tipPosition = a + swing * (bentTip - a);
        }
    }
    if (rotationWeight > 0.0f)
        chain.tipRotation = Quaternion::Slerp(chain.tipRotation, goal.targetRotation, rotationWeight);
}

void TwoBoneIK::Apply(Transform& root, Transform& mid, Transform& tip, const TwoBoneGoal& goal) {
    if (!(goal.positionWeight > 0.0f) && !(goal.rotationWeight > 0.0f)) return;
    TwoBoneChain chain{root.position(), mid.position(), tip.position(),
                       root.rotation(), mid.rotation(), tip.rotation()};
    Solve(chain, goal);
    root.SetRotation(chain.rootRotation);
    mid.SetRotation(chain.midRotation);
    tip.SetRotation(chain.tipRotation);
}

}  // namespace engine
