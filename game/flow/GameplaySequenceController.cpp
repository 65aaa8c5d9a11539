/*
 * Joins the parts of one match and hands them the engine's lifecycle calls and the requests of the
 * rest of the game. Awake binds the scene, builds the roster and checks both before it sets
 * `valid`; Start launches the match routine only when that flag is set. The routine then runs the
 * timeline and, after it, the ending. Pause requests, knock-downs and the rewarded hint arrive
 * from outside at other times, so they consult the timeline's state before they take effect.
 */
#include "game/flow/GameplaySequenceController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/ads/Ads_Manager.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterProjectile.h"

using engine::Ref;

namespace {

constexpr const char* kValidationError =
    "GamePlay sequence could not resolve one or more required GamePlay scene objects. Keep the authored "
    "object names "
    "used by Lobby UI, Decision Characters, Header, Player Hunter, Player Hider, Hunter AI and Hider "
    "Supporters.";

}  // namespace

// Members are built in the order the header declares them, so a part may take references only to
// those declared earlier. `ending` gets this object twice: once as the behaviour that runs its
// routines, once as the settings it reads the fade duration from.
GameplaySequenceController::GameplaySequenceController()
    : roster(scene, *this),
      header(scene, roster),
      screens(*this, scene, fader),
      messages(*this, scene),
      pause(scene),
      timeline(*this, scene, roster, header, screens, fader, messages, pause),
      ending(*this, *this, scene, roster, header, screens, fader, messages, timeline),
      hint(scene, roster) {}

// ---------------------------------------------------------------- creation

void GameplaySequenceController::Awake() {
    HunterProjectile::ConfigureVfx(hunterHitEffect, hunterMuzzleEffect, hunterProjectileEffect);
    scene.Bind(*gameObject()->scene());
    // The roster works on the bound scene, and ValidateSceneReferences counts the roster's
    // decision actors, so Bind, Build and the check must stay in this order.
    roster.Build(profileAvatarSprites);
    fader.CreateFadeOverlay(transform());
    if (!ValidateSceneReferences()) {
        engine::Log::Error(kValidationError, this);
        enabled = false;
        return;
    }
    valid = true;
    timeline.RememberHunterZone();
    timeline.PrepareInitialState();
    if (scene.hintButton) hintListener = scene.hintButton->onClick.AddListener([this] { ShowHiderHint(); });
    // Each handle is kept with its button, so OnDestroy can take the listener off the right one
    // and skip a button that is already gone.
    for (const auto& button : scene.endGameButtons) {
        if (!button) continue;
        endGameListeners.emplace_back(button,
                                      button->onClick.AddListener([this] { FinishCaughtPlayerMatch(); }));
    }
}

void GameplaySequenceController::OnEnable() {
    // The event belongs to the HiderTarget class, not to one hider, and the handler captures
    // `this`; OnDisable has to remove it, or a later knock-down would call into a controller that
    // is no longer in use.
    knockedDownListener =
        HiderTarget::KnockedDown().Add([this](HiderTarget* h) { HandleHiderKnockedDown(h); });
}

void GameplaySequenceController::Start() {
    if (valid) StartRoutine(RunMatchRoutine());
}

void GameplaySequenceController::LateUpdate() {
    hint.LateUpdate();
}

void GameplaySequenceController::OnDisable() {
    HiderTarget::KnockedDown().Remove(knockedDownListener);
    HideGameplayMessage();
}

void GameplaySequenceController::OnDestroy() {
    if (scene.hintButton) scene.hintButton->onClick.RemoveListener(hintListener);
    for (auto& [button, handle] : endGameListeners) {
        if (button) button->onClick.RemoveListener(handle);
    }
    endGameListeners.clear();
}

bool GameplaySequenceController::ValidateSceneReferences() const {
    // Four figures are one hunter and three hiders, which matches the three hider cards that
    // MatchHeader fills.
    return scene.HasRequiredObjects() && roster.DecisionActors().size() == 4;
}

// The timeline runs to the end of the clock; then the match ends with its outcome, unless the
// caught player's panel has ended it already.
engine::Routine GameplaySequenceController::RunMatchRoutine() {
    co_await timeline.Run();
    co_await EndMatch(timeline.PlayerWon(), timeline.HuntersWon());
}

// ---------------------------------------------------------------- pause contract

void GameplaySequenceController::SetMenuPaused(bool paused) {
    pause.SetMenuPaused(paused);
    ApplyGameplayPauseState();
}

void GameplaySequenceController::SetCommercialPaused(bool paused) {
    pause.SetCommercialPaused(paused);
    ApplyGameplayPauseState();
}

bool GameplaySequenceController::CanShowCommercialBreak() const {
    const SequenceState state = timeline.CurrentState();
    return state != SequenceState::Lobby && state != SequenceState::Complete && !timeline.IsEnding();
}

void GameplaySequenceController::ApplyGameplayPauseState() {
    // The ending flag goes along with every request, so a resume that comes late, such as an ad
    // closing during the end, is judged with the ending in mind.
    pause.ApplyGameplayPauseState(timeline.IsEnding());
}

// ---------------------------------------------------------------- hint

void GameplaySequenceController::ShowHiderHint() {
    Ads_Manager* ads = Ads_Manager::instance();
    if (!ads) return;
    // The reward may come after the match is gone; the action then does nothing.
    Ref<GameplaySequenceController> self = this;
    ads->ShowRewardedVideo([self] {
        if (self) self->OnHintRewarded();
    });
}

void GameplaySequenceController::OnHintRewarded() {
    // Checked when the reward arrives, not when the button is pressed: if the match leaves the
    // Match state while the video plays, no arrow appears.
    if (!timeline.LocalPlayerIsHunter() || timeline.CurrentState() != SequenceState::Match) return;
    hint.Show();
}
