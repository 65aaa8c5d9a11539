#pragma once

#include "engine/core/Behaviour.h"

// Third-person locomotion of the player's character under the touch controls.
class ThirdPersonController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ThirdPersonController, 0)
};
