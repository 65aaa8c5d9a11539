#include "game/flow/GameplaySequenceController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/WaitForTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads_Manager.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HiderWhistleEmitter.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/HunterProjectile.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/CameraRefrences.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/character/ThirdPersonController.h"
#include "game/character/WallClimbController.h"
#include "game/flow/AudioManager.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/ReviewManagerScript.h"
#include "game/painting/SelfPaintingController.h"

using engine::GameObject;
using engine::Names;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kValidationError =
    "GamePlay sequence could not resolve one or more required GamePlay scene objects. Keep the authored "
    "object names "
    "used by Lobby UI, Decision Characters, Header, Player Hunter, Player Hider, Hunter AI and Hider "
    "Supporters.";

template <class T>
T* FirstInHierarchy(Transform* root) {
    return root ? root->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}

int CeilSeconds(float seconds) {
    return std::max(0, static_cast<int>(std::ceil(seconds)));
}

}  // namespace

size_t GameplaySequenceController::NameHash::operator()(const std::string& s) const {
    size_t h = 1469598103934665603ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c)) * 1099511628211ull;
    return h;
}

bool GameplaySequenceController::NameEqual::operator()(const std::string& a, const std::string& b) const {
    return Names::EqualsIgnoreCase(a, b);
}

// ---------------------------------------------------------------- creation

void GameplaySequenceController::Awake() {
    HunterProjectile::ConfigureVfx(hunterHitEffect, hunterMuzzleEffect, hunterProjectileEffect);
    CacheSceneObjectsByName();
    ResolveSceneReferences();
    CacheActorLists();
    CacheAvatarCards();
    ApplySavedPlayerProfile();
    RandomizeAiProfiles();
    NameSupportersAfterRoster();
    PrepareRandomLobbyRevealOrder();
    CreateFadeOverlay();
    if (!ValidateSceneReferences()) {
        engine::Log::Error(kValidationError, this);
        enabled = false;
        return;
    }
    valid = true;
    Transform* zone = playerInZonePosition ? playerInZonePosition.get() : playerHunter->transform();
    playerHunterZonePosition = zone->position();
    playerHunterZoneRotation = zone->rotation();
    PrepareInitialState();
    if (hintButton) hintListener = hintButton->onClick.AddListener([this] { ShowHiderHint(); });
    for (const auto& button : endGameButtons) {
        if (!button) continue;
        endGameListeners.emplace_back(button,
                                      button->onClick.AddListener([this] { FinishCaughtPlayerMatch(); }));
    }
}

void GameplaySequenceController::OnEnable() {
    knockedDownListener =
        HiderTarget::KnockedDown().Add([this](HiderTarget* h) { HandleHiderKnockedDown(h); });
}

void GameplaySequenceController::Start() {
    if (valid) StartRoutine(RunMatchRoutine());
}

void GameplaySequenceController::OnDisable() {
    HiderTarget::KnockedDown().Remove(knockedDownListener);
    HideGameplayMessage();
}

void GameplaySequenceController::OnDestroy() {
    if (hintButton) hintButton->onClick.RemoveListener(hintListener);
    for (auto& [button, handle] : endGameListeners) {
        if (button) button->onClick.RemoveListener(handle);
    }
    endGameListeners.clear();
}

void GameplaySequenceController::CacheSceneObjectsByName() {
    sceneObjectsByName.clear();
    engine::Scene* scene = gameObject()->scene();
    std::vector<Transform*> stack;
    for (int r = scene->rootCount() - 1; r >= 0; --r)
        stack.push_back(scene->GetRoot(r)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        std::string key(Names::Trimmed(t->gameObject()->name()));
        sceneObjectsByName.emplace(key, t->gameObject());
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
}

GameObject* GameplaySequenceController::FindSceneObject(std::string_view objectName) const {
    std::string_view key = Names::Trimmed(objectName);
    if (key.empty()) return nullptr;
    auto it = sceneObjectsByName.find(std::string(key));
    return it == sceneObjectsByName.end() ? nullptr : it->second.get();
}

Transform* GameplaySequenceController::FindDescendant(Transform* root, std::string_view objectName) {
    if (!root) return nullptr;
    return Names::FindDeep(root, objectName);
}

void GameplaySequenceController::ResolveSceneReferences() {
    auto component = [](GameObject* go, auto* typeTag) -> decltype(typeTag) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        return go ? go->GetComponent<T>() : nullptr;
    };
    auto below = [](GameObject* parent, std::string_view name) -> GameObject* {
        return parent ? ObjectOf(FindDescendant(parent->transform(), name)) : nullptr;
    };
    auto transformOf = [](GameObject* go) -> Transform* { return go ? go->transform() : nullptr; };

    GameObject* cam = FindSceneObject("Main Camera");
    mainCamera = component(cam, static_cast<engine::Camera*>(nullptr));
    thirdPersonCamera = component(cam, static_cast<ThirdPersonCamera*>(nullptr));
    touchControlsPanel = FindSceneObject(engine::VirtualInput::kPanelName);
    lobbyUi = FindSceneObject("Lobby UI");
    lobbyTimeText = component(below(lobbyUi.get(), "Time Left"), static_cast<engine::Text*>(nullptr));
    lobbyCharacters = transformOf(FindSceneObject("Lobby Characters"));
    decisionCharacters = transformOf(FindSceneObject("Decision Characters"));
    finger = transformOf(below(ObjectOf(decisionCharacters.get()), "Finger"));
    fingerTween = component(ObjectOf(finger.get()), static_cast<engine::TweenAnimation*>(nullptr));
    playerAvatars = transformOf(FindSceneObject("Player Avatars"));
    header = FindSceneObject("Header");
    messageText = component(FindSceneObject("Message Text"), static_cast<engine::RichText*>(nullptr));
    if (messageText) messageText->gameObject()->SetActive(false);
    timerText = component(below(header.get(), "Timer Target Text"), static_cast<engine::Text*>(nullptr));
    GameObject* hunterTarget = below(header.get(), "Hunter Target");
    hunterPortrait = component(hunterTarget, static_cast<engine::Image*>(nullptr));
    hunterNameText = FirstInHierarchy<engine::Text>(transformOf(hunterTarget));
    hiderBg = transformOf(below(header.get(), "Hider BG"));
    hiderCardTemplate = below(ObjectOf(hiderBg.get()), "Hiders Target");
    paintStuff = FindSceneObject("Paint Stuff");
    paintButton = FindSceneObject("Paint Button");
    emotesButton = FindSceneObject("Emotes button");
    shootButton = FindSceneObject("Shoot Button");
    shootButtonRight = FindSceneObject("Shoot Button Right");
    shootCursor = FindSceneObject("Shoot Curser");
    if (!shootCursor) shootCursor = FindSceneObject("Shoot Cursor");
    hintButton = component(FindSceneObject("Hint Button"), static_cast<engine::Button*>(nullptr));
    indicatorLimit = FindSceneObject("Indicator Limit");
    GameObject* indicator = FindSceneObject("HiderIndicator");
    hiderIndicator = indicator ? engine::RectTransform::Of(indicator->transform()) : nullptr;
    if (hiderIndicator) hiderIndicator->gameObject()->SetActive(false);
    spectateButton = FindSceneObject("Sepctate Button");
    if (!spectateButton) spectateButton = FindSceneObject("Spectate Button");
    overlayImage = FindSceneObject("Overlay Image");
    finalScreen = FindSceneObject("FinalScreen");
    reviewManager = component(finalScreen.get(), static_cast<ReviewManagerScript*>(nullptr));
    endGame = FindSceneObject("End Game");
    endGameButtons.clear();
    if (endGame) {
        endGame->SetActive(false);
        for (engine::Button* b : endGame->GetComponentsInChildren<engine::Button>(true))
            endGameButtons.push_back(b);
    }
    finalResultText =
        component(below(finalScreen.get(), "Result Text"), static_cast<engine::RichText*>(nullptr));
    finalAvatarHolder = transformOf(below(finalScreen.get(), "Avatar Holder"));
    finalAvatarTemplate = below(ObjectOf(finalAvatarHolder.get()), "Avatartarget");
    hiderSupporters = transformOf(FindSceneObject("Hider Supporters"));
    playerHunter = FindSceneObject("Player Hunter");
    playerHunterController = component(playerHunter.get(), static_cast<PlayerHunterController*>(nullptr));
    playerHider = FindSceneObject("Player Hider");
    hunterAi = FindSceneObject("Hunter AI");
    hunterBrain = component(hunterAi.get(), static_cast<HunterBrain*>(nullptr));
    waitingRoom = transformOf(FindSceneObject("Waiting-room"));
}

void GameplaySequenceController::CacheActorLists() {
    lobbyActors.clear();
    originalLobbyPositions.clear();
    if (lobbyCharacters) {
        for (int i = 0; i < lobbyCharacters->childCount(); ++i) {
            Transform* child = lobbyCharacters->GetChild(i);
            lobbyActors.push_back(child);
            originalLobbyPositions[child->instanceId()] = child->localPosition();
        }
        MovePlayerFirst();
    }
    decisionActors.clear();
    if (decisionCharacters) {
        for (int i = 0; i < decisionCharacters->childCount(); ++i) {
            Transform* child = decisionCharacters->GetChild(i);
            if (child == finger.get() || !child->GetComponent<engine::Animator>()) continue;
            decisionActors.push_back(child);
        }
    }
}

// The player's figure goes first, so that it owns card 0; the others keep their order.
void GameplaySequenceController::MovePlayerFirst() {
    for (size_t i = 0; i < lobbyActors.size(); ++i) {
        if (!IsPlayerActor(lobbyActors[i].get())) continue;
        if (i > 0) {
            auto player = lobbyActors[i];
            lobbyActors.erase(lobbyActors.begin() + static_cast<long>(i));
            lobbyActors.insert(lobbyActors.begin(), player);
        }
        return;
    }
}

void GameplaySequenceController::CacheAvatarCards() {
    avatarCards.clear();
    if (!playerAvatars) return;
    for (int i = 0; i < playerAvatars->childCount(); ++i) {
        Transform* card = playerAvatars->GetChild(i);
        if (FirstInHierarchy<engine::Image>(card)) avatarCards.push_back(card->gameObject());
    }
}

engine::Image* GameplaySequenceController::GetAvatarCardImage(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(avatarCards.size())) return nullptr;
    GameObject* card = avatarCards[static_cast<size_t>(cardIndex)].get();
    if (!card) return nullptr;
    Transform* avatar = FindDescendant(card->transform(), "Avatar");
    return avatar ? avatar->GetComponent<engine::Image>() : nullptr;
}

void GameplaySequenceController::ApplySavedPlayerProfile() {
    int index = PlayerProfile::AvatarIndex();
    playerAvatarSprite = nullptr;
    if (index >= 0 && index < static_cast<int>(profileAvatarSprites.size())) {
        playerAvatarSprite = profileAvatarSprites[static_cast<size_t>(index)];
    }
    if (playerAvatarSprite) {
        if (engine::Image* image = GetAvatarCardImage(0)) image->sprite = playerAvatarSprite;
    }
    const std::string playerName = PlayerProfile::PlayerName();
    SetPlayerActorName(lobbyActors, playerName);
    SetPlayerActorName(decisionActors, playerName);
}

void GameplaySequenceController::SetPlayerActorName(const std::vector<Ref<Transform>>& actors,
                                                    std::string_view playerName) {
    for (const auto& actor : actors) {
        if (!IsPlayerActor(actor.get())) continue;
        SetActorDisplayName(actor.get(), playerName);
        return;
    }
}

template <class T>
void GameplaySequenceController::Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
        int j = engine::Random::RangeInclusive(0, i);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

void GameplaySequenceController::RandomizeAiProfiles() {
    std::vector<std::string> names(AiNamePool.begin(), AiNamePool.end());
    Shuffle(names);
    std::vector<std::shared_ptr<engine::Sprite>> candidates;
    for (const auto& sprite : profileAvatarSprites) {
        if (!sprite || (playerAvatarSprite && sprite == playerAvatarSprite)) continue;
        if (std::find(candidates.begin(), candidates.end(), sprite) != candidates.end()) continue;
        candidates.push_back(sprite);
    }
    Shuffle(candidates);
    drawnAiNames.assign(lobbyActors.size(), std::string());
    for (size_t i = 1; i < lobbyActors.size(); ++i) {
        const std::string& name = names[(i - 1) % names.size()];
        drawnAiNames[i] = name;
        Transform* actor = lobbyActors[i].get();
        SetActorDisplayName(actor, name);
        for (const auto& decision : decisionActors) {
            if (!IsPlayerActor(decision.get()) && ActorsUseSameAiSlot(decision.get(), actor)) {
                SetActorDisplayName(decision.get(), name);
                break;
            }
        }
        if (!candidates.empty()) {
            if (engine::Image* image = GetAvatarCardImage(static_cast<int>(i))) {
                image->sprite = candidates[(i - 1) % candidates.size()];
            }
        }
    }
}

// The supporters that play the AI slots carry the same names as the roster, so that the
// knock-down message, the red card and the winner cards all name the same hider.
void GameplaySequenceController::NameSupportersAfterRoster() {
    if (!hiderSupporters) return;
    for (int s = 0; s < hiderSupporters->childCount(); ++s) {
        Transform* supporter = hiderSupporters->GetChild(s);
        if (!supporter->GetComponent<HiderTarget>()) continue;
        for (size_t i = 1; i < lobbyActors.size(); ++i) {
            Transform* actor = lobbyActors[i].get();
            if (IsPlayerActor(actor) || !ActorsUseSameAiSlot(supporter, actor)) continue;
            SetActorDisplayName(supporter, drawnAiNames[i]);
            break;
        }
    }
}

void GameplaySequenceController::PrepareRandomLobbyRevealOrder() {
    lobbyRevealOrder = lobbyActors;
    Shuffle(lobbyRevealOrder);
}

bool GameplaySequenceController::IsPlayerActor(const Transform* actor) {
    return actor && Names::EqualsIgnoreCase(actor->gameObject()->name(), "Player");
}

bool GameplaySequenceController::HasNamePart(const Transform* actor, std::string_view part) {
    return actor && Names::ContainsIgnoreCase(actor->gameObject()->name(), part);
}

bool GameplaySequenceController::ActorsUseSameAiSlot(const Transform* first, const Transform* second) {
    return HasNamePart(first, "Hands") == HasNamePart(second, "Hands") &&
           HasNamePart(first, "Sit") == HasNamePart(second, "Sit");
}

int GameplaySequenceController::GetAvatarCardIndex(const Transform* actor) const {
    if (!actor) return -1;
    if (IsPlayerActor(actor)) return 0;
    for (size_t i = 1; i < lobbyActors.size(); ++i) {
        if (ActorsUseSameAiSlot(actor, lobbyActors[i].get())) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<engine::Sprite> GameplaySequenceController::GetAvatarSprite(const Transform* actor) const {
    if (IsPlayerActor(actor) && playerAvatarSprite) return playerAvatarSprite;
    engine::Image* image = GetAvatarCardImage(GetAvatarCardIndex(actor));
    return image ? image->sprite : nullptr;
}

std::string GameplaySequenceController::GetActorDisplayName(Transform* actor) {
    if (!actor) return {};
    if (auto* label = FirstInHierarchy<engine::RichText>(actor)) {
        std::string shown = label->GetParsedText();
        if (!Names::Trimmed(shown).empty()) return shown;
    }
    return actor->gameObject()->name();
}

// A name is shown as written, never read as markup: a player may call themselves "<b>".
void GameplaySequenceController::SetActorDisplayName(Transform* actor, std::string_view name) {
    if (!actor) return;
    if (auto* label = FirstInHierarchy<engine::RichText>(actor))
        label->SetText(engine::RichText::EscapeMarkup(name));
}

void GameplaySequenceController::SetCard(GameObject* card, Transform* actor) {
    if (!card || !actor) return;
    if (auto* image = card->GetComponent<engine::Image>()) {
        if (auto sprite = GetAvatarSprite(actor)) image->sprite = sprite;
    }
    if (auto* label = FirstInHierarchy<engine::Text>(card->transform()))
        label->SetText(GetActorDisplayName(actor));
    card->SetActive(true);
}

void GameplaySequenceController::ConfigureHeader(Transform* selectedHunter) {
    SetCard(hunterPortrait ? hunterPortrait->gameObject() : nullptr, selectedHunter);
    hiderCards.clear();
    hiderCards.push_back(hiderCardTemplate);
    while (hiderCards.size() < 3 && hiderCardTemplate && hiderBg) {
        GameObject* copy = engine::Instantiate(hiderCardTemplate.get(), hiderBg.get());
        copy->SetName(fmt::format("Hiders Target {0}", hiderCards.size() + 1));
        copy->transform()->SetLocalScale(Vector3::one());
        hiderCards.push_back(copy);
    }
    size_t card = 0;
    for (const auto& actor : decisionActors) {
        if (actor == selectedHunter) continue;
        if (card >= hiderCards.size()) break;
        SetCard(hiderCards[card++].get(), actor.get());
    }
}

void GameplaySequenceController::ApplyLobbyPose(Transform* actor) {
    if (!actor || IsPlayerActor(actor)) return;
    auto* animator = actor->GetComponent<engine::Animator>();
    if (!animator) return;
    auto it = originalLobbyPositions.find(actor->instanceId());
    if (it != originalLobbyPositions.end()) actor->SetLocalPosition(it->second);
    int frame = StandingLobbyPoseFrames[engine::Random::Range(0, 2)];
    std::shared_ptr<engine::AnimationClip> clip = FindTake001Clip(*animator);
    float frameRate = clip ? std::max(1.0f, clip->frameRate) : 30.0f;
    float length = clip ? std::max(0.001f, clip->length) : 1.0f;
    animator->applyRootMotion = false;
    animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    animator->speed = 1.0f;
    animator->Play(LobbyPoseStateHash, 0,
                   engine::Mathf::Clamp01(static_cast<float>(frame) / frameRate / length));
    animator->Update(0.0f);
    animator->speed = 0.0f;
}

std::shared_ptr<engine::AnimationClip> GameplaySequenceController::FindTake001Clip(
    const engine::Animator& animator) {
    if (!animator.runtimeAnimatorController) return nullptr;
    for (const auto& clip : animator.runtimeAnimatorController->animationClips()) {
        if (clip && Names::ContainsIgnoreCase(clip->name, "Take 001")) return clip;
    }
    return nullptr;
}

void GameplaySequenceController::SetAvatarImagesActive(bool active) {
    for (int i = 0; i < static_cast<int>(avatarCards.size()); ++i) {
        if (avatarCards[static_cast<size_t>(i)]) avatarCards[static_cast<size_t>(i)]->SetActive(true);
        if (engine::Image* image = GetAvatarCardImage(i)) image->gameObject()->SetActive(active);
    }
}

void GameplaySequenceController::SetAvatarForActorActive(const Transform* actor, bool active) {
    int index = GetAvatarCardIndex(actor);
    engine::Image* image = GetAvatarCardImage(index);
    if (!image) return;
    avatarCards[static_cast<size_t>(index)]->SetActive(true);
    image->gameObject()->SetActive(active);
}

void GameplaySequenceController::SetIfPresent(GameObject* target, bool active) {
    if (target) target->SetActive(active);
}

void GameplaySequenceController::SetMainCanvasViews(const std::vector<GameObject*>& visibleObjects) {
    Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        GameObject* child = self->GetChild(i)->gameObject();
        if (child == fadeOverlay.get() || (messageText && child == messageText->gameObject())) continue;
        bool visible = std::find(visibleObjects.begin(), visibleObjects.end(), child) != visibleObjects.end();
        child->SetActive(visible);
    }
}

bool GameplaySequenceController::ValidateSceneReferences() const {
    return mainCamera && thirdPersonCamera && touchControlsPanel && lobbyUi && lobbyTimeText &&
           lobbyCharacters && decisionCharacters && finger && fingerTween && header && timerText &&
           hunterPortrait && hunterNameText && hiderBg && hiderCardTemplate && finalScreen &&
           finalResultText && finalAvatarHolder && finalAvatarTemplate && hiderSupporters && playerHunter &&
           playerHunterController && playerHider && hunterAi && hunterBrain && decisionActors.size() == 4;
}

// ---------------------------------------------------------------- pause contract

void GameplaySequenceController::SetMenuPaused(bool paused) {
    menuPauseRequested = paused;
    ApplyGameplayPauseState();
}

void GameplaySequenceController::SetCommercialPaused(bool paused) {
    commercialPauseRequested = paused;
    ApplyGameplayPauseState();
}

bool GameplaySequenceController::CanShowCommercialBreak() const {
    return currentState != SequenceState::Lobby && currentState != SequenceState::Complete && !endingMatch;
}

float GameplaySequenceController::GetGameplayDeltaTime() const {
    return IsGameplayPaused() ? 0.0f : engine::Time::deltaTime();
}

void GameplaySequenceController::ApplyGameplayPauseState() {
    // Once the end has begun nothing comes back: a resume from the HUD or the ad break keeps
    // the hunters stopped and the hider still.
    const bool paused = IsGameplayPaused() || endingMatch;
    if (hunterBrain && hunterAi && hunterAi->activeInHierarchy()) hunterBrain->SetPaused(paused);
    if (playerHunterController && playerHunter && playerHunter->activeInHierarchy()) {
        playerHunterController->SetCombatEnabled(!paused);
    }
    if (playerHider && playerHider->activeInHierarchy()) {
        auto* target = playerHider->GetComponent<HiderTarget>();
        bool move = !paused && !(target && target->IsCaught());
        if (auto* locomotion = playerHider->GetComponent<ThirdPersonController>()) locomotion->enabled = move;
        if (auto* climbing = playerHider->GetComponent<WallClimbController>()) climbing->enabled = move;
    }
}

// A pause already in force must hold over what the timeline switches on behind it.
void GameplaySequenceController::ReapplyPauseWhilePaused() {
    if (IsGameplayPaused()) ApplyGameplayPauseState();
}

// ---------------------------------------------------------------- sequence

engine::Routine GameplaySequenceController::RunMatchRoutine() {
    PrepareInitialState();
    co_await RunLobby();
    ApplySelectedModeAfterLobby();
    if (localPlayerIsHunter) {
        co_await RunPlayerHunterMatch();
    } else {
        co_await RunPlayerHiderMatch();
    }
}

void GameplaySequenceController::PrepareInitialState() {
    engine::Time::SetTimeScale(1.0f);
    endingMatch = false;
    if (thirdPersonCamera) thirdPersonCamera->enabled = false;
    if (mainCamera) {
        mainCamera->transform()->SetPositionAndRotation(lobbyCameraPosition,
                                                        engine::Quaternion::Euler(lobbyCameraRotation));
    }
    if (playerHunterController) playerHunterController->SetCombatEnabled(false);
    SetIfPresent(playerHunter.get(), false);
    SetIfPresent(playerHider.get(), false);
    if (hunterBrain) hunterBrain->startHunting = false;
    SetIfPresent(hunterAi.get(), false);
    if (hiderSupporters) {
        for (int i = 0; i < hiderSupporters->childCount(); ++i)
            hiderSupporters->GetChild(i)->gameObject()->SetActive(false);
    }
    SetIfPresent(ObjectOf(lobbyCharacters.get()), true);
    SetIfPresent(ObjectOf(decisionCharacters.get()), false);
    SetMainCanvasViews({lobbyUi.get()});
    SetIfPresent(touchControlsPanel.get(), false);
    SetIfPresent(overlayImage.get(), false);
    SetIfPresent(spectateButton.get(), false);
    SetAvatarImagesActive(false);
    for (const auto& actor : lobbyActors)
        SetIfPresent(ObjectOf(actor.get()), false);
    if (!lobbyRevealOrder.empty()) RevealLobbyActor(lobbyRevealOrder.front().get());
}

void GameplaySequenceController::RevealLobbyActor(Transform* actor) {
    if (!actor) return;
    actor->gameObject()->SetActive(true);
    ApplyLobbyPose(actor);
    SetAvatarForActorActive(actor, true);
}

engine::Routine GameplaySequenceController::RunLobby() {
    currentState = SequenceState::Lobby;
    co_await FadeTo(0.0f);
    const size_t n = lobbyRevealOrder.size();
    float elapsed = 0.0f;
    size_t next = n >= 1 ? 1 : 0;
    const float interval = n > 0 ? lobbyDuration / static_cast<float>(n) : lobbyDuration;
    while (elapsed < lobbyDuration) {
        if (lobbyTimeText) {
            lobbyTimeText->SetText(fmt::format("Starting in {0}s", CeilSeconds(lobbyDuration - elapsed)));
        }
        while (next < n && elapsed >= interval * static_cast<float>(next)) {
            RevealLobbyActor(lobbyRevealOrder[next].get());
            ++next;
        }
        elapsed += GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    if (lobbyTimeText) lobbyTimeText->SetText("Starting in 0s");
    co_await FadeTo(1.0f);
}

void GameplaySequenceController::ApplySelectedModeAfterLobby() {
    SetIfPresent(lobbyUi.get(), false);
    SetIfPresent(ObjectOf(lobbyCharacters.get()), false);
    SetIfPresent(ObjectOf(decisionCharacters.get()), false);
    SetMainCanvasViews({});
    localPlayerIsHunter = PlayerProfile::SelectedMode() == PlayerProfile::GameMode::Hunter;
    selectedHunterActor = nullptr;
    for (const auto& actor : decisionActors) {
        if (IsPlayerActor(actor.get()) == localPlayerIsHunter) {
            selectedHunterActor = actor;
            break;
        }
    }
    if (selectedHunterActor) ConfigureHeader(selectedHunterActor.get());
}

engine::Vector3 GameplaySequenceController::GetWaitingPosition() const {
    Transform* spot = waitingPlayerPosition ? waitingPlayerPosition.get() : waitingRoom.get();
    if (!spot) return playerHunterZonePosition;
    return spot->position() + Vector3::up() * waitingPlayerHeightOffset;
}

void GameplaySequenceController::Teleport(GameObject* actor, const Vector3& position,
                                          const engine::Quaternion& rotation) {
    if (!actor) return;
    // An enabled character controller would push the body back out; switch it off for the move.
    auto* controller = actor->GetComponent<engine::CharacterController>();
    if (controller && controller->enabled) {
        controller->enabled = false;
        actor->transform()->SetPositionAndRotation(position, rotation);
        controller->enabled = true;
    } else {
        actor->transform()->SetPositionAndRotation(position, rotation);
    }
}

void GameplaySequenceController::SetTimerText(const std::string& text) {
    if (timerText) timerText->SetText(text);
}

engine::Routine GameplaySequenceController::RunPlayerHunterMatch() {
    currentState = SequenceState::HunterWaiting;
    SetHunterMatchUi(false);
    playerHunterController->SetCombatEnabled(true);
    Teleport(playerHunter.get(), GetWaitingPosition(), playerHunterZoneRotation);
    playerHunter->SetActive(true);
    thirdPersonCamera->enabled = true;
    ReapplyPauseWhilePaused();
    co_await engine::NextFrame();

    playerHunterController->SetRoleActive(true);
    playerHunterController->SetCombatEnabled(true);
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    ShowGameplayMessage("Wait till Opponents hide");
    float elapsed = 0.0f;
    while (elapsed < hunterWaitingDuration) {
        SetTimerText(fmt::format("Hunting starts in {0}s", CeilSeconds(hunterWaitingDuration - elapsed)));
        elapsed += GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    co_await FadeTo(1.0f);

    Teleport(playerHunter.get(), playerHunterZonePosition, playerHunterZoneRotation);
    ActivateRandomSupporters(3);
    SetHunterMatchUi(true);
    playerHunterController->SetCombatEnabled(true);
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    ShowGameplayMessage("Start hunting");
    co_await RunMatchTimer(true);
}

void GameplaySequenceController::SetHunterMatchUi(bool showHint) {
    std::vector<GameObject*> views = {header.get(), shootButton.get(), shootButtonRight.get(),
                                      shootCursor.get()};
    if (showHint) {
        views.push_back(hintButton ? hintButton->gameObject() : nullptr);
        views.push_back(indicatorLimit.get());
    }
    SetMainCanvasViews(views);
    SetIfPresent(touchControlsPanel.get(), true);
    SetIfPresent(hintButton ? hintButton->gameObject() : nullptr, showHint);
    SetIfPresent(indicatorLimit.get(), showHint);
    if (!showHint) SetIfPresent(hiderIndicator ? hiderIndicator->gameObject() : nullptr, false);
    SetIfPresent(paintStuff.get(), false);
    SetIfPresent(paintButton.get(), false);
    SetIfPresent(spectateButton.get(), false);
    SetIfPresent(overlayImage.get(), false);
}

engine::Routine GameplaySequenceController::RunPlayerHiderMatch() {
    currentState = SequenceState::HiderHiding;
    SetHiderMatchUi();
    ActivateRandomSupporters(2);
    playerHider->SetActive(true);
    hunterBrain->startHunting = false;
    hunterAi->SetActive(false);
    thirdPersonCamera->enabled = true;
    ReapplyPauseWhilePaused();
    co_await engine::NextFrame();

    if (playerHider) {
        if (auto* refs = playerHider->GetComponent<CameraRefrences>()) {
            thirdPersonCamera->EnterThirdPersonMode(refs->cameraTarget, refs->cameraPivot);
        }
    }
    co_await FadeTo(0.0f);

    ShowGameplayMessage(fmt::format("Hunter is coming in {0}! Hide", CeilSeconds(hiderHideDuration)));
    float left = hiderHideDuration;
    while (left > 0.0f) {
        SetTimerText("Hide (" + FormatHideClock(left) + ")");
        left -= GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    SetTimerText("Hide (0:00)");
    co_await FadeTo(1.0f);

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayHuntersComing();
    hunterAi->SetActive(true);
    hunterBrain->startHunting = true;
    ReapplyPauseWhilePaused();
    co_await FadeTo(0.0f);

    ShowGameplayMessage("Hunter is Here !");
    co_await RunMatchTimer(false);
}

void GameplaySequenceController::SetHiderMatchUi() {
    SetMainCanvasViews({header.get()});
    SetIfPresent(touchControlsPanel.get(), true);
    SetIfPresent(paintButton.get(), true);
    SetIfPresent(emotesButton.get(), true);
    SetIfPresent(paintStuff.get(), false);
    SetIfPresent(shootButton.get(), false);
    SetIfPresent(shootButtonRight.get(), false);
    SetIfPresent(shootCursor.get(), false);
    SetIfPresent(overlayImage.get(), false);
    SetIfPresent(spectateButton.get(), false);
}

void GameplaySequenceController::ActivateRandomSupporters(int count) {
    activeSupporters.clear();
    std::vector<Ref<GameObject>> candidates;
    if (hiderSupporters) {
        for (int i = 0; i < hiderSupporters->childCount(); ++i) {
            GameObject* child = hiderSupporters->GetChild(i)->gameObject();
            child->SetActive(false);
            if (child->GetComponent<HiderTarget>()) candidates.push_back(child);
        }
    }
    Shuffle(candidates);
    // An AI hunter's own slot is not also played by a hider while others are free: that hider would
    // carry the hunter's name and own no header card.
    if (selectedHunterActor && !IsPlayerActor(selectedHunterActor.get())) {
        std::stable_partition(candidates.begin(), candidates.end(), [this](const Ref<GameObject>& candidate) {
            return !ActorsUseSameAiSlot(candidate->transform(), selectedHunterActor.get());
        });
    }
    for (size_t i = 0; i < candidates.size() && static_cast<int>(i) < count; ++i) {
        GameObject* supporter = candidates[i].get();
        supporter->SetActive(true);
        if (!supporter->GetComponent<HiderWhistleEmitter>()) supporter->AddComponent<HiderWhistleEmitter>();
        activeSupporters.push_back(supporter);
    }
    if (static_cast<int>(candidates.size()) < count) {
        engine::Log::Error(
            fmt::format(
                "GamePlay requested {0} Hider Supporters but only found {1} valid HiderTarget objects.",
                count, candidates.size()),
            this);
    }
}

void GameplaySequenceController::HideCaughtPlayerEmotes() {
    if (!playerHider) return;
    auto* target = playerHider->GetComponent<HiderTarget>();
    if (target && target->IsCaught()) SetIfPresent(emotesButton.get(), false);
}

engine::Routine GameplaySequenceController::RunMatchTimer(bool playerIsHunter) {
    currentState = SequenceState::Match;
    float left = matchDuration;
    while (left > 0.0f && HiderTarget::RemainingActiveCount() > 0) {
        if (!playerIsHunter) HideCaughtPlayerEmotes();
        // Once the end has begun its "VICTORY" or "DEFEAT" stays in the header.
        if (!endingMatch) SetTimerText(FormatClock(left));
        left -= GetGameplayDeltaTime();
        co_await engine::NextFrame();
    }
    if (!playerIsHunter) HideCaughtPlayerEmotes();
    const bool huntersWon = HiderTarget::RemainingActiveCount() <= 0;
    const bool victory = playerIsHunter ? huntersWon : !huntersWon;
    co_await EndMatch(victory, huntersWon);
}

std::string GameplaySequenceController::FormatClock(float seconds) {
    int whole = CeilSeconds(seconds);
    return fmt::format("{0:02}:{1:02}", whole / 60, whole % 60);
}

std::string GameplaySequenceController::FormatHideClock(float seconds) {
    int whole = CeilSeconds(seconds);
    return fmt::format("{0}:{1:02}", whole / 60, whole % 60);
}

// ---------------------------------------------------------------- knock-downs and the end

void GameplaySequenceController::HandleHiderKnockedDown(HiderTarget* hider) {
    if (!hider || currentState == SequenceState::Complete) return;
    const bool isPlayer = playerHider && hider->gameObject() == playerHider.get();
    std::string name = isPlayer ? PlayerProfile::PlayerName() : GetActorDisplayName(hider->transform());
    if (isPlayer) {
        SetIfPresent(endGame.get(), true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(audio->panelOpen);
    }
    SetKnockedDownHeaderAvatarRed(hider, name);
    ShowGameplayMessage(engine::RichText::EscapeMarkup(name) + " is Down");
}

void GameplaySequenceController::SetKnockedDownHeaderAvatarRed(HiderTarget* knockedDownHider,
                                                               const std::string& hiderName) {
    const engine::Color red(1, 0, 0, 1);
    for (const auto& card : hiderCards) {
        if (!card) continue;
        auto* label = FirstInHierarchy<engine::Text>(card->transform());
        if (!label) continue;
        if (Names::EqualsIgnoreCase(label->text(), hiderName)) {
            if (auto* image = card->GetComponent<engine::Image>()) image->SetColor(red);
            return;
        }
    }
    const bool isPlayer = playerHider && knockedDownHider->gameObject() == playerHider.get();
    Transform* figure = nullptr;
    for (const auto& actor : decisionActors) {
        if (!actor || actor == selectedHunterActor) continue;
        // An AI hider is never matched to the player's own figure.
        bool matches = isPlayer ? IsPlayerActor(actor.get())
                                : !IsPlayerActor(actor.get()) &&
                                      ActorsUseSameAiSlot(actor.get(), knockedDownHider->transform());
        if (matches) {
            figure = actor.get();
            break;
        }
    }
    if (!figure) return;
    size_t count = 0;
    for (const auto& actor : decisionActors) {
        if (actor == selectedHunterActor) continue;
        if (actor.get() == figure) {
            if (count < hiderCards.size() && hiderCards[count]) {
                if (auto* image = hiderCards[count]->GetComponent<engine::Image>()) image->SetColor(red);
            }
            return;
        }
        ++count;
    }
}

void GameplaySequenceController::FinishCaughtPlayerMatch() {
    if (endingMatch || localPlayerIsHunter || !playerHider) return;
    auto* target = playerHider->GetComponent<HiderTarget>();
    if (!target || !target->IsCaught()) return;
    SetIfPresent(endGame.get(), false);
    StartRoutine(EndMatch(false, true));
}

engine::Routine GameplaySequenceController::EndMatch(bool victory, bool huntersWon) {
    if (endingMatch) co_return;
    endingMatch = true;
    currentState = SequenceState::Complete;
    SetTimerText(victory ? "VICTORY" : "DEFEAT");
    if (hunterBrain) hunterBrain->startHunting = false;
    if (playerHunterController) playerHunterController->SetCombatEnabled(false);
    if (playerHider) {
        if (auto* locomotion = playerHider->GetComponent<ThirdPersonController>())
            locomotion->enabled = false;
        // Climbing goes with locomotion: left on, it would keep scanning and bring "Go Up button"
        // back over the end of the match.
        if (auto* climbing = playerHider->GetComponent<WallClimbController>()) climbing->enabled = false;
        // Paint mode ends with the match, before the controls are hidden below, so that leaving
        // it does not bring the movement controls back over the final screen.
        if (auto* target = playerHider->GetComponent<HiderTarget>()) {
            if (target->selfPaintingController) target->selfPaintingController->ExitPaintMode();
        }
    }
    for (GameObject* go : {shootButton.get(), shootButtonRight.get(), shootCursor.get(), paintStuff.get(),
                           paintButton.get(), emotesButton.get(), spectateButton.get(), overlayImage.get(),
                           hintButton ? hintButton->gameObject() : nullptr, indicatorLimit.get()}) {
        SetIfPresent(go, false);
    }
    SetIfPresent(touchControlsPanel.get(), false);
    for (HunterProjectile* projectile : engine::FindObjectsOfType<HunterProjectile>(true)) {
        engine::Destroy(projectile->gameObject());
    }
    ShowGameplayMessage("Game ended");
    co_await engine::Seconds(3.0);
    HideGameplayMessage();
    co_await FadeTo(1.0f);
    ShowFinalScreen(huntersWon);
    co_await engine::RealSeconds(0.25);
    co_await FadeTo(0.0f);
}

void GameplaySequenceController::ShowFinalScreen(bool huntersWon) {
    if (finalResultText) finalResultText->SetText(huntersWon ? "Hunters Won!" : "Hiders Won!");
    std::vector<Transform*> winners;
    if (huntersWon) {
        if (selectedHunterActor) winners.push_back(selectedHunterActor.get());
    } else {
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
            if (actor == selectedHunterActor || actor.get() == playerFigure) continue;
            winners.push_back(actor.get());
        }
    }
    std::vector<GameObject*> cards;
    if (finalAvatarTemplate) cards.push_back(finalAvatarTemplate.get());
    while (finalAvatarTemplate && finalAvatarHolder && cards.size() < std::max<size_t>(1, winners.size())) {
        GameObject* copy = engine::Instantiate(finalAvatarTemplate.get(), finalAvatarHolder.get());
        copy->SetName(fmt::format("Avatartarget {0}", cards.size() + 1));
        copy->transform()->SetLocalScale(Vector3::one());
        cards.push_back(copy);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        bool shown = i < winners.size();
        cards[i]->SetActive(shown);
        if (shown) SetFinalAvatarCard(cards[i], winners[i]);
    }
    SetMainCanvasViews({finalScreen.get()});
    SetIfPresent(finalScreen.get(), true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(audio->panelOpen);
    if (reviewManager) reviewManager->NotifyGameFinished();
}

void GameplaySequenceController::SetFinalAvatarCard(GameObject* card, Transform* actor) {
    if (!card || !actor) return;
    if (auto* image = card->GetComponent<engine::Image>()) {
        if (auto sprite = GetAvatarSprite(actor)) image->sprite = sprite;
    }
    Transform* nameObject = FindDescendant(card->transform(), "Avatar Name");
    auto* label = nameObject ? nameObject->GetComponent<engine::RichText>() : nullptr;
    if (!label) return;
    std::string name = IsPlayerActor(actor) ? PlayerProfile::PlayerName() : GetActorDisplayName(actor);
    label->SetText(engine::RichText::EscapeMarkup(name));
}

// ---------------------------------------------------------------- presentation

void GameplaySequenceController::CreateFadeOverlay() {
    auto* go = GameObject::Create("Gameplay Fade");
    auto* rect = go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(transform(), false);
    rect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect->SetOffsetMin(Vector2(0, 0));
    rect->SetOffsetMax(Vector2(0, 0));
    go->transform()->SetAsLastSibling();
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(engine::Color(0, 0, 0, 1));
    image->raycastTarget = true;
    fadeOverlay = go;
    fadeImage = image;
}

engine::Routine GameplaySequenceController::FadeTo(float targetAlpha) {
    if (!fadeImage) co_return;
    fadeImage->transform()->SetAsLastSibling();
    engine::Color color = fadeImage->color();
    const float start = color.a;
    float elapsed = 0.0f;
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        float progress = fadeDuration <= 0.0f ? 1.0f : engine::Mathf::Clamp01(elapsed / fadeDuration);
        color.a = start + (targetAlpha - start) * progress;
        if (fadeImage) fadeImage->SetColor(color);
        co_await engine::NextFrame();
    }
    if (!fadeImage) co_return;
    color.a = targetAlpha;
    fadeImage->SetColor(color);
    fadeImage->raycastTarget = targetAlpha > 0.01f;
}

void GameplaySequenceController::ShowGameplayMessage(std::string_view message) {
    if (!messageText || Names::Trimmed(message).empty()) return;
    HideGameplayMessage();
    messageText->gameObject()->SetActive(true);
    messageText->SetAlpha(1.0f);
    messageText->SetText(std::string(message));
    messageText->ForceMeshUpdate();
    messageRunning = true;
    messageRoutine = StartRoutine(AnimateGameplayMessage());
}

void GameplaySequenceController::HideGameplayMessage() {
    if (messageRunning) {
        StopRoutine(messageRoutine);
        messageRoutine = {};
        messageRunning = false;
    }
    if (messageText) {
        engine::Tween::Kill(messageText);
        messageText->gameObject()->SetActive(false);
    }
}

float GameplaySequenceController::OutBack(float value) {
    const float c1 = 1.70158f;
    const float c3 = c1 + 1.0f;
    float u = value - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

engine::Routine GameplaySequenceController::AnimateGameplayMessage() {
    Ref<engine::RichText> label = messageText;
    auto& info = label->textInfo();
    std::vector<std::vector<Vector3>> rest;
    for (const auto& mesh : info.meshInfo)
        rest.push_back(mesh.vertices);
    const int n = info.characterCount;
    const float popIn = 0.035f * static_cast<float>(std::max(0, n - 1)) + 0.32f;
    float elapsed = 0.0f;
    while (elapsed < popIn) {
        elapsed += engine::Time::deltaTime();
        auto& now = label->textInfo();
        for (int i = 0; i < n && i < static_cast<int>(now.characterInfo.size()); ++i) {
            const auto& ch = now.characterInfo[static_cast<size_t>(i)];
            if (!ch.isVisible) continue;
            size_t m = static_cast<size_t>(ch.materialReferenceIndex);
            size_t v = static_cast<size_t>(ch.vertexIndex);
            if (m >= rest.size() || v + 3 >= rest[m].size() || m >= now.meshInfo.size()) continue;
            float progress = engine::Mathf::Clamp01((elapsed - 0.035f * static_cast<float>(i)) / 0.32f);
            float s = OutBack(progress);
            Vector3 centre = (rest[m][v] + rest[m][v + 2]) * 0.5f;
            for (size_t k = 0; k < 4; ++k)
                now.meshInfo[m].vertices[v + k] = centre + (rest[m][v + k] - centre) * s;
        }
        label->UpdateVertexData(engine::RichText::VertexData::Positions);
        co_await engine::NextFrame();
        if (!label) co_return;
    }
    co_await engine::Seconds(5.0);
    if (!label) co_return;
    auto fade = engine::Tween::To([label] { return label ? label->alpha() : 0.0f; },
                                  [label](float a) {
                                      if (label) label->SetAlpha(a);
                                  },
                                  0.0f, 0.25f);
    fade->SetTarget(Ref<engine::Object>(label.get()));
    co_await engine::WaitForTween(fade);
    messageRunning = false;
    messageRoutine = {};
    if (label) label->gameObject()->SetActive(false);
}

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
    if (!localPlayerIsHunter || currentState != SequenceState::Match || !hiderIndicator) return;
    if (!FindNearestActiveHider()) return;
    hiderIndicator->gameObject()->SetActive(true);
    UpdateHiderIndicator();
}

void GameplaySequenceController::LateUpdate() {
    if (hiderIndicator && hiderIndicator->gameObject()->activeSelf()) UpdateHiderIndicator();
}

HiderTarget* GameplaySequenceController::FindNearestActiveHider() const {
    if (!playerHunter) return nullptr;
    HiderTarget* best = nullptr;
    float bestDistance = 0.0f;
    const Vector3 from = playerHunter->transform()->position();
    for (const auto& supporter : activeSupporters) {
        if (!supporter || !supporter->activeInHierarchy()) continue;
        auto* target = supporter->GetComponent<HiderTarget>();
        if (!target || target->IsCaught()) continue;
        float d = (target->AimPoint() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = target;
            bestDistance = d;
        }
    }
    return best;
}

void GameplaySequenceController::UpdateHiderIndicator() {
    HiderTarget* target = FindNearestActiveHider();
    engine::RectTransform* bounds = hiderIndicator->parentRect();
    if (!target || !mainCamera || !bounds) {
        hiderIndicator->gameObject()->SetActive(false);
        return;
    }
    Vector3 screen = mainCamera->WorldToScreenPoint(target->AimPoint());
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(bounds, Vector2(screen.x, screen.y),
                                                                     local);
    engine::Rect r = bounds->rect();
    Vector2 centre = r.center();
    Vector2 d = local - centre;
    if (screen.z < 0.0f) d = d * -1.0f;
    if (d.sqrMagnitude() < 0.001f) d = Vector2(1, 0);
    Vector2 arrowSize = hiderIndicator->rect().size();
    float roomX = std::max(0.0f, r.width * 0.5f - arrowSize.x * 0.5f);
    float roomY = std::max(0.0f, r.height * 0.5f - arrowSize.y * 0.5f);
    float k = 1.0f;
    if (std::fabs(d.x) > 0.001f) k = std::min(k, roomX / std::fabs(d.x));
    if (std::fabs(d.y) > 0.001f) k = std::min(k, roomY / std::fabs(d.y));
    hiderIndicator->SetAnchoredPosition(centre + d * k);
    hiderIndicator->SetLocalRotation(
        engine::Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
}
