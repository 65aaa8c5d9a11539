#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine
class GameplayMessagePresenter;
class GameplaySceneBinding;
class GameplaySequenceController;
class HiderTarget;
class MatchHeader;
class MatchRoster;
class MatchScreens;
class MatchTimeline;
class ScreenFader;

// How a match ends: the knock-downs on the way (the red header card, the message, the caught
// player's panel), the end itself (the header's verdict, everyone stopped, every control gone,
// "Game ended") and the final screen with the winners' cards.
class MatchEnding {
public:
    // Routines run on `owner`; `settings` holds the fade duration set with the scene.
    MatchEnding(engine::Behaviour& owner, const GameplaySequenceController& settings,
                const GameplaySceneBinding& scene, const MatchRoster& roster, MatchHeader& header,
                MatchScreens& screens, ScreenFader& fader, GameplayMessagePresenter& messages,
                MatchTimeline& timeline);
    MatchEnding(const MatchEnding&) = delete;
    MatchEnding& operator=(const MatchEnding&) = delete;

    void HandleHiderKnockedDown(HiderTarget* hider);
    // The caught player's "End Game" button: the hiders lost.
    void FinishCaughtPlayerMatch();
    // Runs once; a second call while the end runs, or after it, does nothing.
    engine::Routine EndMatch(bool victory, bool huntersWon);

private:
    void StopEveryone();
    void ShowFinalScreen(bool huntersWon);
    void SetFinalAvatarCard(engine::GameObject* card, engine::Transform* actor);

    engine::Behaviour& owner;
    const GameplaySequenceController& settings;
    const GameplaySceneBinding& scene;
    const MatchRoster& roster;
    MatchHeader& header;
    MatchScreens& screens;
    ScreenFader& fader;
    GameplayMessagePresenter& messages;
    MatchTimeline& timeline;
};
