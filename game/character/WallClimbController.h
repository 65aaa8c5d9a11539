#pragma once

#include "engine/core/Behaviour.h"

// Climbing on walls marked by name; runs before locomotion.
class WallClimbController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(WallClimbController, -50)
};
