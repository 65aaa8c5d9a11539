/*
 * Fills the header's portrait and hider cards from the roster and later turns the card of a
 * knocked-down hider red. ConfigureHeader sets the order of the cards, and
 * SetKnockedDownHeaderAvatarRed counts through the same roster list to find a card again, so the
 * two must skip the same hunter.
 */
#include "game/flow/MatchHeader.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Names.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/HiderTarget.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/MatchRoster.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Needs a card that is not null; both callers check before they call.
engine::Text* LabelOf(GameObject* card) {
    return card->GetComponentInChildren<engine::Text>(true);
}

}  // namespace

MatchHeader::MatchHeader(const GameplaySceneBinding& scene, const MatchRoster& roster)
    : scene(scene), roster(roster) {}

// A null card or actor changes nothing, and an actor without a sprite leaves the card's picture as
// it was.
void MatchHeader::SetCard(GameObject* card, Transform* actor) {
    if (!card || !actor) return;
    if (auto* image = card->GetComponent<engine::Image>()) {
        if (auto sprite = roster.GetAvatarSprite(actor)) image->sprite = sprite;
    }
    if (auto* label = LabelOf(card)) label->SetText(MatchRoster::GetActorDisplayName(actor));
    card->SetActive(true);
}

void MatchHeader::ConfigureHeader(Transform* selectedHunter) {
    SetCard(scene.hunterPortrait ? scene.hunterPortrait->gameObject() : nullptr, selectedHunter);
    hiderCards.clear();
    // Added even when it is null, which is why later code tests each card before using it. With a
    // template and a parent, the loop below adds copies numbered 2 and 3.
    hiderCards.push_back(scene.hiderCardTemplate);
    while (hiderCards.size() < 3 && scene.hiderCardTemplate && scene.hiderBg) {
        GameObject* copy = engine::Instantiate(scene.hiderCardTemplate.get(), scene.hiderBg.get());
        copy->SetName(fmt::format(GameplayNames::kHiderCardCopy, hiderCards.size() + 1));
        copy->transform()->SetLocalScale(engine::Vector3::one());
        hiderCards.push_back(copy);
    }
    size_t card = 0;
    for (const auto& actor : roster.DecisionActors()) {
        // The card index moves on only for hiders: if the second of four figures is the hunter,
        // the first, third and fourth go to cards 0, 1 and 2.
        if (actor == selectedHunter) continue;
        if (card >= hiderCards.size()) break;
        SetCard(hiderCards[card++].get(), actor.get());
    }
}

void MatchHeader::SetTimerText(const std::string& text) {
    if (scene.timerText) scene.timerText->SetText(text);
}

// The card is found by the name it shows; failing that, by the place of the hider's figure among
// the decision figures the cards were filled from.
void MatchHeader::SetKnockedDownHeaderAvatarRed(HiderTarget* knockedDownHider, const std::string& hiderName) {
    const engine::Color red(1, 0, 0, 1);
    for (const auto& card : hiderCards) {
        if (!card) continue;
        auto* label = LabelOf(card.get());
        if (!label) continue;
        // The first card with this name wins, and the search ends there even if that card has no
        // image to colour.
        if (engine::Names::EqualsIgnoreCase(label->text(), hiderName)) {
            if (auto* image = card->GetComponent<engine::Image>()) image->SetColor(red);
            return;
        }
    }
    // The hider is used without a null check here; MatchEnding has already turned a null one away.
    const bool isPlayer = scene.playerHider && knockedDownHider->gameObject() == scene.playerHider.get();
    Transform* figure = roster.DecisionFigureOf(knockedDownHider->transform(), isPlayer);
    if (!figure) return;
    // Counts hiders just as ConfigureHeader placed them: with the second figure as hunter, the
    // fourth one reaches a count of 2, its card's index. This holds as long as the roster's
    // selected hunter is the one ConfigureHeader was given.
    size_t count = 0;
    for (const auto& actor : roster.DecisionActors()) {
        if (actor.get() == roster.SelectedHunterActor()) continue;
        if (actor.get() == figure) {
            if (count < hiderCards.size() && hiderCards[count]) {
                if (auto* image = hiderCards[count]->GetComponent<engine::Image>()) image->SetColor(red);
            }
            return;
        }
        ++count;
    }
}
