#pragma once

#include "engine/core/Behaviour.h"

// The rate-us prompt on the match's final screen.
class ReviewManagerScript final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ReviewManagerScript, 0)

    void NotifyGameFinished() { ++gamesFinished; }
    int GamesFinishedThisRun() const { return gamesFinished; }

private:
    int gamesFinished = 0;
};
