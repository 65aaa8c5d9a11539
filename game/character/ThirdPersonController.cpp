/*
 * Splits a locomotion frame into small steps that pass their results on through member fields.
 * Input is read first, then ground contact and stance are settled, and the later steps turn these
 * into movement, animator values, capsule size and sound. Horizontal velocity is rebuilt from
 * input in every normal frame, so a launch lives apart in the impact field, while vertical speed
 * carries over between frames. During an external traversal just the animator is fed and the body
 * is left alone.
 */
#include "game/character/ThirdPersonController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/flow/AudioManager.h"
#include "game/painting/SelfPaintingController.h"

using engine::Mathf;
using engine::Vector3;

namespace {
const int kSpeed = engine::Animator::StringToHash("Speed");
const int kVerticalSpeed = engine::Animator::StringToHash("VerticalSpeed");
const int kIsGrounded = engine::Animator::StringToHash("IsGrounded");
const int kIsCrouching = engine::Animator::StringToHash("IsCrouching");
const int kIsCrawling = engine::Animator::StringToHash("IsCrawling");
const int kIsSitting = engine::Animator::StringToHash("IsSitting");
const int kJump = engine::Animator::StringToHash("Jump");
const int kLand = engine::Animator::StringToHash("Land");

// Projects onto the ground plane at unit length, so the camera's pitch does not slow walking. A
// vertical vector has no heading and gives zero.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.magnitude() > 1e-5f ? v.normalized() : Vector3::zero();
}
}  // namespace

void ThirdPersonController::Awake() {
    characterController = GetComponent<engine::CharacterController>();
    animator = GetComponent<engine::Animator>();
    // A camera set with the scene wins, while the controller and animator above are always looked
    // up on this object.
    if (!cameraTransform) {
        if (auto* main = engine::Camera::main()) cameraTransform = main->transform();
    }
    if (characterController) {
        targetControllerHeight = characterController->height();
        targetControllerCenter = characterController->center();
    }
}

void ThirdPersonController::OnDisable() {
    // Update refreshes the loop's state while the component runs, so it has to be stopped here.
    if (auto* audio = AudioManager::Instance()) audio->StopFootsteps();
}

void ThirdPersonController::BeginExternalTraversal() {
    externalTraversalControl = true;
    inputMove = engine::Vector2::zero();
    inputRun = inputJump = inputCrouchToggle = inputCrawlToggle = false;
    isCrouching = isCrawling = false;
    velocity = Vector3::zero();
    currentSpeed = 0.0f;
    impact = Vector3::zero();
    targetControllerHeight = standingHeight;
    Vector3 centre = characterController ? characterController->center() : Vector3::zero();
    targetControllerCenter = Vector3(centre.x, standingHeight * 0.5f, centre.z);
}

void ThirdPersonController::EndExternalTraversal(Vector3 exitVelocity) {
    externalTraversalControl = false;
    // Move overwrites velocity.x and velocity.z from input, so a horizontal exit speed would be
    // lost there. An exit of (3.5, 3.5, 0) becomes a vertical speed of 3.5 and an impact of 3.5
    // along x.
    velocity = Vector3(0.0f, exitVelocity.y, 0.0f);
    impact = Vector3(exitVelocity.x, 0.0f, exitVelocity.z);
    // With this cleared, the first grounded frame afterwards counts as a landing in GroundCheck.
    isGrounded = false;
    wasGroundedLastFrame = false;
}

void ThirdPersonController::AddForce(Vector3 force) {
    // The mass must not be zero. With a mass of 2, a force of (4, 6, 0) gives an impact of 2 along
    // x and a vertical speed of 3.
    impact = Vector3(force.x / mass, 0.0f, force.z / mass);
    velocity.y = force.y / mass;
}

void ThirdPersonController::SetSitting(bool isSitting) {
    // WriteAnimator never touches this flag, so it holds until the next call.
    if (animator) animator->SetBool(kIsSitting, isSitting);
}

void ThirdPersonController::Update() {
    const float dt = engine::Time::deltaTime();
    if (externalTraversalControl) {
        inputMove = engine::Vector2::zero();
        inputRun = inputJump = inputCrouchToggle = inputCrawlToggle = false;
        currentSpeed = Mathf::MoveTowards(currentSpeed, 0.0f, 10.0f * dt);
        // The Speed parameter is damped, so it needs further writes to settle at zero.
        WriteAnimator(dt);
        return;
    }
    if (!characterController) return;
    // Stance comes before movement because it picks the speed and can block a jump: crouch and
    // jump pressed in one frame give a crouch.
    ReadInput();
    GroundCheck();
    UpdateStance();
    Move(dt);
    JumpAndGravity(dt);
    WriteAnimator(dt);
    BlendCapsule(dt);
    ApplyImpact(dt);
    UpdateFootsteps();
}

void ThirdPersonController::ReadInput() {
    using engine::VirtualInput;
    // Just the input is blanked. Gravity, ground checks and blending go on, so a body in mid-air
    // still lands.
    if (SelfPaintingController::PointerModeActive) {
        inputMove = engine::Vector2::zero();
        inputRun = inputJump = inputCrouchToggle = inputCrawlToggle = false;
        return;
    }
    inputMove = engine::Vector2(VirtualInput::GetAxisRaw("Horizontal"), VirtualInput::GetAxisRaw("Vertical"));
    inputRun = VirtualInput::GetKey(engine::KeyCode::LeftShift);
    inputJump = VirtualInput::GetButtonDown("Jump");
    inputCrouchToggle = VirtualInput::GetKeyDown(engine::KeyCode::C);
    inputCrawlToggle = VirtualInput::GetKeyDown(engine::KeyCode::Z);
}

void ThirdPersonController::GroundCheck() {
    wasGroundedLastFrame = isGrounded;
    isGrounded = characterController->isGrounded();
    if (!isGrounded) return;
    // A small downward speed keeps the body pressed to the ground and stops gravity from piling
    // up. A fresh jump is positive and passes untouched, which matters because it is set after
    // Move and the body can still read as grounded here.
    if (velocity.y < 0.0f) velocity.y = -1.0f;
    if (!wasGroundedLastFrame && animator) {
        // A jump trigger that was never consumed would otherwise fire after the landing.
        animator->ResetTrigger(kJump);
        animator->SetTrigger(kLand);
    }
}

void ThirdPersonController::UpdateStance() {
    // At most one stance flag is set at a time. Crouch pressed while crawling rises to a crouch,
    // and crawl pressed again stands up. If both come in one frame, crawl is handled last and
    // wins.
    if (inputCrouchToggle) {
        if (isCrawling) {
            isCrawling = false;
            isCrouching = true;
        } else {
            isCrouching = !isCrouching;
        }
    }
    if (inputCrawlToggle) {
        if (isCrawling) {
            isCrawling = isCrouching = false;
        } else {
            isCrawling = true;
            isCrouching = false;
        }
    }
    targetControllerHeight = isCrawling ? crawlHeight : (isCrouching ? crouchHeight : standingHeight);
    Vector3 centre = characterController->center();
    // A centre at half the height puts the capsule's bottom at the local origin, for example 0.65
    // for a height of 1.3.
    targetControllerCenter = Vector3(centre.x, targetControllerHeight * 0.5f, centre.z);
}

float ThirdPersonController::StanceSpeed() const {
    if (isCrawling) return crawlSpeed;
    if (isCrouching) return crouchSpeed;
    return inputRun ? runSpeed : walkSpeed;
}

void ThirdPersonController::Move(float dt) {
    Vector3 move;
    if (cameraTransform) {
        move = Flat(cameraTransform->forward()) * inputMove.y + Flat(cameraTransform->right()) * inputMove.x;
    } else {
        move = Vector3(inputMove.x, 0.0f, inputMove.y);
    }
    const float length = move.magnitude();
    const float deflection = std::min(length, 1.0f);
    const Vector3 direction = length > 1e-5f ? move / length : Vector3::zero();
    // Past the dead zone of 0.1 the full stance speed applies, however far the stick is pushed.
    // Dividing by the length above keeps a diagonal of (1, 1) from being faster.
    const float targetSpeed = deflection > 0.1f ? StanceSpeed() : 0.0f;
    currentSpeed += (targetSpeed - currentSpeed) * Mathf::Clamp01(10.0f * dt);

    if (faceCameraForward && cameraTransform) {
        Vector3 forward = cameraTransform->forward();
        forward.y = 0.0f;
        // A camera looking almost straight down has no usable heading, so the body keeps its
        // facing.
        if (forward.sqrMagnitude() > 0.001f) TurnToward(forward, dt);
    } else if (direction.sqrMagnitude() > 0.001f) {
        TurnToward(direction, dt);
    }
    // With no input the direction is zero and the body stops at once, while currentSpeed eases out
    // for the animator and footsteps.
    velocity.x = direction.x * currentSpeed;
    velocity.z = direction.z * currentSpeed;
    characterController->Move(Vector3(velocity.x, velocity.y, velocity.z) * dt);
}

void ThirdPersonController::TurnToward(Vector3 direction, float dt) {
    // The direction must not be zero, which both callers check first.
    auto goal = engine::Quaternion::LookRotation(direction, Vector3::up());
    transform()->SetRotation(
        engine::Quaternion::Slerp(transform()->rotation(), goal, std::min(1.0f, rotationSpeed * dt)));
}

// Without an animator the state is neither a jump nor a landing, so the jump still works.
void ThirdPersonController::JumpAndGravity(float dt) {
    if (isGrounded) {
        bool jumping = false;
        bool landing = false;
        if (animator) {
            auto state = animator->GetCurrentAnimatorStateInfo(0);
            jumping = state.IsTag("Jump") || state.IsName("Jump");
            landing = state.IsTag("Land") || state.IsName("Land");
        }
        if (inputJump && !jumping && !landing && !isCrouching && !isCrawling) {
            // Launch speed for a rise of jumpForce metres: 1.5 with gravity -9.81 gives the root
            // of 29.43, about 5.4 metres per second. Gravity has to stay negative for the root to
            // exist. The next frame's Move is the first to use it.
            velocity.y = std::sqrt(jumpForce * -2.0f * gravity);
            if (animator) {
                animator->ResetTrigger(kLand);
                animator->SetTrigger(kJump);
            }
        }
    }
    velocity.y += gravity * dt;
}

void ThirdPersonController::WriteAnimator(float dt) {
    if (!animator) return;
    // Each stance is measured against its own top speed, so a full crawl reads 1, while walking
    // reads 4 / 7.5, about 0.53.
    const float reference = isCrawling ? crawlSpeed : (isCrouching ? crouchSpeed : runSpeed);
    const float speed = reference != 0.0f ? Mathf::Clamp01(currentSpeed / reference) : 0.0f;
    animator->SetFloat(kSpeed, speed, 0.1f, dt);
    animator->SetFloat(kVerticalSpeed, velocity.y);
    animator->SetBool(kIsGrounded, isGrounded);
    animator->SetBool(kIsCrouching, isCrouching);
    animator->SetBool(kIsCrawling, isCrawling);
}

void ThirdPersonController::BlendCapsule(float dt) {
    // Height and centre share one fraction, so the feet stay put during the blend: at 0.2, going
    // from 1.8 to 1.3 gives height 1.7 and centre 0.85.
    const float t = Mathf::Clamp01(stanceLerpSpeed * dt);
    const float height = characterController->height();
    characterController->SetHeight(height + (targetControllerHeight - height) * t);
    characterController->SetCenter(
        Vector3::LerpUnclamped(characterController->center(), targetControllerCenter, t));
}

void ThirdPersonController::ApplyImpact(float dt) {
    // A remainder of 0.2 or less no longer moves the body but goes on decaying. At 0.02 seconds a
    // frame the ground takes 6% and the air 1%.
    if (impact.magnitude() > 0.2f) characterController->Move(impact * dt);
    const float drag = isGrounded ? groundDrag : airDrag;
    impact += (Vector3::zero() - impact) * Mathf::Clamp01(drag * dt);
}

void ThirdPersonController::UpdateFootsteps() {
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    const bool walking = isGrounded && currentSpeed > 0.2f;
    // The pace is relative to running in all stances, so a full crouch walk gives 2.5 / 7.5, about
    // 0.33.
    audio->SetFootsteps(walking, runSpeed != 0.0f ? Mathf::Clamp01(currentSpeed / runSpeed) : 0.0f);
}
