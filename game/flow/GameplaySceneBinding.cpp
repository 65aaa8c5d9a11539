/*
 * Walks the scene once to index its objects by name, then fills the references from that index and
 * from searches below objects already found. A missing object never stops the binding: the helpers
 * pass null along, and everything looked up beneath it stays empty too. HasRequiredObjects is
 * therefore the check to make after Bind and before using the references. Binding also switches a
 * few objects off, so it changes the scene as well as reading it.
 */
#include "game/flow/GameplaySceneBinding.h"

#include "engine/core/Names.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/PlayerHunterController.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/GameplayNames.h"
#include "game/frontend/ReviewManagerScript.h"

using engine::GameObject;
using engine::Names;
using engine::Transform;
namespace names = GameplayNames;

namespace {

// This and the next three helpers accept null and return null, so lookups can be chained without a
// test at each step.
template <class T>
T* ComponentOf(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}

Transform* TransformOf(GameObject* go) {
    return go ? go->transform() : nullptr;
}

GameObject* Below(GameObject* parent, std::string_view name) {
    return parent ? ObjectOf(GameplaySceneBinding::FindDescendant(parent->transform(), name)) : nullptr;
}

}  // namespace

// Must agree with NameEqual: names that differ only in case have to hash alike, or the map would
// miss them.
size_t GameplaySceneBinding::NameHash::operator()(const std::string& s) const {
    return Names::HashIgnoreCase(s);
}

bool GameplaySceneBinding::NameEqual::operator()(const std::string& a, const std::string& b) const {
    return Names::EqualsIgnoreCase(a, b);
}

void GameplaySceneBinding::Bind(engine::Scene& scene) {
    CacheSceneObjectsByName(scene);
    ResolveSceneReferences();
}

// Visits every object below the roots whether active or not, so objects that start hidden can be
// found too.
void GameplaySceneBinding::CacheSceneObjectsByName(engine::Scene& scene) {
    sceneObjectsByName.clear();
    std::vector<Transform*> stack;
    // The stack pops its last entry first, so roots and children are pushed in reverse. With roots
    // A and B, A and its whole subtree are visited before B.
    for (int r = scene.rootCount() - 1; r >= 0; --r)
        stack.push_back(scene.GetRoot(r)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        std::string key(Names::Trimmed(t->gameObject()->name()));
        // emplace leaves an existing entry alone, which is what lets the first object keep a
        // shared name.
        sceneObjectsByName.emplace(key, t->gameObject());
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
}

GameObject* GameplaySceneBinding::FindSceneObject(std::string_view objectName) const {
    std::string_view key = Names::Trimmed(objectName);
    // A blank name finds nothing, even if the scene holds objects with blank names.
    if (key.empty()) return nullptr;
    auto it = sceneObjectsByName.find(std::string(key));
    return it == sceneObjectsByName.end() ? nullptr : it->second.get();
}

// Searches the hierarchy under root without the cache, so it can reach an object whose name was
// already taken elsewhere in the scene.
Transform* GameplaySceneBinding::FindDescendant(Transform* root, std::string_view objectName) {
    if (!root) return nullptr;
    return Names::FindDeep(root, objectName);
}

// Order matters here: the lobby UI, decision characters, header and final screen must be resolved
// before the parts searched for below them. Names looked up through FindSceneObject need to be
// unique in the scene, or at least come first in it.
void GameplaySceneBinding::ResolveSceneReferences() {
    GameObject* cam = FindSceneObject(names::kMainCamera);
    mainCamera = ComponentOf<engine::Camera>(cam);
    thirdPersonCamera = ComponentOf<ThirdPersonCamera>(cam);
    touchControlsPanel = FindSceneObject(engine::VirtualInput::kPanelName);
    lobbyUi = FindSceneObject(names::kLobbyUi);
    lobbyTimeText = ComponentOf<engine::Text>(Below(lobbyUi.get(), names::kLobbyTimeLeft));
    lobbyCharacters = TransformOf(FindSceneObject(names::kLobbyCharacters));
    decisionCharacters = TransformOf(FindSceneObject(names::kDecisionCharacters));
    // Looked up below the decision characters, so a like-named object elsewhere in the scene can't
    // be taken for it.
    finger = TransformOf(Below(ObjectOf(decisionCharacters.get()), names::kFinger));
    fingerTween = ComponentOf<engine::TweenAnimation>(ObjectOf(finger.get()));
    playerAvatars = TransformOf(FindSceneObject(names::kPlayerAvatars));
    header = FindSceneObject(names::kHeader);
    messageText = ComponentOf<engine::RichText>(FindSceneObject(names::kMessageText));
    // Hiding the object keeps the reference valid; the message presenter switches it on again when
    // there is something to show.
    if (messageText) messageText->gameObject()->SetActive(false);
    timerText = ComponentOf<engine::Text>(Below(header.get(), names::kTimerText));
    GameObject* hunterTarget = Below(header.get(), names::kHunterTarget);
    hunterPortrait = ComponentOf<engine::Image>(hunterTarget);
    // Passing true includes inactive children, so a name text that starts hidden is still found.
    hunterNameText = hunterTarget ? hunterTarget->GetComponentInChildren<engine::Text>(true) : nullptr;
    hiderBg = TransformOf(Below(header.get(), names::kHiderBg));
    hiderCardTemplate = Below(ObjectOf(hiderBg.get()), names::kHiderCard);
    paintStuff = FindSceneObject(names::kPaintStuff);
    paintButton = FindSceneObject(names::kPaintButton);
    emotesButton = FindSceneObject(names::kEmotesButton);
    shootButton = FindSceneObject(names::kShootButton);
    shootButtonRight = FindSceneObject(names::kShootButtonRight);
    shootCursor = FindSceneObject(names::kShootCursor);
    // The alternative spelling is tried only when the first finds nothing; the spectate button
    // below works the same way.
    if (!shootCursor) shootCursor = FindSceneObject(names::kShootCursorAlt);
    hintButton = ComponentOf<engine::Button>(FindSceneObject(names::kHintButton));
    indicatorLimit = FindSceneObject(names::kIndicatorLimit);
    GameObject* indicator = FindSceneObject(names::kHiderIndicator);
    hiderIndicator = indicator ? engine::RectTransform::Of(indicator->transform()) : nullptr;
    if (hiderIndicator) hiderIndicator->gameObject()->SetActive(false);
    spectateButton = FindSceneObject(names::kSpectateButton);
    if (!spectateButton) spectateButton = FindSceneObject(names::kSpectateButtonAlt);
    overlayImage = FindSceneObject(names::kOverlayImage);
    finalScreen = FindSceneObject(names::kFinalScreen);
    reviewManager = ComponentOf<ReviewManagerScript>(finalScreen.get());
    endGame = FindSceneObject(names::kEndGame);
    // The buttons are appended, so a second Bind would list them twice without this.
    endGameButtons.clear();
    if (endGame) {
        endGame->SetActive(false);
        // The panel has just been switched off, so the search has to include inactive objects.
        for (engine::Button* b : endGame->GetComponentsInChildren<engine::Button>(true))
            endGameButtons.push_back(b);
    }
    finalResultText = ComponentOf<engine::RichText>(Below(finalScreen.get(), names::kResultText));
    finalAvatarHolder = TransformOf(Below(finalScreen.get(), names::kAvatarHolder));
    finalAvatarTemplate = Below(ObjectOf(finalAvatarHolder.get()), names::kFinalAvatar);
    hiderSupporters = TransformOf(FindSceneObject(names::kHiderSupporters));
    playerHunter = FindSceneObject(names::kPlayerHunter);
    playerHunterController = ComponentOf<PlayerHunterController>(playerHunter.get());
    playerHider = FindSceneObject(names::kPlayerHider);
    hunterAi = FindSceneObject(names::kHunterAi);
    hunterBrain = ComponentOf<HunterBrain>(hunterAi.get());
    waitingRoom = TransformOf(FindSceneObject(names::kWaitingRoom));
}

// Leaves out the message text, player avatars, waiting room, review manager and the match controls
// other than the touch panel. Those may be empty even when this returns true, so code using them
// must test them itself. A new reference the match can't do without has to be added here.
bool GameplaySceneBinding::HasRequiredObjects() const {
    return mainCamera && thirdPersonCamera && touchControlsPanel && lobbyUi && lobbyTimeText &&
           lobbyCharacters && decisionCharacters && finger && fingerTween && header && timerText &&
           hunterPortrait && hunterNameText && hiderBg && hiderCardTemplate && finalScreen &&
           finalResultText && finalAvatarHolder && finalAvatarTemplate && hiderSupporters && playerHunter &&
           playerHunterController && playerHider && hunterAi && hunterBrain;
}
