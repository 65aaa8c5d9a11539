/*
 * Stores the hinge's limits; changing them keeps the joint's frames.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

namespace engine {

void HingeJoint::SetUseLimits(bool value) {
    limited = value;
    Changed(false);
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // Swapped ends are put in order: (90, -45) is stored as -45 and 90.
    minAngle = std::clamp(std::min(minDegrees, maxDegrees), -180.0f, 180.0f);
    maxAngle = std::clamp(std::max(minDegrees, maxDegrees), -180.0f, 180.0f);
    Changed(false);
}

}  // namespace engine
