#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class AnimationClip;
class Button;
class Camera;
class Image;
class RichText;
class RectTransform;
class Sprite;
class Text;
class TweenAnimation;
}  // namespace engine
class HiderTarget;
class HunterBrain;
class PlayerHunterController;
class ReviewManagerScript;
class ThirdPersonCamera;

// Drives one match in the "GamePlay" scene: binds the scene by name, builds the four-actor roster,
// runs the lobby, the player's side and the match clock, reacts to knock-downs, ends the match
// with its final screen, and owns the match pause. It sits on the match canvas, whose direct
// children are the screens it switches, and runs before every other component of the scene.
class GameplaySequenceController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(GameplaySequenceController, -1000)
    PLEXO_SINGLE_INSTANCE()

    enum class SequenceState {
        Lobby = 0,
        HunterDecision = 1,
        HunterWaiting = 2,
        HiderHiding = 3,
        Match = 4,
        Complete = 5
    };

    // Display names of the AI actors, drawn without repeats for each match.
    static constexpr std::array<std::string_view, 18> AiNamePool = {
        "Oliver", "Amelia", "Ethan", "Sophia", "Noah", "Ava",   "Lucas", "Mia",   "Henry",
        "Chloe",  "Jack",   "Grace", "Leo",    "Lily", "James", "Ella",  "Mason", "Ruby"};
    // The two frames of the lobby's standing pose.
    static constexpr int StandingLobbyPoseFrames[2] = {0, 6};
    static constexpr int LobbyPoseStateHash = engine::Animator::StringToHash("Base Layer.Take 001");

    SequenceState CurrentState() const { return currentState; }
    bool LocalPlayerIsHunter() const { return localPlayerIsHunter; }

    // The pause contract: two independent requests; the match is paused while either is set.
    void SetMenuPaused(bool paused);
    void SetCommercialPaused(bool paused);
    bool IsGameplayPaused() const { return menuPauseRequested || commercialPauseRequested; }
    bool CanShowCommercialBreak() const;
    // The countdowns' time step: 0 while paused, else the frame's scaled step.
    float GetGameplayDeltaTime() const;
    void ApplyGameplayPauseState();

    void HandleHiderKnockedDown(HiderTarget* hider);
    void FinishCaughtPlayerMatch();
    engine::Routine EndMatch(bool victory, bool huntersWon);
    void ShowHiderHint();

    void ShowGameplayMessage(std::string_view message);
    void HideGameplayMessage();
    engine::Routine FadeTo(float targetAlpha);

    static std::string FormatClock(float seconds);
    static std::string FormatHideClock(float seconds);
    static float OutBack(float value);

    // Set with the scene.
    std::vector<std::shared_ptr<engine::Sprite>> profileAvatarSprites;
    engine::Ref<engine::GameObject> hunterHitEffect;
    engine::Ref<engine::GameObject> hunterMuzzleEffect;
    engine::Ref<engine::GameObject> hunterProjectileEffect;
    engine::Ref<engine::Transform> playerInZonePosition;
    float lobbyDuration = 12.0f;          // seconds of unpaused match time
    float hunterWaitingDuration = 10.0f;  // seconds of unpaused match time
    float hiderHideDuration = 60.0f;      // seconds of unpaused match time
    float matchDuration = 120.0f;         // seconds of unpaused match time
    engine::Vector3 lobbyCameraPosition{-5.56f, 5.59f, 119.876f};
    engine::Vector3 lobbyCameraRotation{11.239f, -39.487f, -0.784f};  // Euler degrees
    engine::Ref<engine::Transform> waitingPlayerPosition;
    float waitingPlayerHeightOffset = 0.64f;  // metres
    float fadeDuration = 0.45f;               // real seconds

    // Scene lookups by trimmed name without regard to case: the cached first object of the scene
    // under a name, and the first match depth-first below a root (the root itself first).
    engine::GameObject* FindSceneObject(std::string_view objectName) const;
    static engine::Transform* FindDescendant(engine::Transform* root, std::string_view objectName);

    // Read by tests and tools.
    const std::vector<engine::Ref<engine::Transform>>& LobbyActors() const { return lobbyActors; }
    const std::vector<engine::Ref<engine::Transform>>& LobbyRevealOrder() const { return lobbyRevealOrder; }
    const std::vector<engine::Ref<engine::Transform>>& DecisionActors() const { return decisionActors; }
    const std::vector<engine::Ref<engine::GameObject>>& ActiveSupporters() const { return activeSupporters; }
    const std::vector<engine::Ref<engine::GameObject>>& HiderCards() const { return hiderCards; }
    engine::Transform* SelectedHunterActor() const { return selectedHunterActor.get(); }
    engine::Image* FadeImage() const { return fadeImage.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Binding and roster
    void CacheSceneObjectsByName();
    void ResolveSceneReferences();
    void CacheActorLists();
    void MovePlayerFirst();
    void CacheAvatarCards();
    void ApplySavedPlayerProfile();
    static void SetPlayerActorName(const std::vector<engine::Ref<engine::Transform>>& actors,
                                   std::string_view playerName);
    void RandomizeAiProfiles();
    void NameSupportersAfterRoster();
    void PrepareRandomLobbyRevealOrder();
    void CreateFadeOverlay();
    bool ValidateSceneReferences() const;
    static void SetIfPresent(engine::GameObject* target, bool active);
    void SetMainCanvasViews(const std::vector<engine::GameObject*>& visibleObjects);
    static bool IsPlayerActor(const engine::Transform* actor);
    static bool HasNamePart(const engine::Transform* actor, std::string_view part);
    static bool ActorsUseSameAiSlot(const engine::Transform* first, const engine::Transform* second);
    int GetAvatarCardIndex(const engine::Transform* actor) const;
    engine::Image* GetAvatarCardImage(int cardIndex) const;
    std::shared_ptr<engine::Sprite> GetAvatarSprite(const engine::Transform* actor) const;
    static std::string GetActorDisplayName(engine::Transform* actor);
    static void SetActorDisplayName(engine::Transform* actor, std::string_view name);
    void SetCard(engine::GameObject* card, engine::Transform* actor);
    void ConfigureHeader(engine::Transform* selectedHunter);
    void ApplyLobbyPose(engine::Transform* actor);
    static std::shared_ptr<engine::AnimationClip> FindTake001Clip(const engine::Animator& animator);
    void SetAvatarForActorActive(const engine::Transform* actor, bool active);
    void SetAvatarImagesActive(bool active);
    template <class T>
    static void Shuffle(std::vector<T>& items);

    // Sequence and clock
    engine::Routine RunMatchRoutine();
    void PrepareInitialState();
    void RevealLobbyActor(engine::Transform* actor);
    engine::Routine RunLobby();
    void ApplySelectedModeAfterLobby();
    engine::Routine RunPlayerHunterMatch();
    engine::Routine RunPlayerHiderMatch();
    engine::Routine RunMatchTimer(bool playerIsHunter);
    engine::Vector3 GetWaitingPosition() const;
    static void Teleport(engine::GameObject* actor, const engine::Vector3& position,
                         const engine::Quaternion& rotation);
    void SetHunterMatchUi(bool showHint);
    void SetHiderMatchUi();
    void ActivateRandomSupporters(int count);
    void HideCaughtPlayerEmotes();
    void ReapplyPauseWhilePaused();
    void SetTimerText(const std::string& text);

    // End of the match
    void SetKnockedDownHeaderAvatarRed(HiderTarget* knockedDownHider, const std::string& hiderName);
    void ShowFinalScreen(bool huntersWon);
    void SetFinalAvatarCard(engine::GameObject* card, engine::Transform* actor);

    // Presentation
    engine::Routine AnimateGameplayMessage();
    void OnHintRewarded();
    void UpdateHiderIndicator();
    HiderTarget* FindNearestActiveHider() const;

    // Name cache: trimmed names, compared without regard to case.
    struct NameHash {
        size_t operator()(const std::string& s) const;
    };
    struct NameEqual {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::unordered_map<std::string, engine::Ref<engine::GameObject>, NameHash, NameEqual> sceneObjectsByName;

    // Bindings
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<ThirdPersonCamera> thirdPersonCamera;
    engine::Ref<engine::GameObject> touchControlsPanel;
    engine::Ref<engine::GameObject> lobbyUi;
    engine::Ref<engine::Text> lobbyTimeText;
    engine::Ref<engine::Transform> lobbyCharacters;
    engine::Ref<engine::Transform> decisionCharacters;
    engine::Ref<engine::Transform> finger;
    engine::Ref<engine::TweenAnimation> fingerTween;
    engine::Ref<engine::Transform> playerAvatars;
    engine::Ref<engine::GameObject> header;
    engine::Ref<engine::RichText> messageText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Image> hunterPortrait;
    engine::Ref<engine::Text> hunterNameText;
    engine::Ref<engine::Transform> hiderBg;
    engine::Ref<engine::GameObject> hiderCardTemplate;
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
    engine::Ref<engine::GameObject> finalScreen;
    engine::Ref<ReviewManagerScript> reviewManager;
    engine::Ref<engine::GameObject> endGame;
    std::vector<engine::Ref<engine::Button>> endGameButtons;
    engine::Ref<engine::RichText> finalResultText;
    engine::Ref<engine::Transform> finalAvatarHolder;
    engine::Ref<engine::GameObject> finalAvatarTemplate;
    engine::Ref<engine::Transform> hiderSupporters;
    engine::Ref<engine::GameObject> playerHunter;
    engine::Ref<PlayerHunterController> playerHunterController;
    engine::Ref<engine::GameObject> playerHider;
    engine::Ref<engine::GameObject> hunterAi;
    engine::Ref<HunterBrain> hunterBrain;
    engine::Ref<engine::Transform> waitingRoom;

    // Roster
    std::vector<engine::Ref<engine::Transform>> lobbyActors;
    std::unordered_map<uint64_t, engine::Vector3> originalLobbyPositions;  // by actor instance id
    std::vector<engine::Ref<engine::Transform>> lobbyRevealOrder;
    std::vector<engine::Ref<engine::Transform>> decisionActors;
    std::vector<engine::Ref<engine::GameObject>> avatarCards;
    std::vector<engine::Ref<engine::GameObject>> hiderCards;
    std::shared_ptr<engine::Sprite> playerAvatarSprite;
    std::vector<std::string> drawnAiNames;  // the name drawn for lobby actor i (none for index 0)
    engine::Vector3 playerHunterZonePosition;
    engine::Quaternion playerHunterZoneRotation;

    // Match
    SequenceState currentState = SequenceState::Lobby;
    bool localPlayerIsHunter = false;
    engine::Ref<engine::Transform> selectedHunterActor;
    std::vector<engine::Ref<engine::GameObject>> activeSupporters;
    bool endingMatch = false;
    bool menuPauseRequested = false;
    bool commercialPauseRequested = false;
    bool valid = false;

    // Presentation
    engine::Ref<engine::GameObject> fadeOverlay;
    engine::Ref<engine::Image> fadeImage;
    engine::RoutineHandle messageRoutine;
    bool messageRunning = false;

    // Listeners
    engine::ListenerHandle knockedDownListener;
    engine::ListenerHandle hintListener;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerHandle>> endGameListeners;
};
