/*
 * Switches between looking for a wall and holding on to one. While detached, a timed ring of rays
 * decides whether the buttons show, and a press repeats that search before attaching. While
 * attached, a single ray against the stored wall normal keeps the distance and facing, and the
 * button and stick input becomes one capsule move per frame. Attach and Detach are the two places
 * that change the attached flag, and they pair the start and end of the external traversal, so a
 * new way on or off the wall has to go through them.
 */
#include "game/character/WallClimbController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/character/ThirdPersonController.h"
#include "game/painting/SelfPaintingController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kScanInterval = 0.08f;  // real seconds between wall scans
// The object and this many ancestors may carry the word that marks a climbable wall.
constexpr int kNamedAncestors = 5;
// Exit speed for all but the jump: no horizontal part, so no launch impulse, and a slight push
// downwards.
const Vector3 kDropVelocity(0.0f, -1.0f, 0.0f);

// The horizontal part of a surface normal, with a fallback for a nearly flat surface.
Vector3 HorizontalNormal(Vector3 normal, Vector3 fallback) {
    // At the default maximumWallNormalY of 0.3 a unit normal keeps a horizontal part of about
    // 0.95, so the fallback matters when that limit is raised close to 1. The result can still be
    // zero, which is why callers test it before LookRotation.
    if (normal.x * normal.x + normal.z * normal.z < 0.001f) normal = fallback;
    Vector3 flat(normal.x, 0.0f, normal.z);
    return flat.magnitude() > 1e-5f ? flat.normalized() : Vector3::zero();
}
}  // namespace

void WallClimbController::AddRequiredComponents(engine::GameObject& go) {
    // The capsule goes on first because ThirdPersonController looks it up in its Awake.
    if (!go.GetComponent<engine::CharacterController>()) go.AddComponent<engine::CharacterController>();
    if (!go.GetComponent<ThirdPersonController>()) go.AddComponent<ThirdPersonController>();
}

void WallClimbController::Awake() {
    characterController = GetComponent<engine::CharacterController>();
    if (!playerController) playerController = GetComponent<ThirdPersonController>();
    // One missing button starts the search for both, and a match by name replaces a reference that
    // was already set.
    if (!goUpButton || !goDownButton) FindButtons();
    if (!goUpButton || !goDownButton) {
        engine::Log::Error(
            "Wall climbing requires the existing Go Up button and Go Down button from MainCanvas.", this);
        enabled = false;
        return;
    }
    AddHoldEvents(goUpButton.get(), true);
    AddHoldEvents(goDownButton.get(), false);
    ShowButtons(false, false, false);
}

void WallClimbController::FindButtons() {
    // If several buttons share a name, the last one found is kept.
    for (auto* button : engine::FindObjectsOfType<engine::Button>(true)) {
        const std::string& name = button->gameObject()->name();
        if (engine::Names::EqualsIgnoreCase(name, "Go Up button"))
            goUpButton = button;
        else if (engine::Names::EqualsIgnoreCase(name, "Go Down button"))
            goDownButton = button;
    }
}

void WallClimbController::AddHoldEvents(engine::Button* button, bool up) {
    auto* trigger = button->gameObject()->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = button->gameObject()->AddComponent<engine::EventTrigger>();
    auto add = [&](engine::PointerEventType type, std::function<void()> action) {
        // The trigger, type and handle are stored together because removal needs all three. The
        // actions capture this, so they must be gone before the component is.
        holdListeners.push_back(
            {trigger, type, trigger->AddListener(type, [action](engine::PointerEventData&) { action(); })});
    };
    if (up)
        add(engine::PointerEventType::PointerDown, [this] { BeginUp(); });
    else
        add(engine::PointerEventType::PointerDown, [this] { BeginDown(); });
    // Sliding off the button or a cancelled touch ends the hold just as a release does. Sliding
    // back on does not resume it, since climbing starts from a pointer down.
    for (auto type : {engine::PointerEventType::PointerUp, engine::PointerEventType::PointerExit,
                      engine::PointerEventType::Cancel})
        add(type, [this] { StopVerticalMovement(); });
}

// The buttons may outlive this component; their listeners must not.
void WallClimbController::RemoveHoldEvents() {
    for (auto& listener : holdListeners)
        if (listener.trigger) listener.trigger->RemoveListener(listener.type, listener.handle);
    holdListeners.clear();
}

void WallClimbController::OnDestroy() {
    RemoveHoldEvents();
}

float WallClimbController::DesiredWallDistance() const {
    // The gap is added to the capsule's radius because the distance is measured from the body's
    // axis: a radius of 0.3 gives 0.36.
    return (characterController ? characterController->radius() : 0.0f) + wallSurfaceGap;
}

Vector3 WallClimbController::BoundsCentre() const {
    return characterController ? characterController->bounds().center : transform()->position();
}

bool WallClimbController::TouchesGround() const {
    return characterController && characterController->isGrounded();
}

void WallClimbController::Update() {
    if (SelfPaintingController::PointerModeActive) {
        // The body stays attached and hangs still while the pointer mode lasts. Clearing
        // heldDirection means climbing needs a new press afterwards.
        if (attached) heldDirection = verticalSpeed = currentLateralSpeed = 0.0f;
        ShowButtons(false, false, false);
        return;
    }
    if (attached) {
        AttachedMovement(engine::Time::deltaTime());
        return;
    }
    const float now = engine::Time::realtimeSinceStartup();
    // Scans run on real time, so their pace does not follow the time scale, while the reattach
    // delay is compared with scaled time.
    if (now >= nextWallScanTime) {
        nextWallScanTime = now + kScanInterval;
        ScanForWall();
    }
}

void WallClimbController::ScanForWall() {
    WallContact contact;
    // The time test comes first, so no rays are cast during the reattach delay. The contact is
    // dropped here because a press searches again from where the body then is.
    const bool found = engine::Time::time() >= allowAttachTime && FindWall(BoundsCentre().y, contact);
    wallAvailable = found;
    ShowButtons(found, found, found && !TouchesGround());
}

bool WallClimbController::FindWall(float height, WallContact& contact) const {
    contact = WallContact{Vector3::zero(), Vector3::zero(), Mathf::Infinity};
    const Vector3 centre = BoundsCentre();
    const Vector3 origin(centre.x, height, centre.z);
    Vector3 base = transform()->forward();
    base.y = 0.0f;
    // A body facing straight up or down has no heading, so the ring starts from world forward
    // instead.
    base = base.sqrMagnitude() < 0.001f ? Vector3::forward() : base.normalized();
    const int rays = std::max(8, radialProbeCount);
    lastProbeCount = rays;
    bool found = false;
    for (int i = 0; i < rays; ++i) {
        // The rays spread evenly from the facing direction: 16 of them stand 22.5 degrees apart.
        const Vector3 direction =
            Quaternion::AngleAxis(static_cast<float>(i) * 360.0f / static_cast<float>(rays), Vector3::up()) *
            base;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, direction, hit, detectionDistance, wallMask.value,
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        // The strict comparison keeps the earlier ray on a tie, so the wall straight ahead beats
        // an equally near one beside it. Each ray reports one hit, so an unclimbable object in
        // front hides a wall behind it.
        if (!IsClimbable(hit) || !(hit.distance < contact.Distance)) continue;
        contact.Point = hit.point;
        contact.Normal = HorizontalNormal(hit.normal, -direction);
        contact.Distance = hit.distance;
        found = true;
    }
    return found;
}

bool WallClimbController::IsClimbable(const engine::RaycastHit& hit) const {
    if (!hit.collider) return false;
    engine::Transform* hitTransform = hit.collider->transform();
    // The body's own colliders and anything parented to it must not count as a wall.
    if (hitTransform->IsChildOf(transform())) return false;
    // Limits the tilt to either side: 0.3 allows about 17 degrees from vertical, leaning away or
    // overhanging.
    if (std::abs(hit.normal.y) > maximumWallNormalY) return false;
    engine::Transform* t = hitTransform;
    // Colliders often sit on children of the named object, so up to six names are tested, the
    // object's own included. The word may be part of a longer name and in either case.
    for (int level = 0; t && level <= kNamedAncestors; ++level, t = t->parent()) {
        if (engine::Names::ContainsIgnoreCase(t->gameObject()->name(), "Wall")) return true;
    }
    return false;
}

bool WallClimbController::FollowRay(Vector3 origin, engine::RaycastHit& hit) const {
    // The ray is longer than the one used for attaching, 1.51 against 1.15 metres with a radius of
    // 0.3, so a wall accepted at the limit of detection is not lost on the next frame.
    return engine::Physics::Raycast(origin, -activeWallNormal, hit, detectionDistance + DesiredWallDistance(),
                                    wallMask.value, engine::QueryTriggerInteraction::Ignore) &&
           IsClimbable(hit);
}

// Presses that reach a switched-off component do nothing: it would attach with nothing to run it.
void WallClimbController::BeginUp() {
    if (!isActiveAndEnabled() || SelfPaintingController::PointerModeActive) return;
    if (engine::Time::time() < allowAttachTime) return;
    if (!attached) {
        WallContact contact;
        // Searches afresh, since the last scan may be out of date by the time of the press.
        if (!FindWall(BoundsCentre().y, contact)) return;
        Attach(contact);
    }
    heldDirection = 1.0f;
}

void WallClimbController::BeginDown() {
    if (!isActiveAndEnabled() || SelfPaintingController::PointerModeActive) return;
    // Going down needs the body off the ground, whereas BeginUp may start from a standing
    // position.
    if (engine::Time::time() < allowAttachTime || TouchesGround()) return;
    if (!attached) {
        WallContact contact;
        if (!FindWall(BoundsCentre().y, contact)) return;
        Attach(contact);
    }
    heldDirection = -1.0f;
}

void WallClimbController::StopVerticalMovement() {
    // Clearing the speeds as well makes a release stop at once, while a press builds up speed
    // through climbAcceleration.
    heldDirection = verticalSpeed = currentLateralSpeed = 0.0f;
}

void WallClimbController::Attach(const WallContact& contact) {
    attached = true;
    verticalSpeed = 0.0f;
    activeWallNormal = contact.Normal;
    // Locomotion has to let go before the first attached move, or its own moves and gravity would
    // work against the climb.
    if (playerController) playerController->BeginExternalTraversal();
    // The body snaps to face the wall here, and later changes of the normal are turned into
    // gradually.
    if (activeWallNormal.sqrMagnitude() > 0.0f)
        transform()->SetRotation(Quaternion::LookRotation(-activeWallNormal, Vector3::up()));
    ShowButtons(true, true, !TouchesGround());
    TraceClimb();
}

void WallClimbController::Detach(Vector3 exitVelocity) {
    attached = false;
    heldDirection = verticalSpeed = currentLateralSpeed = 0.0f;
    wallAvailable = false;
    if (playerController) playerController->EndExternalTraversal(exitVelocity);
    ShowButtons(false, false, false);
    // Pushes the next scan back by a full interval, so the buttons do not reappear straight away.
    nextWallScanTime = engine::Time::realtimeSinceStartup() + kScanInterval;
    TraceClimb();
}

void WallClimbController::AttachedMovement(float dt) {
    // Jump off.
    if (engine::VirtualInput::GetButtonDown("Jump")) {
        // Without the delay the wall just left would still be in range and could be grabbed again
        // at once. The other exits set no delay.
        allowAttachTime = engine::Time::time() + jumpReattachDelay;
        Detach(activeWallNormal * jumpAwaySpeed + Vector3::up() * jumpUpSpeed);
        return;
    }
    // Landing while going down.
    if (TouchesGround() && heldDirection < 0.0f) {
        // Only a downward hold ends the climb here, so a climb begun from the floor can lift off.
        Detach(kDropVelocity);
        return;
    }
    // Follow the wall.
    const Vector3 centre = BoundsCentre();
    const Vector3 position = transform()->position();
    Vector3 correction = Vector3::zero();
    engine::RaycastHit hit;
    const bool followed = FollowRay(centre, hit);
    if (followed) {
        activeWallNormal = HorizontalNormal(hit.normal, activeWallNormal);
        Vector3 standOff = hit.point + activeWallNormal * DesiredWallDistance();
        // Keeping the present height makes the correction horizontal. The hit point lies at the
        // height of the capsule's centre and would otherwise pull the body up or down.
        standOff.y = position.y;
        // Closes the gap at a limited speed: 7 metres per second over 0.02 seconds is at most 0.14
        // metres.
        correction = Vector3::MoveTowards(position, standOff, wallAlignmentSpeed * dt) - position;
        if (activeWallNormal.sqrMagnitude() > 0.0f)
            transform()->SetRotation(Quaternion::Slerp(
                transform()->rotation(), Quaternion::LookRotation(-activeWallNormal, Vector3::up()),
                wallAlignmentSpeed * dt));
    } else if (heldDirection > 0.0f) {
        // No wall at centre height while climbing means the top has been reached. The body stops
        // there but stays attached, so it can still go down.
        heldDirection = verticalSpeed = 0.0f;
    }
    // Vertical speed.
    verticalSpeed = heldDirection == 0.0f ? 0.0f
                                          : Mathf::MoveTowards(verticalSpeed, heldDirection * climbSpeed,
                                                               climbAcceleration * dt);
    // Sideways, never past the wall's side edge.
    const float h = engine::VirtualInput::GetAxisRaw("Horizontal");
    // Beyond the dead zone the speed follows the stick, so half deflection aims for 0.675. Without
    // a wall to follow the target is zero.
    const float lateralTarget = (std::abs(h) >= joystickDeadZone && followed) ? lateralSpeed * h : 0.0f;
    currentLateralSpeed = Mathf::MoveTowards(currentLateralSpeed, lateralTarget, lateralAcceleration * dt);
    // Points to the right of a body facing the wall: a normal of (0, 0, -1) gives (1, 0, 0).
    const Vector3 side = Vector3::Cross(activeWallNormal, Vector3::up()).normalized();
    Vector3 step = side * currentLateralSpeed * dt;
    if (step.sqrMagnitude() > 1e-6f) {
        engine::RaycastHit edge;
        // Looks for the wall from where the step would end. A miss means the edge lies in between,
        // so the step is dropped before the move.
        if (!FollowRay(centre + step, edge)) {
            step = Vector3::zero();
            currentLateralSpeed = 0.0f;
        }
    }
    // Move.
    const engine::CollisionFlags flags =
        characterController
            ? characterController->Move(correction + step + Vector3::up() * verticalSpeed * dt)
            : engine::CollisionFlags::None;
    // After the move.
    if (verticalSpeed > 0.0f) {
        // A rising body returns here before the ground test below, otherwise a climb started on
        // the floor would end in its first frame.
        if (!engine::HasFlag(flags, engine::CollisionFlags::Above)) {
            ShowButtons(true, followed, !TouchesGround());
            return;
        }
        // A ceiling ends the rise but not the hold on the wall, unless the ground test below finds
        // the floor.
        heldDirection = verticalSpeed = currentLateralSpeed = 0.0f;
    }
    // Reached when the body is not rising, so one that hangs still with its feet on the floor is
    // released too.
    if (engine::HasFlag(flags, engine::CollisionFlags::Below) || TouchesGround()) {
        Detach(kDropVelocity);
        return;
    }
    ShowButtons(true, followed, !TouchesGround());
}

void WallClimbController::OnDisable() {
    // Gives the body back to locomotion, which would otherwise stay in external traversal with
    // nothing moving it.
    if (attached && playerController) Detach(kDropVelocity);
    ShowButtons(false, false, false);
}

void WallClimbController::ShowButtons(bool shown, bool upInteractable, bool downInteractable) {
    for (auto* button : {goUpButton.get(), goDownButton.get()}) {
        if (!button) continue;
        // This runs in every attached frame, so the active state is set only when it changes.
        if (button->gameObject()->activeSelf() != shown) button->gameObject()->SetActive(shown);
    }
    // Hidden buttons keep their old interactable state, as the next showing sets it again.
    if (!shown) return;
    if (goUpButton) goUpButton->SetInteractable(upInteractable);
    if (goDownButton) goDownButton->SetInteractable(downInteractable);
}

void WallClimbController::TraceClimb() const {
    // Attach and Detach call this after changing the flag, so the record carries the new state.
    if (engine::Trace::On())
        engine::Trace::Emit("climb", {{"obj", gameObject()->name()}, {"attached", attached}});
}
