#pragma once

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

class ThirdPersonCamera;
class ThirdPersonController;

// The player in the hunter role: moves and looks in first person, aims along the camera's centre
// line, fires the hunters' projectiles from the two Shoot buttons (and the mouse on a desktop) and
// poses both arms around the gun in the animator's IK pass. The match switches the role on for the
// hunter side and the combat on and off with its steps, the pause and the end.
class PlayerHunterController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(PlayerHunterController, 50)
    PLEXO_SINGLE_INSTANCE()

    static void AddRequiredComponents(engine::GameObject& go);

    // Takes the hunter role (gun, first-person camera, the others frozen) or leaves it.
    void SetRoleActive(bool active);
    // Lets the hunter move and shoot while it keeps the role.
    void SetCombatEnabled(bool active);
    // Fires once when the role, the combat and the cooldown allow it.
    void Shoot();

    bool IsRoleActive() const { return playerHunterActive; }
    bool IsCombatEnabled() const { return combatEnabled; }
    engine::Vector3 CurrentAimPoint() const { return currentAimPoint; }
    engine::Vector3 GetMuzzlePosition(engine::Vector3 aimPoint) const;
    float NextShotTime() const { return nextShotTime; }
    engine::Transform* Gun() const { return gunTransform.get(); }
    float RightArmLength() const { return rightArmLength; }
    float LeftArmLength() const { return leftArmLength; }

    // Set with the scene. Role:
    bool playerHunterActive = true;
    bool disableOtherPlayerControllers = true;
    // Scene references (filled when created where empty):
    engine::Ref<engine::Animator> animator;
    engine::Ref<ThirdPersonController> movementController;
    engine::Ref<ThirdPersonCamera> gameplayCamera;
    engine::Ref<engine::Transform> cameraTarget;
    engine::Ref<engine::Transform> cameraPivot;
    engine::Ref<engine::Button> shootButton;
    engine::Ref<engine::Button> shootButtonRight;
    engine::Ref<engine::GameObject> shootCursor;
    // Stable first-person pose:
    std::string gunNameToken = "Gun";  // part of the gun object's name, any case
    float rightArmReach = 0.9f;        // share of the right arm's length, 0.5 to 1
    float offHandDownReach = 0.86f;    // share of the left arm's length, 0.5 to 1
    float elbowHintWeight = 0.8f;      // 0 to 1
    // Shooting:
    float shotCooldown = 0.45f;       // seconds of game time, at least 0.05
    float aimDistance = 120.0f;       // metres, at least 1
    float projectileSpeed = 40.0f;    // metres per second
    float projectileRadius = 0.075f;  // metres
    float projectileLifetime = 4.0f;  // seconds of game time
    engine::Color projectileColor = engine::Color(1.0f, 0.8f, 0.12f, 1.0f);
    int aimCollisionMask = ~0;
    int projectileCollisionMask = ~0;

    // More than the character's own colliders (capsule, ragdoll bodies, arms across the ray), so a
    // full buffer still holds what lies beyond them.
    static constexpr size_t kAimHitCapacity = 32;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;
    void OnDestroy() override;

private:
    struct AimResult {
        engine::Vector3 point;
        engine::Ref<engine::Collider> collider;  // the hit that gave the point, empty at full length
    };

    void ResolveReferences();
    bool CacheArmBones();
    void FindGun();
    void ConfigureCursor();
    void DisableOtherPlayerMovement();
    void ApplyMovementAndControls(bool on);
    AimResult FindAimPoint();
    void TraceAim(const AimResult& aim) const;
    float ClampedAimDistance() const;

    bool combatEnabled = true;
    engine::Ref<engine::Camera> sceneCamera;
    engine::Ref<engine::Transform> rightUpperArm, rightLowerArm, rightHand;
    engine::Ref<engine::Transform> leftUpperArm, leftLowerArm, leftHand;
    float rightArmLength = 0.0f;
    float leftArmLength = 0.0f;
    engine::Ref<engine::Transform> gunTransform;
    float nextShotTime = 0.0f;
    engine::Vector3 currentAimPoint;
    engine::ListenerHandle shootListener;
    engine::ListenerHandle shootRightListener;
    bool listenersAdded = false;
    std::array<engine::RaycastHit, kAimHitCapacity> aimHits;
};
