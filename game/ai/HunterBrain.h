#pragma once

#include "engine/core/Behaviour.h"

// The AI hunter. The match releases it by setting startHunting and pauses it with the match.
class HunterBrain final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterBrain, 0)

    bool startHunting = false;

    void SetPaused(bool paused) { this->paused = paused; }
    bool IsPaused() const { return paused; }

private:
    bool paused = false;
};
