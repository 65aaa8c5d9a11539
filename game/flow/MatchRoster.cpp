/*
 * Builds the cast of a match from the scene and keeps its names, avatars and cards in step. Build
 * caches the figures and cards, then deals names and avatars; after the lobby ChooseHunter fixes
 * the hunter and ActivateRandomSupporters draws the AI hiders. Position i in the lobby list is
 * also card i and drawn name i, with the player at 0. Lobby figures, decision figures and
 * supporters are different objects, so they are matched by slot, through name parts, rather than
 * by pointer. ChooseHunter has to run before the draw, because the hunter's slot decides whether a
 * supporter borrows another.
 */
#include "game/flow/MatchRoster.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HiderWhistleEmitter.h"
#include "game/flow/GameplayNames.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/frontend/PlayerProfile.h"

using engine::GameObject;
using engine::Names;
using engine::Ref;
using engine::Transform;
namespace names = GameplayNames;

namespace {

template <class T>
T* FirstInHierarchy(Transform* root) {
    return root ? root->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

MatchRoster::MatchRoster(const GameplaySceneBinding& scene, const engine::Object& logContext)
    : scene(scene), logContext(logContext) {}

// The order matters: the lists come first because the later steps index them, the player's avatar
// is settled before the AI draw so that it can be left out, and the supporters read the names
// drawn just before.
void MatchRoster::Build(const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites) {
    CacheActorLists();
    CacheAvatarCards();
    ApplySavedPlayerProfile(profileAvatarSprites);
    RandomizeAiProfiles(profileAvatarSprites);
    NameSupportersAfterRoster();
    PrepareRandomLobbyRevealOrder();
}

void MatchRoster::CacheActorLists() {
    lobbyActors.clear();
    originalLobbyPositions.clear();
    if (Transform* lobby = scene.lobbyCharacters.get()) {
        for (int i = 0; i < lobby->childCount(); ++i) {
            Transform* child = lobby->GetChild(i);
            lobbyActors.push_back(child);
            // Remembered so that ApplyLobbyPose can put the figure back on its spot before posing
            // it.
            originalLobbyPositions[child->instanceId()] = child->localPosition();
        }
        MovePlayerFirst();
    }
    decisionActors.clear();
    if (Transform* decision = scene.decisionCharacters.get()) {
        for (int i = 0; i < decision->childCount(); ++i) {
            Transform* child = decision->GetChild(i);
            // The finger and children without an animator are not actors, so they take no part in
            // choosing roles or winners.
            if (child == scene.finger.get() || !child->GetComponent<engine::Animator>()) continue;
            decisionActors.push_back(child);
        }
    }
}

// The player's figure goes first, so that it owns card 0; the others keep their order.
void MatchRoster::MovePlayerFirst() {
    for (size_t i = 0; i < lobbyActors.size(); ++i) {
        if (!IsPlayerActor(lobbyActors[i].get())) continue;
        if (i > 0) {
            // The copy is taken before the erase shifts the elements. Erasing and inserting,
            // rather than swapping, turns A, B, P, C into P, A, B, C.
            auto player = lobbyActors[i];
            lobbyActors.erase(lobbyActors.begin() + static_cast<long>(i));
            lobbyActors.insert(lobbyActors.begin(), player);
        }
        return;
    }
}

void MatchRoster::CacheAvatarCards() {
    avatarCards.clear();
    Transform* avatars = scene.playerAvatars.get();
    if (!avatars) return;
    for (int i = 0; i < avatars->childCount(); ++i) {
        Transform* card = avatars->GetChild(i);
        // A child with no image under it is no card and takes up no index, so later cards move
        // down by one and still line up with the lobby list.
        if (FirstInHierarchy<engine::Image>(card)) avatarCards.push_back(card->gameObject());
    }
}

// Any index outside the list gives null, including the -1 that GetAvatarCardIndex returns for an
// unmatched actor, so callers only have to test the image.
engine::Image* MatchRoster::GetAvatarCardImage(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(avatarCards.size())) return nullptr;
    GameObject* card = avatarCards[static_cast<size_t>(cardIndex)].get();
    if (!card) return nullptr;
    Transform* avatar = GameplaySceneBinding::FindDescendant(card->transform(), names::kAvatar);
    return avatar ? avatar->GetComponent<engine::Image>() : nullptr;
}

void MatchRoster::ApplySavedPlayerProfile(
    const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites) {
    int index = PlayerProfile::AvatarIndex();
    // Cleared first, so that a saved index outside the list leaves no player sprite: card 0 then
    // keeps the image it has, and no sprite is withheld from the AI draw.
    playerAvatarSprite = nullptr;
    if (index >= 0 && index < static_cast<int>(profileAvatarSprites.size())) {
        playerAvatarSprite = profileAvatarSprites[static_cast<size_t>(index)];
    }
    if (playerAvatarSprite) {
        if (engine::Image* image = GetAvatarCardImage(0)) image->sprite = playerAvatarSprite;
    }
    const std::string playerName = PlayerProfile::PlayerName();
    // The player has one figure in the lobby and another among the decision figures; both get the
    // saved name.
    SetPlayerActorName(lobbyActors, playerName);
    SetPlayerActorName(decisionActors, playerName);
}

void MatchRoster::SetPlayerActorName(const std::vector<Ref<Transform>>& actors, std::string_view playerName) {
    for (const auto& actor : actors) {
        if (!IsPlayerActor(actor.get())) continue;
        SetActorDisplayName(actor.get(), playerName);
        return;
    }
}

template <class T>
void MatchRoster::Shuffle(std::vector<T>& items) {
    // Fisher-Yates shuffle: each position from the last down to 1 swaps with a random one at or
    // below it, itself included. The size becomes an int before 1 is taken off, so an empty list
    // starts at -1 and the loop does not run.
    for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
        int j = engine::Random::RangeInclusive(0, i);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

void MatchRoster::RandomizeAiProfiles(
    const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites) {
    std::vector<std::string> names(AiNamePool.begin(), AiNamePool.end());
    Shuffle(names);
    std::vector<std::shared_ptr<engine::Sprite>> candidates;
    for (const auto& sprite : profileAvatarSprites) {
        // Null sprites, the player's own avatar and repeats are dropped, so two AI cards share a
        // picture only when there are fewer candidates than AI actors.
        if (!sprite || (playerAvatarSprite && sprite == playerAvatarSprite)) continue;
        if (std::find(candidates.begin(), candidates.end(), sprite) != candidates.end()) continue;
        candidates.push_back(sprite);
    }
    Shuffle(candidates);
    // Sized like the lobby list so both share an index; entry 0, the player's, stays empty.
    drawnAiNames.assign(lobbyActors.size(), std::string());
    for (size_t i = 1; i < lobbyActors.size(); ++i) {
        // Actor 1 takes the first shuffled name. With 18 names, actors 1 to 18 all differ and
        // actor 19 would start again at the first.
        const std::string& name = names[(i - 1) % names.size()];
        drawnAiNames[i] = name;
        Transform* actor = lobbyActors[i].get();
        SetActorDisplayName(actor, name);
        // The first AI decision figure in the same slot takes the name too, so the character is
        // called the same after the lobby.
        for (const auto& decision : decisionActors) {
            if (!IsPlayerActor(decision.get()) && ActorsUseSameAiSlot(decision.get(), actor)) {
                SetActorDisplayName(decision.get(), name);
                break;
            }
        }
        // With no candidates the cards keep their images, and the remainder below is never taken
        // by zero. With two candidates, actors 1, 2 and 3 get the first, the second and the first
        // again.
        if (!candidates.empty()) {
            if (engine::Image* image = GetAvatarCardImage(static_cast<int>(i))) {
                image->sprite = candidates[(i - 1) % candidates.size()];
            }
        }
    }
}

// The supporters that play the AI slots carry the same names as the roster, so that the
// knock-down message, the red card and the winner cards all name the same hider.
void MatchRoster::NameSupportersAfterRoster() {
    Transform* supporters = scene.hiderSupporters.get();
    if (!supporters) return;
    for (int s = 0; s < supporters->childCount(); ++s) {
        Transform* supporter = supporters->GetChild(s);
        if (!supporter->GetComponent<HiderTarget>()) continue;
        const Transform* slot = SlotPlayedBy(supporter);
        for (size_t i = 1; i < lobbyActors.size(); ++i) {
            Transform* actor = lobbyActors[i].get();
            if (IsPlayerActor(actor) || !ActorsUseSameAiSlot(slot, actor)) continue;
            SetActorDisplayName(supporter, drawnAiNames[i]);
            break;
        }
    }
}

void MatchRoster::PrepareRandomLobbyRevealOrder() {
    // Shuffles a copy: the order of lobbyActors itself ties figures to cards and names and must
    // not change.
    lobbyRevealOrder = lobbyActors;
    Shuffle(lobbyRevealOrder);
}

bool MatchRoster::IsPlayerActor(const Transform* actor) {
    return actor && Names::EqualsIgnoreCase(actor->gameObject()->name(), names::kPlayerFigure);
}

bool MatchRoster::HasNamePart(const Transform* actor, std::string_view part) {
    return actor && Names::ContainsIgnoreCase(actor->gameObject()->name(), part);
}

// Two actors share a slot when they agree on both name parts: "Hands" matches "Hands", and an
// actor with neither matches another with neither. The player's figure is not ruled out here, and
// a null actor counts as having neither part, so callers that care test for those themselves.
bool MatchRoster::ActorsUseSameAiSlot(const Transform* first, const Transform* second) {
    return HasNamePart(first, names::kHandsSlot) == HasNamePart(second, names::kHandsSlot) &&
           HasNamePart(first, names::kSitSlot) == HasNamePart(second, names::kSitSlot);
}

// Comparing slots lets a supporter or a decision figure find the card of its lobby counterpart.
// The search starts at 1 because card 0 is the player's.
int MatchRoster::GetAvatarCardIndex(const Transform* actor) const {
    if (!actor) return -1;
    if (IsPlayerActor(actor)) return 0;
    const Transform* slot = SlotPlayedBy(actor);
    for (size_t i = 1; i < lobbyActors.size(); ++i) {
        if (ActorsUseSameAiSlot(slot, lobbyActors[i].get())) return static_cast<int>(i);
    }
    return -1;
}

// The AI hunter's own slot has no hider card and its name is the hunter's: a supporter drawn in
// that slot plays the slot that was left out of the draw instead, so every hider shown carries a
// name and a card of its own.
const Transform* MatchRoster::SlotPlayedBy(const Transform* actor) const {
    // Compared by pointer, since only that one drawn supporter changes slot; everyone else plays
    // their own.
    if (actor && hunterSlotStandIn && actor == hunterSlotStandIn.get() && slotLeftOut)
        return slotLeftOut.get();
    return actor;
}

// The player's saved avatar wins. Without one, the player falls back to what card 0 shows, and
// other actors to the image on their own card.
std::shared_ptr<engine::Sprite> MatchRoster::GetAvatarSprite(const Transform* actor) const {
    if (IsPlayerActor(actor) && playerAvatarSprite) return playerAvatarSprite;
    engine::Image* image = GetAvatarCardImage(GetAvatarCardIndex(actor));
    return image ? image->sprite : nullptr;
}

std::string MatchRoster::GetActorDisplayName(Transform* actor) {
    if (!actor) return {};
    if (auto* label = FirstInHierarchy<engine::RichText>(actor)) {
        std::string shown = label->GetParsedText();
        // A label that is missing or holds only blanks falls back to the object's name. The text
        // is returned untrimmed; trimming serves the test alone.
        if (!Names::Trimmed(shown).empty()) return shown;
    }
    return actor->gameObject()->name();
}

// A name is shown as written, never read as markup: a player may call themselves "<b>".
void MatchRoster::SetActorDisplayName(Transform* actor, std::string_view name) {
    if (!actor) return;
    if (auto* label = FirstInHierarchy<engine::RichText>(actor))
        label->SetText(engine::RichText::EscapeMarkup(name));
}

void MatchRoster::HideLobbyFigures() {
    for (const auto& actor : lobbyActors) {
        if (actor) actor->gameObject()->SetActive(false);
    }
}

void MatchRoster::RevealLobbyActor(Transform* actor) {
    if (!actor) return;
    actor->gameObject()->SetActive(true);
    ApplyLobbyPose(actor);
    SetAvatarForActorActive(actor, true);
}

// Freezes an AI figure on one frame of its clip. The player's figure is left as the scene has it.
void MatchRoster::ApplyLobbyPose(Transform* actor) {
    if (!actor || IsPlayerActor(actor)) return;
    auto* animator = actor->GetComponent<engine::Animator>();
    if (!animator) return;
    auto it = originalLobbyPositions.find(actor->instanceId());
    if (it != originalLobbyPositions.end()) actor->SetLocalPosition(it->second);
    int frame = StandingLobbyPoseFrames[engine::Random::Range(0, 2)];
    std::shared_ptr<engine::AnimationClip> clip = FindTake001Clip(*animator);
    // The fallbacks stand in for a missing clip, and the lower bounds keep the division below from
    // dividing by zero.
    float frameRate = clip ? std::max(1.0f, clip->frameRate) : 30.0f;
    float length = clip ? std::max(0.001f, clip->length) : 1.0f;
    animator->applyRootMotion = false;
    animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    animator->speed = 1.0f;
    // Play takes a position between 0 and 1, not a frame. Frame 6 at 30 frames a second in a
    // one-second clip gives 6 / 30 / 1 = 0.2; a frame past the clip's end is clamped to 1.
    animator->Play(LobbyPoseStateHash, 0,
                   engine::Mathf::Clamp01(static_cast<float>(frame) / frameRate / length));
    // The zero-length update puts the chosen frame on the figure at once; the zero speed after it
    // holds the figure there.
    animator->Update(0.0f);
    animator->speed = 0.0f;
}

std::shared_ptr<engine::AnimationClip> MatchRoster::FindTake001Clip(const engine::Animator& animator) {
    if (!animator.runtimeAnimatorController) return nullptr;
    for (const auto& clip : animator.runtimeAnimatorController->animationClips()) {
        if (clip && Names::ContainsIgnoreCase(clip->name, names::kLobbyPoseClip)) return clip;
    }
    return nullptr;
}

void MatchRoster::SetAvatarImagesActive(bool active) {
    for (int i = 0; i < static_cast<int>(avatarCards.size()); ++i) {
        // The card itself is switched on whatever is asked for; only the avatar image inside it
        // follows the flag. A hidden avatar therefore leaves its card visible.
        if (avatarCards[static_cast<size_t>(i)]) avatarCards[static_cast<size_t>(i)]->SetActive(true);
        if (engine::Image* image = GetAvatarCardImage(i)) image->gameObject()->SetActive(active);
    }
}

void MatchRoster::SetAvatarForActorActive(const Transform* actor, bool active) {
    int index = GetAvatarCardIndex(actor);
    // A non-null image also proves that the index is in range and the card exists, which the lines
    // below rely on.
    engine::Image* image = GetAvatarCardImage(index);
    if (!image) return;
    avatarCards[static_cast<size_t>(index)]->SetActive(true);
    image->gameObject()->SetActive(active);
}

void MatchRoster::ChooseHunter(bool localPlayerIsHunter) {
    selectedHunterActor = nullptr;
    for (const auto& actor : decisionActors) {
        // One test serves both roles: it accepts the player's figure when the player hunts and the
        // first other figure when not. If none fits, the hunter stays empty.
        if (IsPlayerActor(actor.get()) == localPlayerIsHunter) {
            selectedHunterActor = actor;
            break;
        }
    }
}

void MatchRoster::HideSupporters() {
    Transform* supporters = scene.hiderSupporters.get();
    if (!supporters) return;
    for (int i = 0; i < supporters->childCount(); ++i)
        supporters->GetChild(i)->gameObject()->SetActive(false);
}

void MatchRoster::ActivateRandomSupporters(int count) {
    activeSupporters.clear();
    // The loan of the previous draw is dropped first, or SlotPlayedBy would go on redirecting a
    // supporter by the old result.
    hunterSlotStandIn = nullptr;
    slotLeftOut = nullptr;
    std::vector<Ref<GameObject>> candidates;
    if (Transform* supporters = scene.hiderSupporters.get()) {
        for (int i = 0; i < supporters->childCount(); ++i) {
            GameObject* child = supporters->GetChild(i)->gameObject();
            // Every supporter is switched off, even one that cannot be drawn, so that none stays
            // on from an earlier draw.
            child->SetActive(false);
            if (child->GetComponent<HiderTarget>()) candidates.push_back(child);
        }
    }
    Shuffle(candidates);
    // A negative count becomes 0 before the cast, which would otherwise wrap to a huge number.
    // With 3 candidates, a count of 2 draws 2 and a count of 5 draws 3. After the shuffle the
    // first `drawn` entries take part and the rest are the left-out ones.
    const size_t drawn = std::min(candidates.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < drawn; ++i) {
        GameObject* supporter = candidates[i].get();
        supporter->SetActive(true);
        // The emitter stays on the object, so a supporter drawn again must not get a second one.
        if (!supporter->GetComponent<HiderWhistleEmitter>()) supporter->AddComponent<HiderWhistleEmitter>();
        activeSupporters.push_back(supporter);
    }
    // The loan comes before the naming, which looks up each supporter's slot through it.
    LendLeftOutSlotToHunterSlot(candidates, drawn);
    NameSupportersAfterRoster();
    if (static_cast<int>(candidates.size()) < count) {
        engine::Log::Error(
            fmt::format(
                "GamePlay requested {0} Hider Supporters but only found {1} valid HiderTarget objects.",
                count, candidates.size()),
            &logContext);
    }
}

// Finds the drawn supporter in the AI hunter's own slot and the first candidate left out of the
// draw whose slot nobody plays; the first then plays the second's slot (`SlotPlayedBy`).
void MatchRoster::LendLeftOutSlotToHunterSlot(const std::vector<Ref<GameObject>>& candidates, size_t drawn) {
    const Transform* hunter = selectedHunterActor.get();
    // A hunting player takes no AI slot, so each drawn supporter can keep its own.
    if (!hunter || IsPlayerActor(hunter)) return;
    Transform* standIn = nullptr;
    for (size_t i = 0; i < drawn; ++i) {
        Transform* supporter = candidates[i]->transform();
        if (ActorsUseSameAiSlot(supporter, hunter)) {
            standIn = supporter;
            break;
        }
    }
    if (!standIn) return;
    for (size_t i = drawn; i < candidates.size(); ++i) {
        Transform* leftOut = candidates[i]->transform();
        // The hunter's slot counts as taken, as does that of each drawn supporter. With a "Hands"
        // hunter, "Hands" and "Sit" drawn and a supporter with neither part left out, the "Hands"
        // supporter plays the slot with neither.
        bool played = ActorsUseSameAiSlot(leftOut, hunter);
        for (size_t k = 0; k < drawn && !played; ++k)
            played = ActorsUseSameAiSlot(leftOut, candidates[k]->transform());
        if (played) continue;
        hunterSlotStandIn = standIn;
        slotLeftOut = leftOut;
        return;
    }
}

// A hunters' win shows the one chosen figure, or nobody if none was chosen. Otherwise the player
// leads unless hunting, and the other figures follow in scene order up to three.
std::vector<Transform*> MatchRoster::Winners(bool huntersWon) const {
    std::vector<Transform*> winners;
    if (huntersWon) {
        if (selectedHunterActor) winners.push_back(selectedHunterActor.get());
        return winners;
    }
    Transform* playerFigure = nullptr;
    for (const auto& actor : decisionActors) {
        if (IsPlayerActor(actor.get())) {
            playerFigure = actor.get();
            break;
        }
    }
    if (playerFigure && playerFigure != selectedHunterActor.get()) winners.push_back(playerFigure);
    for (const auto& actor : decisionActors) {
        if (winners.size() >= 3) break;
        // The hunter lost, and the player has been dealt with above, so neither may be added here.
        if (actor == selectedHunterActor || actor.get() == playerFigure) continue;
        winners.push_back(actor.get());
    }
    return winners;
}

Transform* MatchRoster::DecisionFigureOf(const Transform* hider, bool isPlayer) const {
    for (const auto& actor : decisionActors) {
        if (!actor || actor == selectedHunterActor) continue;
        // An AI hider is never matched to the player's own figure.
        bool matches =
            isPlayer ? IsPlayerActor(actor.get())
                     : !IsPlayerActor(actor.get()) && ActorsUseSameAiSlot(actor.get(), SlotPlayedBy(hider));
        if (matches) return actor.get();
    }
    return nullptr;
}
