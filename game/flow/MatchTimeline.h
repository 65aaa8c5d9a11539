#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class GameplayMessagePresenter;
class GameplaySceneBinding;
class GameplaySequenceController;
class MatchHeader;
class MatchPauseState;
class MatchRoster;
class MatchScreens;
class ScreenFader;

// The match's timeline, from the lobby to the end of the match clock: the lobby fills and counts
// down, the saved mode picks the player's side, and that side's routine runs its countdowns and
// then the clock until every hider is down or the time is up. It keeps where the match stands.
// The countdowns run on the match's own time step, so they stand still while the match is paused.
class MatchTimeline {
public:
    enum class SequenceState {
        Lobby = 0,
        HunterDecision = 1,
        HunterWaiting = 2,
        HiderHiding = 3,
        Match = 4,
        Complete = 5
    };

    // `settings` holds the timings and places set with the scene.
    MatchTimeline(const GameplaySequenceController& settings, const GameplaySceneBinding& scene,
                  MatchRoster& roster, MatchHeader& header, MatchScreens& screens, ScreenFader& fader,
                  GameplayMessagePresenter& messages, const MatchPauseState& pause);
    MatchTimeline(const MatchTimeline&) = delete;
    MatchTimeline& operator=(const MatchTimeline&) = delete;

    // Where the player's hunter starts the hunt: the authored spot, else where it stands.
    void RememberHunterZone();
    // The lobby's starting picture: camera on the lobby, every actor off, the first figure shown.
    void PrepareInitialState();
    // Runs the lobby and the chosen side up to the end of the match clock; the outcome is then
    // read from PlayerWon and HuntersWon.
    engine::Routine Run();

    // The end has begun: the match is complete and nothing resumes.
    void BeginEnding();
    bool IsEnding() const { return endingMatch; }
    SequenceState CurrentState() const { return currentState; }
    bool LocalPlayerIsHunter() const { return localPlayerIsHunter; }
    bool PlayerWon() const { return playerWon; }
    bool HuntersWon() const { return huntersWon; }

    // "02:00" for the match clock and "2:00" for the hiding countdown, on whole seconds rounded up.
    static std::string FormatClock(float seconds);
    static std::string FormatHideClock(float seconds);

private:
    engine::Routine RunLobby();
    void ApplySelectedModeAfterLobby();
    engine::Routine RunPlayerHunterMatch();
    engine::Routine RunPlayerHiderMatch();
    engine::Routine RunMatchTimer(bool playerIsHunter);
    engine::Routine FadeTo(float targetAlpha);
    void HideCaughtPlayerEmotes();
    void ReapplyPauseWhilePaused();
    engine::Vector3 GetWaitingPosition() const;
    static void Teleport(engine::GameObject* actor, const engine::Vector3& position,
                         const engine::Quaternion& rotation);

    const GameplaySequenceController& settings;
    const GameplaySceneBinding& scene;
    MatchRoster& roster;
    MatchHeader& header;
    MatchScreens& screens;
    ScreenFader& fader;
    GameplayMessagePresenter& messages;
    const MatchPauseState& pause;

    SequenceState currentState = SequenceState::Lobby;
    bool localPlayerIsHunter = false;
    bool endingMatch = false;
    bool playerWon = false;
    bool huntersWon = false;
    engine::Vector3 playerHunterZonePosition;
    engine::Quaternion playerHunterZoneRotation;
};
