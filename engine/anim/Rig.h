#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class RigConstraintBase;

// A group of constraints: the constraints on its object and below it, evaluated in hierarchy
// order, each at its own weight times the rig's.
class Rig final : public Component {
public:
    PLEXO_COMPONENT(Rig, 0)
    PLEXO_SINGLE_INSTANCE()

    float weight() const { return rigWeight; }
    // Clamped to 0..1.
    void SetWeight(float value);

    // The constraints at or below the rig's object, inactive ones included, depth first.
    std::vector<RigConstraintBase*> GetConstraints() const;

private:
    float rigWeight = 1.0f;
};

}  // namespace engine
