#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class AnimationClip;
class GameObject;
class Image;
class Object;
class Sprite;
class Transform;
}  // namespace engine
class GameplaySceneBinding;

// The four actors of a match: the lobby's figures in the order of their cards (the player's
// first), the decision figures that play the roles, the names and avatars drawn for the AI
// slots, the hunter chosen after the lobby and the AI hiders that take part. An AI slot is known
// by a part of its objects' names ("Hands", "Sit", or neither), the player's figure by its name.
class MatchRoster {
public:
    // Display names of the AI actors, drawn without repeats for each match.
    static constexpr std::array<std::string_view, 18> AiNamePool = {
        "Oliver", "Amelia", "Ethan", "Sophia", "Noah", "Ava",   "Lucas", "Mia",   "Henry",
        "Chloe",  "Jack",   "Grace", "Leo",    "Lily", "James", "Ella",  "Mason", "Ruby"};
    // The two frames of the lobby's standing pose.
    static constexpr int StandingLobbyPoseFrames[2] = {0, 6};
    static constexpr int LobbyPoseStateHash = engine::Animator::StringToHash("Base Layer.Take 001");

    // `logContext` is named in the roster's error lines.
    MatchRoster(const GameplaySceneBinding& scene, const engine::Object& logContext);
    MatchRoster(const MatchRoster&) = delete;
    MatchRoster& operator=(const MatchRoster&) = delete;

    // Reads the figures and cards from the bound scene, applies the saved profile to the
    // player's figure and card, draws the AI names and avatars, names the supporters after them
    // and draws the order in which the lobby fills.
    void Build(const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites);

    // The lobby
    void HideLobbyFigures();
    void SetAvatarImagesActive(bool active);
    // Shows a lobby figure in one of its standing poses, and its avatar.
    void RevealLobbyActor(engine::Transform* actor);

    // The decision figure that plays the hunter: the player's when `localPlayerIsHunter`, else the
    // first AI figure. Empty until chosen.
    void ChooseHunter(bool localPlayerIsHunter);
    engine::Transform* SelectedHunterActor() const { return selectedHunterActor.get(); }

    // The AI hiders: all switched off, or `count` of them drawn and switched on. A drawn hider in
    // the AI hunter's own slot plays a slot left out of the draw (`SlotPlayedBy`).
    void HideSupporters();
    void ActivateRandomSupporters(int count);

    // Who is shown on the final screen: the hunter, or up to three hiders with the player first.
    std::vector<engine::Transform*> Winners(bool huntersWon) const;
    // The decision figure that stands for a knocked-down hider; null when none does.
    engine::Transform* DecisionFigureOf(const engine::Transform* hider, bool isPlayer) const;

    std::shared_ptr<engine::Sprite> GetAvatarSprite(const engine::Transform* actor) const;
    static std::string GetActorDisplayName(engine::Transform* actor);
    static void SetActorDisplayName(engine::Transform* actor, std::string_view name);
    static bool IsPlayerActor(const engine::Transform* actor);
    static bool ActorsUseSameAiSlot(const engine::Transform* first, const engine::Transform* second);

    const std::vector<engine::Ref<engine::Transform>>& LobbyActors() const { return lobbyActors; }
    const std::vector<engine::Ref<engine::Transform>>& LobbyRevealOrder() const { return lobbyRevealOrder; }
    const std::vector<engine::Ref<engine::Transform>>& DecisionActors() const { return decisionActors; }
    const std::vector<engine::Ref<engine::GameObject>>& ActiveSupporters() const { return activeSupporters; }

private:
    template <class T>
    static void Shuffle(std::vector<T>& items);
    void CacheActorLists();
    void MovePlayerFirst();
    void CacheAvatarCards();
    void ApplySavedPlayerProfile(const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites);
    static void SetPlayerActorName(const std::vector<engine::Ref<engine::Transform>>& actors,
                                   std::string_view playerName);
    void RandomizeAiProfiles(const std::vector<std::shared_ptr<engine::Sprite>>& profileAvatarSprites);
    void NameSupportersAfterRoster();
    void PrepareRandomLobbyRevealOrder();
    static bool HasNamePart(const engine::Transform* actor, std::string_view part);
    int GetAvatarCardIndex(const engine::Transform* actor) const;
    // The actor whose AI slot `actor` plays: itself but for the stand-in of the drawn hiders.
    const engine::Transform* SlotPlayedBy(const engine::Transform* actor) const;
    void LendLeftOutSlotToHunterSlot(const std::vector<engine::Ref<engine::GameObject>>& candidates,
                                     size_t drawn);
    engine::Image* GetAvatarCardImage(int cardIndex) const;
    void SetAvatarForActorActive(const engine::Transform* actor, bool active);
    void ApplyLobbyPose(engine::Transform* actor);
    static std::shared_ptr<engine::AnimationClip> FindTake001Clip(const engine::Animator& animator);

    const GameplaySceneBinding& scene;
    const engine::Object& logContext;

    std::vector<engine::Ref<engine::Transform>> lobbyActors;
    std::unordered_map<uint64_t, engine::Vector3> originalLobbyPositions;  // by actor instance id
    std::vector<engine::Ref<engine::Transform>> lobbyRevealOrder;
    std::vector<engine::Ref<engine::Transform>> decisionActors;
    std::vector<engine::Ref<engine::GameObject>> avatarCards;
    std::shared_ptr<engine::Sprite> playerAvatarSprite;
    std::vector<std::string> drawnAiNames;  // the name drawn for lobby actor i (none for index 0)
    engine::Ref<engine::Transform> selectedHunterActor;
    std::vector<engine::Ref<engine::GameObject>> activeSupporters;
    engine::Ref<engine::Transform> hunterSlotStandIn;  // a drawn supporter in the AI hunter's slot
    engine::Ref<engine::Transform> slotLeftOut;        // the left-out supporter whose slot it plays
};
