/*
 * Limits a constraint's own weight to the range 0 to 1.
 */
#include "engine/anim/RigConstraintBase.h"

#include "engine/math/Mathf.h"

namespace engine {

void RigConstraintBase::SetWeight(float value) {
    constraintWeight = Mathf::Clamp01(value);
}

}  // namespace engine
