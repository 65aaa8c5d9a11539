#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class RichText;
class Scene;
class Text;
class Transform;
class TweenAnimation;
}  // namespace engine
class HunterBrain;
class PlayerHunterController;
class ReviewManagerScript;
class ThirdPersonCamera;

// The "GamePlay" scene's objects the match works with, found once by name when the match wakes.
// Every reference may be empty; HasRequiredObjects says whether the ones the match cannot run without
// were all found.
class GameplaySceneBinding {
public:
    // Caches the scene's objects by name, then resolves every reference. Binding also hides the
    // message, the hint arrow and the caught player's panel, which start out of sight.
    void Bind(engine::Scene& scene);
    bool HasRequiredObjects() const;

    // Scene lookups by trimmed name without regard to case: the cached first object of the scene
    // under a name, and the first match depth-first below a root (the root itself first).
    engine::GameObject* FindSceneObject(std::string_view objectName) const;
    static engine::Transform* FindDescendant(engine::Transform* root, std::string_view objectName);

    // World
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<ThirdPersonCamera> thirdPersonCamera;
    engine::Ref<engine::Transform> lobbyCharacters;
    engine::Ref<engine::Transform> decisionCharacters;
    engine::Ref<engine::Transform> finger;
    engine::Ref<engine::TweenAnimation> fingerTween;
    engine::Ref<engine::Transform> hiderSupporters;
    engine::Ref<engine::GameObject> playerHunter;
    engine::Ref<PlayerHunterController> playerHunterController;
    engine::Ref<engine::GameObject> playerHider;
    engine::Ref<engine::GameObject> hunterAi;
    engine::Ref<HunterBrain> hunterBrain;
    engine::Ref<engine::Transform> waitingRoom;

    // Lobby screen
    engine::Ref<engine::GameObject> lobbyUi;
    engine::Ref<engine::Text> lobbyTimeText;
    engine::Ref<engine::Transform> playerAvatars;

    // Header
    engine::Ref<engine::GameObject> header;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> hunterPortrait;
    engine::Ref<engine::Text> hunterNameText;
    engine::Ref<engine::Transform> hiderBg;
    engine::Ref<engine::GameObject> hiderCardTemplate;

    // Match controls
    engine::Ref<engine::GameObject> touchControlsPanel;
    engine::Ref<engine::RichText> messageText;
    engine::Ref<engine::GameObject> paintStuff;
    engine::Ref<engine::GameObject> paintButton;
    engine::Ref<engine::GameObject> emotesButton;
    engine::Ref<engine::GameObject> shootButton;
    engine::Ref<engine::GameObject> shootButtonRight;
    engine::Ref<engine::GameObject> shootCursor;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::GameObject> indicatorLimit;
    engine::Ref<engine::RectTransform> hiderIndicator;
    engine::Ref<engine::GameObject> spectateButton;
    engine::Ref<engine::GameObject> overlayImage;
    engine::Ref<engine::GameObject> endGame;
    std::vector<engine::Ref<engine::Button>> endGameButtons;

    // Final screen
    engine::Ref<engine::GameObject> finalScreen;
    engine::Ref<ReviewManagerScript> reviewManager;
    engine::Ref<engine::RichText> finalResultText;
    engine::Ref<engine::Transform> finalAvatarHolder;
    engine::Ref<engine::GameObject> finalAvatarTemplate;

private:
    void CacheSceneObjectsByName(engine::Scene& scene);
    void ResolveSceneReferences();

    struct NameHash {
        size_t operator()(const std::string& s) const;
    };
    struct NameEqual {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    // Trimmed names; the first object in depth-first scene order keeps a name.
    std::unordered_map<std::string, engine::Ref<engine::GameObject>, NameHash, NameEqual> sceneObjectsByName;
};
