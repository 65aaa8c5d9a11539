#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// The ragdoll joint: a ball joint that twists about `axis` between the low and high twist
// limits and swings within a cone of `swing1Limit` degrees about `swingAxis` and `swing2Limit`
// degrees about the third axis (all angles in degrees, from the rest pose).
class CharacterJoint final : public Joint {
public:
    PLEXO_COMPONENT(CharacterJoint, 0)

    Vector3 swingAxis() const { return swing; }
    void SetSwingAxis(Vector3 value);
    float lowTwistLimit() const { return lowTwist; }
    float highTwistLimit() const { return highTwist; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1; }
    float swing2Limit() const { return swing2; }
    void SetSwingLimits(float swing1Degrees, float swing2Degrees);

    JointKind kind() const override { return JointKind::Character; }

private:
    Vector3 swing = Vector3::up();
    float lowTwist = -20.0f;
    float highTwist = 70.0f;
    float swing1 = 40.0f;
    float swing2 = 40.0f;
};

}  // namespace engine
