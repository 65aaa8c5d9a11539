#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Turns about `axis` only; with `useLimits`, between `minLimit` and `maxLimit` degrees from the
// rest pose.
class HingeJoint final : public Joint {
public:
    PLEXO_COMPONENT(HingeJoint, 0)

    bool useLimits() const { return limited; }
    void SetUseLimits(bool value);
    float minLimit() const { return minAngle; }
    float maxLimit() const { return maxAngle; }
    void SetLimits(float minDegrees, float maxDegrees);

    JointKind kind() const override { return JointKind::Hinge; }

private:
    bool limited = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
};

}  // namespace engine
