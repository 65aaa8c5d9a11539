#pragma once

#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace content {

// Gives a character figure a simple humanoid body until skinned characters replace it: a child
// "Figure Body" holding a capsule torso in `colour`, a lighter head with a dark visor on its
// front (+z, so the figure's facing shows), and darker arms and legs. The figure's origin is its
// feet; the body is 1.8 m tall. The parts only draw (no colliders): the character's own
// controller or collider stands for it in the world. Returns the "Figure Body" object, or null
// (with an error logged) when there is no figure.
engine::GameObject* MakeFigureBody(engine::GameObject* figure, engine::Color colour);

}  // namespace content
