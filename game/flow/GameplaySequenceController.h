#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "game/flow/GameplayMessagePresenter.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/HiderHintIndicator.h"
#include "game/flow/MatchEnding.h"
#include "game/flow/MatchHeader.h"
#include "game/flow/MatchPauseState.h"
#include "game/flow/MatchRoster.h"
#include "game/flow/MatchScreens.h"
#include "game/flow/MatchTimeline.h"
#include "game/flow/ScreenFader.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class HiderTarget;

// Drives one match in the "GamePlay" scene. It sits on the match canvas, whose direct children are
// the screens it switches, and runs before every other component of the scene. The work is done
// by its parts, made in this order and each named for what it owns (docs/match-flow.md): the
// scene binding, the roster, the header, the fade, the screen switcher, the message presenter,
// the pause state, the timeline, the end and the hint indicator. This class is the face the rest
// of the game calls and the order in which the parts run.
class GameplaySequenceController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(GameplaySequenceController, -1000)
    PLEXO_SINGLE_INSTANCE()

    using SequenceState = MatchTimeline::SequenceState;

    GameplaySequenceController();

    SequenceState CurrentState() const { return timeline.CurrentState(); }
    bool LocalPlayerIsHunter() const { return timeline.LocalPlayerIsHunter(); }
    // True from the moment the end begins; nothing resumes after it.
    bool IsEndingMatch() const { return timeline.IsEnding(); }

    // The pause contract: two independent requests; the match is paused while either is set.
    void SetMenuPaused(bool paused);
    void SetCommercialPaused(bool paused);
    bool IsGameplayPaused() const { return pause.IsGameplayPaused(); }
    bool CanShowCommercialBreak() const;
    // The countdowns' time step: 0 while paused, else the frame's scaled step.
    float GetGameplayDeltaTime() const { return pause.GetGameplayDeltaTime(); }
    void ApplyGameplayPauseState();

    void HandleHiderKnockedDown(HiderTarget* hider) { ending.HandleHiderKnockedDown(hider); }
    void FinishCaughtPlayerMatch() { ending.FinishCaughtPlayerMatch(); }
    engine::Routine EndMatch(bool victory, bool huntersWon) { return ending.EndMatch(victory, huntersWon); }
    void ShowHiderHint();

    void ShowGameplayMessage(std::string_view message) { messages.ShowGameplayMessage(message); }
    void HideGameplayMessage() { messages.HideGameplayMessage(); }
    engine::Routine FadeTo(float targetAlpha) { return fader.FadeTo(targetAlpha, fadeDuration); }

    // Set with the scene.
    std::vector<std::shared_ptr<engine::Sprite>> profileAvatarSprites;
    engine::Ref<engine::GameObject> hunterHitEffect;
    engine::Ref<engine::GameObject> hunterMuzzleEffect;
    engine::Ref<engine::GameObject> hunterProjectileEffect;
    engine::Ref<engine::Transform> playerInZonePosition;
    float lobbyDuration = 12.0f;          // seconds of unpaused match time
    float hunterWaitingDuration = 10.0f;  // seconds of unpaused match time
    float hiderHideDuration = 60.0f;      // seconds of unpaused match time
    float matchDuration = 120.0f;         // seconds of unpaused match time
    engine::Vector3 lobbyCameraPosition{-5.56f, 5.59f, 119.876f};
    engine::Vector3 lobbyCameraRotation{11.239f, -39.487f, -0.784f};  // Euler degrees
    engine::Ref<engine::Transform> waitingPlayerPosition;
    float waitingPlayerHeightOffset = 0.64f;  // metres
    float fadeDuration = 0.45f;               // real seconds

    // Scene lookups by trimmed name without regard to case (see GameplaySceneBinding).
    engine::GameObject* FindSceneObject(std::string_view objectName) const {
        return scene.FindSceneObject(objectName);
    }

    // Read by tests and tools.
    const std::vector<engine::Ref<engine::Transform>>& LobbyActors() const { return roster.LobbyActors(); }
    const std::vector<engine::Ref<engine::Transform>>& LobbyRevealOrder() const {
        return roster.LobbyRevealOrder();
    }
    const std::vector<engine::Ref<engine::Transform>>& DecisionActors() const {
        return roster.DecisionActors();
    }
    const std::vector<engine::Ref<engine::GameObject>>& ActiveSupporters() const {
        return roster.ActiveSupporters();
    }
    const std::vector<engine::Ref<engine::GameObject>>& HiderCards() const { return header.HiderCards(); }
    engine::Transform* SelectedHunterActor() const { return roster.SelectedHunterActor(); }
    engine::Image* FadeImage() const { return fader.Image(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool ValidateSceneReferences() const;
    engine::Routine RunMatchRoutine();
    void OnHintRewarded();

    // The parts, in the order they are made; each refers only to those above it.
    GameplaySceneBinding scene;
    MatchRoster roster;
    MatchHeader header;
    ScreenFader fader;
    MatchScreens screens;
    GameplayMessagePresenter messages;
    MatchPauseState pause;
    MatchTimeline timeline;
    MatchEnding ending;
    HiderHintIndicator hint;
    bool valid = false;

    engine::ListenerHandle knockedDownListener;
    engine::ListenerHandle hintListener;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerHandle>> endGameListeners;
};
