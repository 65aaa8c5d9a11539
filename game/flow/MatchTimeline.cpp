/*
 * Runs a match from start to end as one coroutine: set-up, lobby, choice of roles, then the
 * hunter's or the hider's match, both finishing in RunMatchTimer, which settles who won. Changes
 * of scene happen between a fade to black and a fade back. Countdowns take their step from the
 * pause state, so they keep yielding frames but stand still while paused. Steps that switch actors
 * on or enable combat are followed by ReapplyPauseWhilePaused, since they would otherwise start
 * moving during a pause. The zone read by RememberHunterZone must be known before the hunter's
 * match places the player.
 */
#include "game/flow/MatchTimeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplayMessagePresenter.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/GameplaySequenceController.h"
#include "game/flow/MatchHeader.h"
#include "game/flow/MatchPauseState.h"
#include "game/flow/MatchRoster.h"
#include "game/flow/MatchScreens.h"
#include "game/flow/ScreenFader.h"
#include "game/frontend/PlayerProfile.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Rounds up, so 2.1 seconds shows as 3 and a countdown reads 0 only once its time is used up; a
// negative rest also gives 0.
int CeilSeconds(float seconds) {
    return std::max(0, static_cast<int>(std::ceil(seconds)));
}

GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}

}  // namespace

MatchTimeline::MatchTimeline(const GameplaySequenceController& settings, const GameplaySceneBinding& scene,
                             MatchRoster& roster, MatchHeader& header, MatchScreens& screens,
                             ScreenFader& fader, GameplayMessagePresenter& messages,
                             const MatchPauseState& pause)
    : settings(settings),
      scene(scene),
      roster(roster),
      header(header),
      screens(screens),
      fader(fader),
      messages(messages),
      pause(pause) {}

// Has to be read before the hunter is moved to the waiting spot: without a separate zone marker,
// the hunter's own starting place is the zone.
void MatchTimeline::RememberHunterZone() {
    Transform* zone =
        settings.playerInZonePosition ? settings.playerInZonePosition.get() : scene.playerHunter->transform();
    playerHunterZonePosition = zone->position();
    playerHunterZoneRotation = zone->rotation();
}

// From here on the flag keeps the match clock out of the header and makes every reapplied pause
// hold the actors still.
void MatchTimeline::BeginEnding() {
    endingMatch = true;
    currentState = SequenceState::Complete;
}

engine::Routine MatchTimeline::FadeTo(float targetAlpha) {
    return fader.FadeTo(targetAlpha, settings.fadeDuration);
}

void MatchTimeline::ReapplyPauseWhilePaused() {
    pause.ReapplyPauseWhilePaused(endingMatch);
}

engine::Routine MatchTimeline::Run() {
    PrepareInitialState();
    co_await RunLobby();
    ApplySelectedModeAfterLobby();
    if (localPlayerIsHunter) {
        co_await RunPlayerHunterMatch();
    } else {
        co_await RunPlayerHiderMatch();
    }
}

void MatchTimeline::PrepareInitialState() {
    engine::Time::SetTimeScale(1.0f);
    endingMatch = false;
    if (scene.thirdPersonCamera) scene.thirdPersonCamera->enabled = false;
    if (scene.mainCamera) {
        scene.mainCamera->transform()->SetPositionAndRotation(
            settings.lobbyCameraPosition, engine::Quaternion::Euler(settings.lobbyCameraRotation));
    }
    if (scene.playerHunterController) scene.playerHunterController->SetCombatEnabled(false);
    MatchScreens::SetIfPresent(scene.playerHunter.get(), false);
    MatchScreens::SetIfPresent(scene.playerHider.get(), false);
    if (scene.hunterBrain) scene.hunterBrain->startHunting = false;
    MatchScreens::SetIfPresent(scene.hunterAi.get(), false);
    roster.HideSupporters();
    MatchScreens::SetIfPresent(ObjectOf(scene.lobbyCharacters.get()), true);
    MatchScreens::SetIfPresent(ObjectOf(scene.decisionCharacters.get()), false);
    screens.ShowLobby();
    // Everything is hidden first and one figure revealed last; the other way round, the hiding
    // would take that figure and its avatar away again.
    roster.SetAvatarImagesActive(false);
    roster.HideLobbyFigures();
    if (!roster.LobbyRevealOrder().empty()) roster.RevealLobbyActor(roster.LobbyRevealOrder().front().get());
}

engine::Routine MatchTimeline::RunLobby() {
    currentState = SequenceState::Lobby;
    co_await FadeTo(0.0f);
    const auto& order = roster.LobbyRevealOrder();
    const size_t n = order.size();
    float elapsed = 0.0f;
    // The first figure is already visible from the set-up, so the timed reveals begin with the
    // second.
    size_t next = n >= 1 ? 1 : 0;
    // Spreads the reveals evenly: with four figures and 8 seconds the interval is 2, and the rest
    // appear at 2, 4 and 6 seconds. An empty lobby still waits the full time, without dividing by
    // zero.
    const float interval = n > 0 ? settings.lobbyDuration / static_cast<float>(n) : settings.lobbyDuration;
    while (elapsed < settings.lobbyDuration) {
        if (scene.lobbyTimeText) {
            scene.lobbyTimeText->SetText(
                fmt::format("Starting in {0}s", CeilSeconds(settings.lobbyDuration - elapsed)));
        }
        // A loop rather than a single test, so that one long frame can reveal several figures that
        // are due.
        while (next < n && elapsed >= interval * static_cast<float>(next)) {
            roster.RevealLobbyActor(order[next].get());
            ++next;
        }
        elapsed += pause.GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    // Inside the loop some time is always left and rounds up to at least 1, so the zero has to be
    // written here.
    if (scene.lobbyTimeText) scene.lobbyTimeText->SetText("Starting in 0s");
    co_await FadeTo(1.0f);
}

void MatchTimeline::ApplySelectedModeAfterLobby() {
    MatchScreens::SetIfPresent(scene.lobbyUi.get(), false);
    MatchScreens::SetIfPresent(ObjectOf(scene.lobbyCharacters.get()), false);
    MatchScreens::SetIfPresent(ObjectOf(scene.decisionCharacters.get()), false);
    // An empty list clears the canvas but for the fade overlay and the message.
    screens.SetMainCanvasViews({});
    localPlayerIsHunter = PlayerProfile::SelectedMode() == PlayerProfile::GameMode::Hunter;
    // Must come before the header is filled and the supporters are drawn, as both depend on who
    // hunts.
    roster.ChooseHunter(localPlayerIsHunter);
    if (Transform* hunter = roster.SelectedHunterActor()) header.ConfigureHeader(hunter);
}

// Falls back from the configured spot to the waiting room and then to the hunting zone. The height
// offset applies to the first two only.
Vector3 MatchTimeline::GetWaitingPosition() const {
    Transform* spot =
        settings.waitingPlayerPosition ? settings.waitingPlayerPosition.get() : scene.waitingRoom.get();
    if (!spot) return playerHunterZonePosition;
    return spot->position() + Vector3::up() * settings.waitingPlayerHeightOffset;
}

void MatchTimeline::Teleport(GameObject* actor, const Vector3& position, const engine::Quaternion& rotation) {
    if (!actor) return;
    // An enabled character controller would push the body back out; switch it off for the move.
    auto* controller = actor->GetComponent<engine::CharacterController>();
    // A controller that was already off is left off; only one found enabled is switched back on.
    if (controller && controller->enabled) {
        controller->enabled = false;
        actor->transform()->SetPositionAndRotation(position, rotation);
        controller->enabled = true;
    } else {
        actor->transform()->SetPositionAndRotation(position, rotation);
    }
}

engine::Routine MatchTimeline::RunPlayerHunterMatch() {
    currentState = SequenceState::HunterWaiting;
    screens.SetHunterMatchUi(false);
    scene.playerHunterController->SetCombatEnabled(true);
    // Done while the screen is still black from the end of the lobby, so the jump is not seen.
    Teleport(scene.playerHunter.get(), GetWaitingPosition(), playerHunterZoneRotation);
    scene.playerHunter->SetActive(true);
    scene.thirdPersonCamera->enabled = true;
    ReapplyPauseWhilePaused();
    co_await engine::NextFrame();

    scene.playerHunterController->SetRoleActive(true);
    // Enabling combat would release a hunter paused meanwhile, hence the pause is applied again
    // right after.
    scene.playerHunterController->SetCombatEnabled(true);
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    messages.ShowGameplayMessage("Wait till Opponents hide");
    float elapsed = 0.0f;
    while (elapsed < settings.hunterWaitingDuration) {
        header.SetTimerText(
            fmt::format("Hunting starts in {0}s", CeilSeconds(settings.hunterWaitingDuration - elapsed)));
        elapsed += pause.GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    co_await FadeTo(1.0f);

    Teleport(scene.playerHunter.get(), playerHunterZonePosition, playerHunterZoneRotation);
    // Three AI hiders here and two when the player hides, so there are three hiders either way.
    // They appear only now, behind the black screen, after the wait.
    roster.ActivateRandomSupporters(3);
    screens.SetHunterMatchUi(true);
    scene.playerHunterController->SetCombatEnabled(true);
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    messages.ShowGameplayMessage("Start hunting");
    co_await RunMatchTimer(true);
}

engine::Routine MatchTimeline::RunPlayerHiderMatch() {
    currentState = SequenceState::HiderHiding;
    screens.SetHiderMatchUi();
    roster.ActivateRandomSupporters(2);
    scene.playerHider->SetActive(true);
    // The hunter stays off and idle for the whole hiding time and is switched on behind the next
    // black screen.
    scene.hunterBrain->startHunting = false;
    scene.hunterAi->SetActive(false);
    scene.thirdPersonCamera->enabled = true;
    ReapplyPauseWhilePaused();
    co_await engine::NextFrame();

    if (scene.playerHider) {
        if (auto* refs = scene.playerHider->GetComponent<CameraRefrences>()) {
            scene.thirdPersonCamera->EnterThirdPersonMode(refs->cameraTarget, refs->cameraPivot);
        }
    }
    co_await FadeTo(0.0f);

    messages.ShowGameplayMessage(
        fmt::format("Hunter is coming in {0}! Hide", CeilSeconds(settings.hiderHideDuration)));
    float left = settings.hiderHideDuration;
    while (left > 0.0f) {
        header.SetTimerText("Hide (" + FormatHideClock(left) + ")");
        left -= pause.GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    // The loop stops before it can show zero, so the last value is written by hand.
    header.SetTimerText("Hide (0:00)");
    co_await FadeTo(1.0f);

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayHuntersComing();
    scene.hunterAi->SetActive(true);
    scene.hunterBrain->startHunting = true;
    // Must follow the activation, because the pause reaches the hunter only while its object is
    // active.
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    messages.ShowGameplayMessage("Hunter is Here !");
    co_await RunMatchTimer(false);
}

// A caught player loses the emotes button; checked every frame of the match, as the catch can come
// at any moment.
void MatchTimeline::HideCaughtPlayerEmotes() {
    if (!scene.playerHider) return;
    auto* target = scene.playerHider->GetComponent<HiderTarget>();
    if (target && target->IsCaught()) MatchScreens::SetIfPresent(scene.emotesButton.get(), false);
}

engine::Routine MatchTimeline::RunMatchTimer(bool playerIsHunter) {
    currentState = SequenceState::Match;
    float left = settings.matchDuration;
    // Ends when the time is up or no active hider remains, whichever comes first.
    while (left > 0.0f && HiderTarget::RemainingActiveCount() > 0) {
        if (!playerIsHunter) HideCaughtPlayerEmotes();
        // Once the end has begun its "VICTORY" or "DEFEAT" stays in the header.
        if (!endingMatch) header.SetTimerText(FormatClock(left));
        left -= pause.GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    // Checked once more, because the catch that ends the loop comes after the last check inside
    // it.
    if (!playerIsHunter) HideCaughtPlayerEmotes();
    // Decided by the hiders left, not by the clock: if the last one is caught in the frame in
    // which time runs out, the hunters still win.
    huntersWon = HiderTarget::RemainingActiveCount() <= 0;
    playerWon = playerIsHunter ? huntersWon : !huntersWon;
}

// Rounds up before splitting, so 90.2 seconds becomes 91 and shows as "01:31".
std::string MatchTimeline::FormatClock(float seconds) {
    int whole = CeilSeconds(seconds);
    return fmt::format("{0:02}:{1:02}", whole / 60, whole % 60);
}

// Same rounding, with unpadded minutes: 65 seconds shows as "1:05".
std::string MatchTimeline::FormatHideClock(float seconds) {
    int whole = CeilSeconds(seconds);
    return fmt::format("{0}:{1:02}", whole / 60, whole % 60);
}
