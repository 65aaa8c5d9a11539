#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

// Moves a playable character on its character controller under the touch controls: walking and
// running relative to the camera, crouching and crawling as toggled stances, jumping with
// gravity, a decaying launch impulse, the animator's parameters and the footstep loop. Wall
// climbing takes the body over through an external traversal.
class ThirdPersonController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ThirdPersonController, 0)

    // Another component moves the body until EndExternalTraversal.
    void BeginExternalTraversal();
    // Control returns: the exit velocity's vertical part becomes the vertical speed, its
    // horizontal part a decaying launch impulse.
    void EndExternalTraversal(engine::Vector3 exitVelocity);
    void SetFaceCameraForward(bool enable) { faceCameraForward = enable; }
    // A launch: replaces the impulse and the vertical speed.
    void AddForce(engine::Vector3 force);
    void SetSitting(bool isSitting);

    bool IsGrounded() const { return isGrounded; }
    bool IsCrouching() const { return isCrouching; }
    bool IsCrawling() const { return isCrawling; }
    bool IsExternalTraversal() const { return externalTraversalControl; }
    float CurrentSpeed() const { return currentSpeed; }
    float VerticalSpeed() const { return velocity.y; }
    engine::Vector3 Velocity() const { return velocity; }

    // Set with the scene. References (found on this object, the main camera's when empty):
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> animator;
    // Movement, metres per second.
    float walkSpeed = 4.0f;
    float runSpeed = 7.5f;
    float crouchSpeed = 2.5f;
    float crawlSpeed = 1.0f;
    float rotationSpeed = 15.0f;  // each frame the facing covers rotationSpeed x frame time of the turn
    // Jump and gravity.
    float jumpForce = 1.5f;  // jump height, metres
    float gravity = -9.81f;
    // Stances: capsule heights, metres.
    float standingHeight = 1.8f;
    float crouchHeight = 1.3f;
    float crawlHeight = 0.7f;
    float stanceLerpSpeed = 10.0f;
    // Launch.
    engine::Vector3 impact;  // metres per second, decays every frame
    float mass = 1.0f;
    float groundDrag = 3.0f;
    float airDrag = 0.5f;

    // The character turns with the camera instead of its direction of movement.
    bool faceCameraForward = false;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadInput();
    void GroundCheck();
    void UpdateStance();
    void Move(float dt);
    void JumpAndGravity(float dt);
    void WriteAnimator(float dt);
    void BlendCapsule(float dt);
    void ApplyImpact(float dt);
    void UpdateFootsteps();
    void TurnToward(engine::Vector3 direction, float dt);
    float StanceSpeed() const;

    engine::Vector2 inputMove;
    bool inputRun = false;
    bool inputJump = false;
    bool inputCrouchToggle = false;
    bool inputCrawlToggle = false;
    engine::Vector3 velocity;
    float currentSpeed = 0.0f;
    bool isGrounded = false;
    bool wasGroundedLastFrame = false;
    bool isCrouching = false;
    bool isCrawling = false;
    bool externalTraversalControl = false;
    float targetControllerHeight = 1.8f;
    engine::Vector3 targetControllerCenter;
};
