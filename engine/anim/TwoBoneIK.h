#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// The world pose of a two-bone limb: root (upper arm or thigh), mid (elbow or knee) and tip
// (hand or foot). Positions are the joints'; rotations are the bones' world rotations.
struct TwoBoneChain {
    Vector3 rootPosition, midPosition, tipPosition;
    Quaternion rootRotation, midRotation, tipRotation;
};

// What the limb should reach: the tip's goal position and rotation, a hint towards which the
// middle joint bends, and the weight of each (0 keeps the input pose, 1 reaches the goal).
struct TwoBoneGoal {
    Vector3 targetPosition;
    Quaternion targetRotation;
    Vector3 hintPosition;
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    float hintWeight = 0.0f;
};

// The analytic solve of a two-bone limb, shared by the animator's IK pass and the rig
// constraints. The tip goes to the target blended from the tip's own position by the position
// weight: exactly there when the limb can reach it, else as far along the line to it as the
// fully stretched limb goes. The middle joint bends in the limb's current plane (when the limb is
// straight, away from the side opposite the hint); the plane then turns about the root-to-target
// line towards the hint by the hint weight. The tip's rotation blends from its rotation carried by
// the limb to the target rotation by the rotation weight. Bone lengths never change.
class TwoBoneIK {
public:
    static void Solve(TwoBoneChain& chain, const TwoBoneGoal& goal);

    // Reads the chain's world pose from three transforms, solves, and writes the rotations back
    // (root, then mid, then tip). Nothing is written when every weight is 0.
    static void Apply(Transform& root, Transform& mid, Transform& tip, const TwoBoneGoal& goal);
};

}  // namespace engine
