/*
 * Places the camera in LateUpdate around a pivot that follows a target, either orbiting at
 * currentDistance or held at an offset from the pivot in first person. The view lives in yaw and
 * pitch: look input and paint drags change them, and HandleRotation writes them to the pivot
 * before the follow step reads its axes. Until target and pivot are both set, the camera stays
 * put. Third person runs zoom, follow and collision in that order, each using the result of the
 * one before.
 */
#include "game/character/ThirdPersonCamera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Screen.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/painting/SelfPaintingController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// An engine Euler angle (0 to 360) as the signed angle it stands for: 350 is -10.
float SignedAngle(float degrees) {
    return Mathf::DeltaAngle(0.0f, degrees);
}
// The gap the collision keeps between the camera and what it hit.
constexpr float kCollisionGap = 0.1f;
}  // namespace

void ThirdPersonCamera::Start() {
    FirstRun();
}

// Start and LateUpdate both call this; the flag lets only the first call read the starting view,
// so later frames keep the yaw and pitch built up since.
void ThirdPersonCamera::FirstRun() {
    if (firstRunDone) return;
    firstRunDone = true;
    currentDistance = defaultDistance;
    Vector3 euler = transform()->eulerAngles();
    yaw = euler.y;
    // Read signed, so that a camera tilted slightly up does not start far outside the pitch range
    // and snap to the lower limit on the first look input.
    pitch = SignedAngle(euler.x);
}

float ThirdPersonCamera::ClampedDefaultDistance() const {
    return Mathf::Clamp(defaultDistance, minDistance, maxDistance);
}

void ThirdPersonCamera::EnterThirdPersonMode(engine::Ref<engine::Transform> newTarget,
                                             engine::Ref<engine::Transform> newPivot) {
    // Tested before any field changes, so a refused call leaves the present mode running.
    if (!newTarget || !newPivot) {
        engine::Log::Error("Third-person camera requires a target and pivot.", this);
        return;
    }
    target = newTarget;
    pivot = newPivot;
    firstPersonMode = false;
    zoomToggled = false;
    paintZoomMode = false;
    currentDistance = ClampedDefaultDistance();
    // The root's heading puts the camera behind the character. pitch and the pivot get the same 10
    // degrees, since LateUpdate rebuilds the pivot's rotation from pitch.
    yaw = newTarget->root()->eulerAngles().y;
    pitch = 10.0f;
    pivot->SetRotation(Quaternion::Euler(10.0f, yaw, 0.0f));
}

void ThirdPersonCamera::EnterFirstPersonMode(engine::Ref<engine::Transform> newTarget,
                                             engine::Ref<engine::Transform> newPivot) {
    if (!newTarget || !newPivot) {
        engine::Log::Error("First-person camera requires a target and pivot.", this);
        return;
    }
    target = newTarget;
    pivot = newPivot;
    zoomToggled = false;
    paintZoomMode = false;
    firstPersonMode = true;
    currentDistance = 0.0f;
    yaw = newTarget->root()->eulerAngles().y;
    pitch = 0.0f;
    pivot->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

// The offset is given in the view's own axes and turns with it. A negative forward offset counts
// as 0, so this setting cannot move the eye backward.
Vector3 ThirdPersonCamera::GetFirstPersonWorldOffset(const Quaternion& viewRotation) const {
    return viewRotation * Vector3(firstPersonHorizontalOffset, firstPersonVerticalOffset,
                                  std::max(0.0f, firstPersonForwardOffset));
}

void ThirdPersonCamera::EnterPaintMode() {
    zoomToggled = false;
    paintZoomMode = true;
    currentDistance = ClampedDefaultDistance();
}

void ThirdPersonCamera::ExitPaintMode() {
    zoomToggled = false;
    paintZoomMode = false;
    currentDistance = ClampedDefaultDistance();
}

void ThirdPersonCamera::SetPaintZoom(float normalizedZoom) {
    if (!paintZoomMode) return;
    // The middle of the zoom is the default distance, and each half is mapped on its own. With a
    // minimum of 2, a default of 4 and a maximum of 10, a zoom of 0 gives 10, 0.25 gives 7, 0.5
    // gives 4 and 0.75 gives 3.
    float z = Mathf::Clamp01(normalizedZoom);
    if (z < 0.5f)
        currentDistance = Mathf::LerpUnclamped(maxDistance, defaultDistance, 2.0f * z);
    else
        currentDistance = Mathf::LerpUnclamped(defaultDistance, minDistance, 2.0f * (z - 0.5f));
}

void ThirdPersonCamera::ApplyPaintOrbitDelta(engine::Vector2 screenDelta) {
    if (!paintZoomMode) return;
    // Drags are scaled to a screen 1080 high: at 2160 the factor is 0.5, so a drag over the same
    // share of the height turns the view equally. The max avoids dividing by a height of 0.
    float scale = 1080.0f / static_cast<float>(std::max(engine::Screen::height(), 1));
    yaw += screenDelta.x * paintOrbitSensitivity * scale;
    pitch = Mathf::Clamp(pitch - screenDelta.y * paintOrbitSensitivity * scale, minPitch, maxPitch);
}

void ThirdPersonCamera::LateUpdate() {
    FirstRun();
    if (!target || !pivot) return;
    HandleRotation();
    if (firstPersonMode) {
        HandleFirstPersonFollow();
        return;
    }
    // In paint mode SetPaintZoom sets the distance, and HandleZoom would pull it back toward its
    // own goal.
    if (!paintZoomMode) HandleZoom();
    HandleFollow();
    HandleCollision();
}

void ThirdPersonCamera::HandleRotation() {
    const bool allowed =
        !SelfPaintingController::PointerModeActive && !SelfPaintingController::BlockCameraLook;
    const bool held = SelfPaintingController::LookTrackpadPressed ||
                      (!engine::Application::isMobilePlatform() && engine::Input::touchCount() == 0 &&
                       engine::VirtualInput::GetMouseButton(1));
    if (allowed && held) {
        const float dt = engine::Time::deltaTime();
        yaw += engine::VirtualInput::GetAxis("Mouse X") * mouseSensitivityX * dt;
        pitch = Mathf::Clamp(pitch - engine::VirtualInput::GetAxis("Mouse Y") * mouseSensitivityY * dt,
                             minPitch, maxPitch);
    }
    // Written even without look input, because paint drags change the angles too.
    pivot->SetRotation(Quaternion::Euler(pitch, yaw, 0.0f));
}

void ThirdPersonCamera::HandleFirstPersonFollow() {
    // Follows without smoothing. The pivot has to move first, because the camera's position is
    // built on it.
    pivot->SetPosition(target->position());
    Quaternion view = pivot->rotation();
    transform()->SetPositionAndRotation(pivot->position() + GetFirstPersonWorldOffset(view), view);
}

void ThirdPersonCamera::HandleZoom() {
    if (engine::VirtualInput::GetKeyDown(engine::KeyCode::Q)) zoomToggled = !zoomToggled;
    const float goal = zoomToggled ? minDistance : defaultDistance;
    // Closes a share of the gap each frame: a step of 0.02 and a speed of 10 close a fifth of it.
    // The clamp to 1 stops a long frame from overshooting the goal.
    currentDistance += (goal - currentDistance) * Mathf::Clamp01(engine::Time::deltaTime() * zoomLerpSpeed);
}

void ThirdPersonCamera::HandleFollow() {
    const Vector3 followed = target->position() + Vector3::up() * pivotYOffset;
    pivot->SetPosition(Vector3::SmoothDamp(pivot->position(), followed, cameraVelocity, followSmoothness,
                                           engine::Time::deltaTime()));
    transform()->SetPosition(pivot->position() - pivot->forward() * currentDistance);
    transform()->LookAt(pivot->position());
}

// The camera stays between the pivot and where it wants to be, a little in front of what it met.
// The sphere cast skips an obstacle it starts in; a ray along the same line then finds that wall.
void ThirdPersonCamera::HandleCollision() {
    if (collisionMask.value == 0) return;
    const Vector3 origin = pivot->position();
    Vector3 offset = transform()->position() - origin;
    float length = offset.magnitude();
    // With the camera on the pivot there is no direction to cast along, so the method ends there.
    Vector3 direction = length > 1e-5f ? offset / length : Vector3::zero();
    if (direction == Vector3::zero()) return;
    engine::RaycastHit hit;
    bool found = engine::Physics::SphereCast(origin, collisionRadius, direction, hit, currentDistance,
                                             collisionMask.value);
    if (!found && engine::Physics::CheckSphere(origin, collisionRadius, collisionMask.value))
        found = engine::Physics::Raycast(origin, direction, hit, currentDistance, collisionMask.value);
    if (!found) return;
    // A hit at 2.0 puts the camera at 1.9. A hit at 0.05 would give -0.05 and is clamped to 0, so
    // the camera does not cross to the other side of the pivot.
    const float distance = Mathf::Clamp(hit.distance - kCollisionGap, 0.0f, currentDistance);
    transform()->SetPosition(origin + direction * distance);
}
