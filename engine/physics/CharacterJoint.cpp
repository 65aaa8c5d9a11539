/*
 * Keeps the ragdoll joint's limits ordered and in range, and tells Joint::Changed whether its
 * frames must be taken anew.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CharacterJoint::SetSwingAxis(Vector3 value) {
    swing = value;
    Changed(true);
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    // The ends may come swapped: (70, -20) is stored as -20 and 70.
    lowTwist = std::clamp(std::min(low, high), -180.0f, 180.0f);
    highTwist = std::clamp(std::max(low, high), -180.0f, 180.0f);
    Changed(false);
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1 = std::clamp(std::fabs(swing1Degrees), 0.0f, 180.0f);
    swing2 = std::clamp(std::fabs(swing2Degrees), 0.0f, 180.0f);
    Changed(false);
}

}  // namespace engine
