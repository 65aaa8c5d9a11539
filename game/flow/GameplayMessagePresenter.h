#pragma once

#include <string_view>

#include "engine/core/Routine.h"

namespace engine {
class Behaviour;
}  // namespace engine
class GameplaySceneBinding;

// The match's one-line messages ("Start hunting", "<name> is Down"): the letters pop in one after
// another, the line holds for five seconds and fades out. A new message replaces the one shown.
class GameplayMessagePresenter {
public:
    // The animation runs as a messageRoutine of `owner`.
    GameplayMessagePresenter(engine::Behaviour& owner, const GameplaySceneBinding& scene);
    GameplayMessagePresenter(const GameplayMessagePresenter&) = delete;
    GameplayMessagePresenter& operator=(const GameplayMessagePresenter&) = delete;

    // A blank message shows nothing and leaves the current one.
    void ShowGameplayMessage(std::string_view message);
    void HideGameplayMessage();

    static constexpr float kLetterDelay = 0.035f;    // scaled seconds between two letters
    static constexpr float kLetterPopIn = 0.32f;     // scaled seconds of one letter's pop-in
    static constexpr double kHoldSeconds = 5.0;      // scaled
    static constexpr float kFadeOutSeconds = 0.25f;  // scaled

private:
    engine::Routine AnimateGameplayMessage();

    engine::Behaviour& owner;
    const GameplaySceneBinding& scene;
    engine::RoutineHandle messageRoutine;
    bool messageRunning = false;
};
