#pragma once

#include "engine/core/Behaviour.h"

// Makes an AI hider whistle now and then, so that a hunter can hear where it hides.
class HiderWhistleEmitter final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HiderWhistleEmitter, 0)
    PLEXO_SINGLE_INSTANCE()
};
