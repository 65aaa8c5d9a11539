/*
 * Handles knock-downs during the match and then closes it, either when the timeline runs out or
 * when a caught player presses the end button. Both routes lead to EndMatch, and the timeline's
 * ending flag decides that only the first one goes through. From there the order is fixed: stop
 * the characters, hide the controls, show the message, fade out, build the final screen behind the
 * overlay and fade back in.
 */
#include "game/flow/MatchEnding.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/HunterProjectile.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplayMessagePresenter.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/GameplaySequenceController.h"
#include "game/flow/MatchHeader.h"
#include "game/flow/MatchRoster.h"
#include "game/flow/MatchScreens.h"
#include "game/flow/MatchTimeline.h"
#include "game/flow/ScreenFader.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/ReviewManagerScript.h"
#include "game/painting/SelfPaintingController.h"

using engine::GameObject;
using engine::Transform;

MatchEnding::MatchEnding(engine::Behaviour& owner, const GameplaySequenceController& settings,
                         const GameplaySceneBinding& scene, const MatchRoster& roster, MatchHeader& header,
                         MatchScreens& screens, ScreenFader& fader, GameplayMessagePresenter& messages,
                         MatchTimeline& timeline)
    : owner(owner),
      settings(settings),
      scene(scene),
      roster(roster),
      header(header),
      screens(screens),
      fader(fader),
      messages(messages),
      timeline(timeline) {}

void MatchEnding::HandleHiderKnockedDown(HiderTarget* hider) {
    // Once the match is complete, a late knock-down changes neither the header nor the message.
    if (!hider || timeline.CurrentState() == MatchTimeline::SequenceState::Complete) return;
    const bool isPlayer = scene.playerHider && hider->gameObject() == scene.playerHider.get();
    std::string name =
        isPlayer ? PlayerProfile::PlayerName() : MatchRoster::GetActorDisplayName(hider->transform());
    // Only the panel opens here; the match goes on, and the caught player may keep watching until
    // the timeline ends it or may end it through FinishCaughtPlayerMatch.
    if (isPlayer) {
        MatchScreens::SetIfPresent(scene.endGame.get(), true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(audio->panelOpen);
    }
    // The header gets the raw name because it compares it with the text on its cards. Only the
    // message is escaped, so that characters in a name are not read as markup.
    header.SetKnockedDownHeaderAvatarRed(hider, name);
    messages.ShowGameplayMessage(engine::RichText::EscapeMarkup(name) + " is Down");
}

void MatchEnding::FinishCaughtPlayerMatch() {
    // The button counts only for a hiding player who has really been caught, and not once the end
    // has begun. EndMatch tests the ending again when its routine runs.
    if (timeline.IsEnding() || timeline.LocalPlayerIsHunter() || !scene.playerHider) return;
    auto* target = scene.playerHider->GetComponent<HiderTarget>();
    if (!target || !target->IsCaught()) return;
    MatchScreens::SetIfPresent(scene.endGame.get(), false);
    owner.StartRoutine(EndMatch(false, true));
}

engine::Routine MatchEnding::EndMatch(bool victory, bool huntersWon) {
    // Nothing suspends between this test and BeginEnding, so of two routines that get here the
    // second finds the end already begun and returns.
    if (timeline.IsEnding()) co_return;
    timeline.BeginEnding();
    // `victory` is the local player's result and `huntersWon` the winning side's: a caught hider
    // passes false and true, and sees DEFEAT here and "Hunters Won!" on the final screen.
    header.SetTimerText(victory ? "VICTORY" : "DEFEAT");
    StopEveryone();
    screens.HideMatchControls();
    // Shots still in flight would otherwise carry on behind the closing message.
    for (HunterProjectile* projectile : engine::FindObjectsOfType<HunterProjectile>(true)) {
        engine::Destroy(projectile->gameObject());
    }
    messages.ShowGameplayMessage("Game ended");
    co_await engine::Seconds(3.0);
    messages.HideGameplayMessage();
    co_await fader.FadeTo(1.0f, settings.fadeDuration);
    // Swapped while the overlay is fully opaque, so the player does not see the screens change or
    // the cards being filled.
    ShowFinalScreen(huntersWon);
    co_await engine::RealSeconds(0.25);
    co_await fader.FadeTo(0.0f, settings.fadeDuration);
}

// Which of these objects exist can differ from match to match, so each is checked by itself and a
// missing one does not keep the others from being stopped.
void MatchEnding::StopEveryone() {
    if (scene.hunterBrain) scene.hunterBrain->startHunting = false;
    if (scene.playerHunterController) scene.playerHunterController->SetCombatEnabled(false);
    if (scene.playerHider) {
        if (auto* locomotion = scene.playerHider->GetComponent<ThirdPersonController>())
            locomotion->enabled = false;
        // Climbing goes with locomotion: left on, it would keep scanning and bring "Go Up button"
        // back over the end of the match.
        if (auto* climbing = scene.playerHider->GetComponent<WallClimbController>())
            climbing->enabled = false;
        // Paint mode ends with the match, before the controls are hidden, so that leaving it
        // does not bring the movement controls back over the final screen.
        if (auto* target = scene.playerHider->GetComponent<HiderTarget>()) {
            if (target->selfPaintingController) target->selfPaintingController->ExitPaintMode();
        }
    }
}

// The template serves as the first card and copies make up the rest: three winners need two
// copies, numbered 2 and 3, and one winner needs none. The cards are not remembered between calls,
// so this relies on EndMatch letting it run once.
void MatchEnding::ShowFinalScreen(bool huntersWon) {
    if (scene.finalResultText) scene.finalResultText->SetText(huntersWon ? "Hunters Won!" : "Hiders Won!");
    std::vector<Transform*> winners = roster.Winners(huntersWon);
    GameObject* cardTemplate = scene.finalAvatarTemplate.get();
    std::vector<GameObject*> cards;
    if (cardTemplate) cards.push_back(cardTemplate);
    // Without a holder no copies can be made, and only the first winner gets a card.
    while (scene.finalAvatarTemplate && scene.finalAvatarHolder &&
           cards.size() < std::max<size_t>(1, winners.size())) {
        // All copies are made before any card is filled, so a winner without an avatar sprite
        // keeps the template's picture and not that of the first winner.
        GameObject* copy =
            engine::Instantiate(scene.finalAvatarTemplate.get(), scene.finalAvatarHolder.get());
        copy->SetName(fmt::format(GameplayNames::kFinalAvatarCopy, cards.size() + 1));
        copy->transform()->SetLocalScale(engine::Vector3::one());
        cards.push_back(copy);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        // With no winners the template is still in the list, and this hides it.
        bool shown = i < winners.size();
        cards[i]->SetActive(shown);
        if (shown) SetFinalAvatarCard(cards[i], winners[i]);
    }
    screens.ShowFinalScreen();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(audio->panelOpen);
    if (scene.reviewManager) scene.reviewManager->NotifyGameFinished();
}

// Picture and name are set independently: a missing sprite leaves the picture as it is, and a
// missing label leaves only the name out.
void MatchEnding::SetFinalAvatarCard(GameObject* card, Transform* actor) {
    if (!card || !actor) return;
    if (auto* image = card->GetComponent<engine::Image>()) {
        if (auto sprite = roster.GetAvatarSprite(actor)) image->sprite = sprite;
    }
    Transform* nameObject =
        GameplaySceneBinding::FindDescendant(card->transform(), GameplayNames::kAvatarName);
    auto* label = nameObject ? nameObject->GetComponent<engine::RichText>() : nullptr;
    if (!label) return;
    std::string name = MatchRoster::IsPlayerActor(actor) ? PlayerProfile::PlayerName()
                                                         : MatchRoster::GetActorDisplayName(actor);
    // The label reads markup, so the name is escaped before it is shown.
    label->SetText(engine::RichText::EscapeMarkup(name));
}
