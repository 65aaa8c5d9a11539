/*
 * Keeps the rig's weight within 0 to 1 and searches for its constraints afresh on each call,
 * caching nothing.
 */
#include "engine/anim/Rig.h"

#include "engine/anim/RigConstraintBase.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void Rig::SetWeight(float value) {
    rigWeight = Mathf::Clamp01(value);
}

std::vector<RigConstraintBase*> Rig::GetConstraints() const {
    return GetComponentsInChildren<RigConstraintBase>(true);
}

}  // namespace engine
