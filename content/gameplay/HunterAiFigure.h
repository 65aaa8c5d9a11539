#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content {

// The AI hunter as the match has it: the armed humanoid (no ragdoll) with its aim rig, agent and
// brain, at `position`. Benchmarks and tests build it the same way.
engine::GameObject* MakeHunterAiFigure(engine::Vector3 position, engine::Color colour);

}  // namespace content
