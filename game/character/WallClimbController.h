#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

class ThirdPersonController;

// Lets the player hider climb the near-vertical faces of objects named with "Wall": near one the
// Go Up and Go Down buttons appear, holding one attaches and climbs, the stick moves sideways
// along the wall and Jump pushes off. Runs before locomotion, which it takes the body from while
// attached.
class WallClimbController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(WallClimbController, -50)

    static void AddRequiredComponents(engine::GameObject& go);

    struct WallContact {
        engine::Vector3 Point;
        engine::Vector3 Normal;  // horizontal unit normal, out of the wall
        float Distance = 0.0f;
    };

    void BeginUp();
    void BeginDown();
    void StopVerticalMovement();
    bool IsAttachedToWall() const { return attached; }
    // The horizontal distance from the wall's surface at which the body is held.
    float DesiredWallDistance() const;

    // Read by tests and the bench.
    float VerticalSpeed() const { return verticalSpeed; }
    float LateralSpeed() const { return currentLateralSpeed; }
    float HeldDirection() const { return heldDirection; }
    bool WallAvailable() const { return wallAvailable; }
    engine::Vector3 ActiveWallNormal() const { return activeWallNormal; }
    // The radial search at a height, as a press or a scan runs it.
    bool FindWall(float height, WallContact& contact) const;
    // How many rays the last radial search cast.
    int LastProbeCount() const { return lastProbeCount; }

    // Set with the scene. References:
    engine::Ref<ThirdPersonController> playerController;
    engine::Ref<engine::Button> goUpButton;    // found by name when empty
    engine::Ref<engine::Button> goDownButton;  // found by name when empty
    // Wall detection.
    engine::LayerMask wallMask = engine::LayerMask(~0);
    float detectionDistance = 1.15f;  // metres
    int radialProbeCount = 16;        // at least 8 are cast
    float maximumWallNormalY = 0.3f;
    // Wall movement, metres and metres per second.
    float climbSpeed = 1.35f;
    float climbAcceleration = 4.0f;
    float lateralSpeed = 1.35f;
    float lateralAcceleration = 6.0f;
    float joystickDeadZone = 0.12f;
    float wallAlignmentSpeed = 7.0f;
    float wallSurfaceGap = 0.06f;
    float jumpAwaySpeed = 3.5f;
    float jumpUpSpeed = 3.5f;
    float jumpReattachDelay = 0.35f;  // scaled seconds

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindButtons();
    void AddHoldEvents(engine::Button* button, bool up);
    void RemoveHoldEvents();
    void ScanForWall();
    void AttachedMovement(float dt);
    void Attach(const WallContact& contact);
    void Detach(engine::Vector3 exitVelocity);
    bool FollowRay(engine::Vector3 origin, engine::RaycastHit& hit) const;
    bool IsClimbable(const engine::RaycastHit& hit) const;
    engine::Vector3 BoundsCentre() const;
    bool TouchesGround() const;
    void ShowButtons(bool shown, bool upInteractable, bool downInteractable);
    void TraceClimb() const;

    struct HoldListener {
        engine::Ref<engine::EventTrigger> trigger;
        engine::PointerEventType type;
        engine::ListenerHandle handle;
    };

    engine::Ref<engine::CharacterController> characterController;
    bool attached = false;
    engine::Vector3 activeWallNormal;
    float heldDirection = 0.0f;
    float verticalSpeed = 0.0f;
    float currentLateralSpeed = 0.0f;
    float nextWallScanTime = 0.0f;  // real time
    float allowAttachTime = 0.0f;   // scaled time
    bool wallAvailable = false;
    mutable int lastProbeCount = 0;
    std::vector<HoldListener> holdListeners;
};
