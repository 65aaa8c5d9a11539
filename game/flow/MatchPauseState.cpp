/*
 * Turns the two pause requests into effects: a zero step for countdowns that read their time here,
 * and stopped or freed hunters and hider. It holds no copy of what it applied, so objects switched
 * on during a pause need the state applied again.
 */
#include "game/flow/MatchPauseState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/GameplaySceneBinding.h"

MatchPauseState::MatchPauseState(const GameplaySceneBinding& scene) : scene(scene) {}

float MatchPauseState::GetGameplayDeltaTime() const {
    return IsGameplayPaused() ? 0.0f : engine::Time::deltaTime();
}

void MatchPauseState::ApplyGameplayPauseState(bool matchEnding) const {
    // Once the end has begun a resume from the HUD or the ad break keeps the hunters stopped and
    // the hider still.
    const bool paused = IsGameplayPaused() || matchEnding;
    // The brain is told only while its object is active, so a hunter activated during a pause has
    // to be told afterwards.
    if (scene.hunterBrain && scene.hunterAi && scene.hunterAi->activeInHierarchy())
        scene.hunterBrain->SetPaused(paused);
    if (scene.playerHunterController && scene.playerHunter && scene.playerHunter->activeInHierarchy()) {
        scene.playerHunterController->SetCombatEnabled(!paused);
    }
    engine::GameObject* hider = scene.playerHider.get();
    if (hider && hider->activeInHierarchy()) {
        auto* target = hider->GetComponent<HiderTarget>();
        // A caught hider stays still even when the pause is lifted.
        bool move = !paused && !(target && target->IsCaught());
        if (auto* locomotion = hider->GetComponent<ThirdPersonController>()) locomotion->enabled = move;
        if (auto* climbing = hider->GetComponent<WallClimbController>()) climbing->enabled = move;
    }
}

void MatchPauseState::ReapplyPauseWhilePaused(bool matchEnding) const {
    // Does nothing when unpaused, so calling it never frees anyone.
    if (IsGameplayPaused()) ApplyGameplayPauseState(matchEnding);
}
