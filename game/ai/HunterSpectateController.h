#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

class HunterBrain;
class ThirdPersonCamera;

// Lets the player who hides watch the AI hunter: while the hunter hunts, the Spectate button
// takes the scene camera from the gameplay camera, flies it behind the hunter and follows it;
// Cancel, or the end of the hunt, flies it back to the player's saved view and hands it back.
// Everything moves on real time, after every other camera work of the frame.
class HunterSpectateController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterSpectateController, 200)
    PLEXO_SINGLE_INSTANCE()

    enum class ViewState { Idle, FlyingToHunter, Following, FlyingBack };
    static const char* StateName(ViewState state);

    bool IsSpectating() const { return isSpectating; }
    // The button's listener: switches spectating over while the hunter hunts.
    void ToggleSpectating();
    // Whether the watched hunter counts as hunting: present, active and in a hunt not yet over.
    bool HunterIsHunting() const;
    ViewState State() const;
    bool IsCameraOverridden() const { return cameraOverrideActive; }

    // Set with the scene. References (filled when created where empty):
    engine::Ref<HunterBrain> hunterBrain;
    engine::Ref<ThirdPersonCamera> gameplayCamera;
    engine::Ref<engine::Button> spectateButton;
    engine::Ref<engine::Text> spectateText;
    engine::Ref<engine::GameObject> overlayImage;
    // Spectator camera:
    float followDistance = 4.5f;      // metres behind the hunter, at least 1
    float focusHeight = 1.35f;        // metres above the hunter's position, at least 0
    float cameraHeight = 1.15f;       // metres above the focus, at least 0
    float transitionDuration = 0.7f;  // real seconds, at least 0.05
    float followSharpness = 7.0f;     // per second, at least 0.1

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    void ResolveReferences();
    void SetSpectating(bool spectate);
    bool BeginCameraOverride();
    void BeginTransition();
    void FinishReturnToPlayer();
    Pose GetDesiredCameraPose(bool hunterView) const;
    engine::Vector3 ResolveCameraCollision(engine::Vector3 focusPoint, engine::Vector3 desiredPosition) const;
    void SetLabel(const char* text);
    void SetOverlayShown(bool shown);
    void TraceStateChange();

    bool isSpectating = false;
    engine::Ref<engine::Camera> sceneCamera;
    bool cameraOverrideActive = false;
    bool gameplayCameraWasEnabled = false;
    engine::Vector3 savedPlayerPivotOffset;
    engine::Quaternion savedPlayerPivotRotation;
    float savedPlayerDistance = 0.0f;
    bool transitionActive = false;
    float transitionElapsed = 0.0f;
    engine::Vector3 transitionStartPosition;
    engine::Quaternion transitionStartRotation;
    bool huntWasActive = false;
    bool listenerAdded = false;
    engine::ListenerHandle toggleListener;
    ViewState tracedState = ViewState::Idle;
};
