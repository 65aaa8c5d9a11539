/*
 * Runs the hunter as a state machine over a NavMesh agent: it patrols, investigates sounds and
 * lost targets, chases and shoots. Each unpaused hunting frame may run a timed perception tick,
 * then Decide picks the state, Face turns the body and the walk animation follows the agent's
 * speed. Perception writes the target, its last seen point and the recognition level, and Decide
 * acts on them, so perception has to come first. Patrol works on a layout of floors and sectors
 * made once from the NavMesh triangles in Start. Deadlines are absolute times held in timers,
 * which SetPaused shifts so that a pause uses none of them up.
 */
#include "game/ai/HunterBrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterProjectile.h"
#include "game/ai/TraceFields.h"
#include "game/flow/AudioManager.h"

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kSpeedId = engine::Animator::StringToHash("Speed");
constexpr int kIsGroundedId = engine::Animator::StringToHash("IsGrounded");
constexpr int kIsCrouchingId = engine::Animator::StringToHash("IsCrouching");
constexpr int kIsCrawlingId = engine::Animator::StringToHash("IsCrawling");
// Upper limit on sectors tried in one pass of ChoosePatrolDestination, since each try costs a path
// query.
constexpr int kMaxChoiceAttempts = 48;

float Now() {
    return engine::Time::time();
}

// Ignores height and stays squared, so callers compare it with a squared radius or take the root
// themselves.
float HorizontalSqrDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

const char* HunterBrain::StateName(HunterState s) {
    switch (s) {
        case HunterState::Dormant:
            return "Dormant";
        case HunterState::PatrolTravel:
            return "PatrolTravel";
        case HunterState::PatrolSearch:
            return "PatrolSearch";
        case HunterState::FloorTransition:
            return "FloorTransition";
        case HunterState::InvestigateTravel:
            return "InvestigateTravel";
        case HunterState::InvestigateSearch:
            return "InvestigateSearch";
        case HunterState::Chase:
            return "Chase";
        case HunterState::Attack:
            return "Attack";
    }
    return "Dormant";
}

Vector3 HunterBrain::EyePosition() const {
    return transform()->position() + Vector3::up() * 1.55f;
}

// ---- Creation, first run and the frame ----------------------------------------------------------

void HunterBrain::Awake() {
    // References that are already set are kept; the object's own components are only a fallback.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!aimRig) aimRig = GetComponent<HunterAimRig>();
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->speed = moveSpeed;
        a->acceleration = acceleration;
        a->angularSpeed = turnSpeed;
        a->radius = 0.3f;
        a->height = 2.0f;
        a->baseOffset = 0.0f;
        a->stoppingDistance = patrolStoppingDistance;
        a->autoBraking = true;
        a->autoTraverseOffMeshLink = true;
        a->updateRotation = false;  // only the brain turns the body
    }
    // Without either reference the brain switches itself off, and missingReferences also makes
    // Start return before it touches the NavMesh or the hunting state.
    if (!animator || !aimRig) {
        engine::Log::Error("HunterBrain requires an Animator and a HunterAimRig on its object.", this);
        missingReferences = true;
        enabled = false;
        return;
    }
    animator->SetBool(kIsGroundedId, true);
    animator->SetBool(kIsCrouchingId, false);
    animator->SetBool(kIsCrawlingId, false);
}

void HunterBrain::Start() {
    if (missingReferences) return;
    levelTriangulation = NavMesh::CalculateTriangulation();
    BuildPatrolPoints();
    // Recording the flag before acting on it keeps the first Update from seeing a change and
    // starting the hunt a second time.
    observedHuntingFlag = startHunting;
    if (startHunting)
        BeginHunting();
    else
        EnterDormant();
}

void HunterBrain::Update() {
    // Nothing is decided while paused, but the animation speed is damped, so it still needs a call
    // each frame to sink to zero.
    if (isPaused) {
        StepAnimationSpeed(0.0f);
        return;
    }
    // startHunting works as a switch that can be flipped from outside; comparing it with the last
    // observed value runs the start or stop code once per flip. Code in this class that clears
    // startHunting clears the observed copy too, so its own change is not taken for a new flip.
    if (startHunting != observedHuntingFlag) {
        observedHuntingFlag = startHunting;
        if (startHunting)
            BeginHunting();
        else
            EnterDormant();
    }
    if (!startHunting || state == HunterState::Dormant) {
        StepAnimationSpeed(0.0f);
        return;
    }
    // No hiders left ends the hunt. huntComplete stays true until BeginHunting next succeeds, and
    // HearWhistle ignores sounds meanwhile.
    if (HiderTarget::RemainingActiveCount() <= 0) {
        startHunting = false;
        huntComplete = true;
        observedHuntingFlag = false;
        EnterDormant();
        StepAnimationSpeed(0.0f);
        return;
    }
    if (Now() >= timers.nextPerceptionTime) {
        // The next tick is counted from now, not from the missed due time, so a long frame is
        // followed by one tick and not by a burst of them.
        timers.nextPerceptionTime = Now() + perceptionInterval;
        PerceptionTick();
    }
    Decide();
    // Turning comes after Decide because both the state and the agent's path may have just
    // changed.
    Face();
    engine::NavMeshAgent* a = agent.get();
    StepAnimationSpeed(a && a->isOnNavMesh() ? a->velocity().magnitude() : 0.0f);
}

void HunterBrain::OnDisable() {
    if (AgentOnMesh()) agent->SetIsStopped(true);
    if (HunterAimRig* rig = aimRig.get()) {
        RelaxAim();
        rig->SetGunVisible(false);
    }
}

bool HunterBrain::AgentOnMesh() const {
    const engine::NavMeshAgent* a = agent.get();
    return a && a->isOnNavMesh();
}

void HunterBrain::SetAgentMoving() {
    // A pause wins over any wish to move, so a destination set while paused does not start the
    // agent walking.
    if (AgentOnMesh() && !isPaused) agent->SetIsStopped(false);
}

void HunterBrain::SetState(HunterState next) {
    // Entering the current state again does nothing, which lets EnterChase run every frame without
    // filling the trace.
    if (next == state) return;
    state = next;
    if (engine::Trace::On())
        engine::Trace::Emit("hunter_state", {{"obj", gameObject()->name()},
                                             {"state", StateName(state)},
                                             {"pos", TracePoint(transform()->position())}});
}

void HunterBrain::RelaxAim() {
    // Lowers the arm and leaves it pointing 5 m straight ahead, so the next raise does not start
    // from an old target's position.
    if (HunterAimRig* rig = aimRig.get())
        rig->SetAiming(false, transform()->position() + transform()->forward() * 5.0f);
}

bool HunterBrain::PlaceAgentOnMesh() {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return false;
    if (!a->isOnNavMesh()) {
        NavMeshHit hit;
        // An agent off the mesh is moved to the nearest mesh point within navMeshSampleRadius. The
        // second isOnNavMesh test confirms that the warp really attached it, as the path code
        // needs.
        if (!NavMesh::SamplePosition(transform()->position(), hit, navMeshSampleRadius, NavMesh::AllAreas))
            return false;
        if (!a->Warp(hit.position) || !a->isOnNavMesh()) return false;
    }
    SetAgentMoving();
    return true;
}

void HunterBrain::BeginHunting() {
    if (!PlaceAgentOnMesh()) {
        engine::Log::Error(
            "Hunter AI could not find the baked GamePlay NavMesh. Re-bake GamePlay/NavMesh if the level "
            "changed.",
            this);
        // Clearing both flags stops Update from retrying and logging this error every frame.
        // Setting startHunting to true again makes a fresh attempt.
        startHunting = false;
        observedHuntingFlag = false;
        EnterDormant();
        return;
    }
    if (HunterAimRig* rig = aimRig.get()) rig->SetGunVisible(true);
    RelaxAim();
    SetTarget(nullptr, "dormant");
    suspectedTarget = nullptr;
    recognitionProgress = 0.0f;
    // Due immediately: the first perception tick of the hunt need not wait out an interval, and
    // cooldowns from an earlier hunt no longer count.
    timers.nextPerceptionTime = Now();
    timers.nextShotTime = Now();
    timers.nextHearingReactionTime = Now();
    // EnterPatrol keeps the corner count when the floor has not changed, so a new hunt resets the
    // count and the residence time here, before it chooses a sector.
    CommitToCurrentFloor(true);
    huntComplete = false;
    EnterPatrol(true);
}

void HunterBrain::EnterDormant() {
    SetState(HunterState::Dormant);
    SetTarget(nullptr, "dormant");
    suspectedTarget = nullptr;
    recognitionProgress = 0.0f;
    currentTargetVisible = false;
    if (AgentOnMesh()) {
        // Dropping the path as well as stopping means that a later start cannot resume the old
        // route.
        agent->ResetPath();
        agent->SetIsStopped(true);
    }
    if (HunterAimRig* rig = aimRig.get()) {
        RelaxAim();
        rig->SetGunVisible(false);
    }
}

void HunterBrain::Decide() {
    // Has to run before the target is read: a destroyed hider reads as null, and only this call
    // also clears the visibility flag that belonged to it.
    DropDestroyedTarget();
    if (HiderTarget* target = currentTarget.get()) {
        if (target->IsCaught()) {
            ForgetCaughtTarget();
            return;
        }
        // Visibility and the aim point change only on perception ticks, so between ticks the
        // hunter acts on the last sampled point. The range is measured from the eye, like the view
        // distance.
        if (currentTargetVisible) {
            if (Vector3::Distance(EyePosition(), currentVisibleAimPoint) <= shootingDistance) {
                EnterAttack();
                UpdateAttack();
            } else {
                EnterChase(currentVisibleAimPoint);
            }
            return;
        }
        // Out of sight, the chase goes on to the last known point until lastSeenMemory runs out.
        // With a memory of 4 s and a last sighting at 20 s, the investigation starts just after 24
        // s, unless hearing the target has renewed lastSeenTime in the meantime.
        if (Now() - timers.lastSeenTime > lastSeenMemory) {
            BeginInvestigation(lastSeenPosition);
            SetTarget(nullptr, "lost");
            currentTargetVisible = false;
        } else {
            EnterChase(lastSeenPosition);
        }
        return;
    }
    // Without a target the two investigation states go on by themselves; every other state ends up
    // in patrol handling.
    if (state == HunterState::InvestigateTravel || state == HunterState::InvestigateSearch)
        UpdateInvestigation();
    else
        UpdatePatrol();
}

void HunterBrain::ForgetCaughtTarget() {
    SetTarget(nullptr, "caught");
    currentTargetVisible = false;
    RelaxAim();
    // Chooses a new sector at once, so the hunter walks on without searching the spot of the catch
    // first.
    EnterPatrol(true);
}

void HunterBrain::Face() {
    Vector3 direction = Vector3::zero();
    HiderTarget* target = currentTarget.get();
    if (state == HunterState::Attack && target) {
        // The point the shot waits to be aligned with: where the target showed at the last tick.
        // Facing its centre instead can leave a side sample more than the shot's 7 degrees off.
        direction = AttackAimPoint() - transform()->position();
    } else if (AgentOnMesh() && agent->desiredVelocity().sqrMagnitude() > 0.01f) {
        direction = agent->desiredVelocity();
    }
    // Only the heading counts; without this the body would tilt towards a target on another level.
    direction.y = 0.0f;
    if (direction.sqrMagnitude() < 0.001f) return;
    const Quaternion goal = Quaternion::LookRotation(direction, Vector3::up());
    // turnSpeed is in degrees per second: 360 with a 0.02 s frame allows at most 7.2 degrees, and
    // RotateTowards does not pass the goal.
    transform()->SetRotation(
        Quaternion::RotateTowards(transform()->rotation(), goal, turnSpeed * engine::Time::deltaTime()));
}

void HunterBrain::StepAnimationSpeed(float speed) {
    engine::Animator* a = animator.get();
    if (!a) return;
    // Maps speed to 0..1 of moveSpeed, so 1.75 m/s at a moveSpeed of 3.5 gives 0.5. The lower
    // limit on the divisor avoids dividing by zero when moveSpeed is 0.
    const float value = engine::Mathf::Clamp(speed / std::max(moveSpeed, 0.1f), 0.0f, 1.0f);
    // The value is damped with a time of 0.12 s, so one call does not reach it; callers that want
    // a standstill have to keep calling with 0.
    a->SetFloat(kSpeedId, value, 0.12f, engine::Time::deltaTime());
}

void HunterBrain::SetPaused(bool paused) {
    if (paused == isPaused) return;
    if (paused) {
        pauseStartedAt = Now();
    } else {
        // Every absolute time moves by the length of the pause, so what was left of each wait is
        // kept. Paused at 100 s with a shot due at 101 s and resumed at 130 s, the shot is due at
        // 131 s. A new timer compared with Now() has to join this list, or a pause would run it
        // down.
        const float span = std::max(Now() - pauseStartedAt, 0.0f);
        for (float* t :
             {&timers.lastSeenTime, &timers.nextPerceptionTime, &timers.nextShotTime, &timers.attackReadyTime,
              &timers.patrolWaitUntil, &timers.nextRepathTime, &timers.nextHearingReactionTime,
              &timers.nextWhistleReactionTime, &timers.floorCommitUntil, &timers.stateDeadline})
            *t += span;
        // Floor search times are only compared with each other, so they stay.
        for (float& visited : patrol.patrolLastVisited)
            visited += span;
    }
    isPaused = paused;
    // On resume the agent may move again only if the hunt is on. After a stop for searching or
    // attacking its path has been reset, so releasing it gives it nowhere to go.
    if (AgentOnMesh()) agent->SetIsStopped(paused ? true : !startHunting);
    if (paused) {
        StepAnimationSpeed(0.0f);
        // The arm goes down during the pause; UpdateAttack raises it again on the first attack
        // frame after it.
        RelaxAim();
    }
}

// ---- Senses -------------------------------------------------------------------------------------

namespace {

double Rounded(float value, double step) {
    return std::round(static_cast<double>(value) / step) * step;
}

std::string NameOf(const HiderTarget* hider) {
    return hider ? hider->gameObject()->name() : std::string();
}

}  // namespace

void HunterBrain::SetTarget(HiderTarget* next, const char* why) {
    HiderTarget* previous = currentTarget.get();
    // targetHeld remembers that a target was set even after its object is destroyed and the
    // reference reads null. In that case next and previous are both null but targetHeld is still
    // true, so the call goes through and the loss is recorded.
    if (next == previous && targetHeld == (next != nullptr)) return;
    if (engine::Trace::On()) {
        nlohmann::json fields = {{"obj", gameObject()->name()}, {"why", why}};
        // When the target is cleared, the trace names the hider that was lost, provided it still
        // exists.
        if (HiderTarget* named = next ? next : previous) fields["hider"] = NameOf(named);
        engine::Trace::Emit("target", std::move(fields));
    }
    currentTarget = next;
    targetHeld = next != nullptr;
}

void HunterBrain::DropDestroyedTarget() {
    if (targetHeld && !currentTarget.get()) {
        SetTarget(nullptr, "gone");
        currentTargetVisible = false;
    }
}

// A negative seenDistance means that no hider was in view, and the distance is then left out of
// the trace.
void HunterBrain::TraceRecognition(float level, float seenDistance) const {
    if (!engine::Trace::On()) return;
    nlohmann::json fields = {{"obj", gameObject()->name()}, {"level", Rounded(level, 0.001)}};
    if (HiderTarget* suspect = suspectedTarget.get()) fields["hider"] = NameOf(suspect);
    if (seenDistance >= 0.0f) fields["dist"] = Rounded(seenDistance, 0.01);
    engine::Trace::Emit("recognition", std::move(fields));
}

void HunterBrain::PerceptionTick() {
    DropDestroyedTarget();
    // A caught target is dropped before looking, so that this tick can already find another hider.
    if (HiderTarget* target = currentTarget.get(); target && target->IsCaught()) ForgetCaughtTarget();

    const Vector3 eye = EyePosition();
    const float now = Now();
    if (HiderTarget* target = currentTarget.get()) {
        Vector3 point;
        currentTargetVisible = TryGetVisiblePoint(target, point);
        currentVisibleAimPoint = currentTargetVisible ? point : Vector3::zero();
        if (currentTargetVisible) {
            // These two values are what Decide falls back on once the target is hidden: where to
            // go, and since when it has been out of sight.
            lastSeenPosition = point;
            timers.lastSeenTime = now;
            // Seeing the target clears any half-built suspicion of another hider; the trace gets a
            // line only if there was something to clear.
            const bool changed = recognitionProgress != 0.0f || suspectedTarget.get();
            suspectedTarget = nullptr;
            recognitionProgress = 0.0f;
            if (changed) TraceRecognition(0.0f, -1.0f);
            return;
        }
    } else {
        currentTargetVisible = false;
    }

    Vector3 point;
    // Reached without a target or with one that is hidden. The search leaves out the current
    // target, so another hider in full view can be recognised and take its place.
    HiderTarget* candidate = FindNearestVisibleCandidate(point);
    if (!candidate) {
        const float before = recognitionProgress;
        recognitionProgress = std::max(recognitionProgress - perceptionInterval / recognitionTime, 0.0f);
        // The suspect is remembered while the level is still sinking, so one that comes back into
        // view continues from what is left.
        if (recognitionProgress <= 0.0f) suspectedTarget = nullptr;
        if (recognitionProgress != before) TraceRecognition(recognitionProgress, -1.0f);
        // Hearing counts only on ticks when no hider is in view.
        ListenForMovement();
        return;
    }
    if (candidate != suspectedTarget.get()) {
        suspectedTarget = candidate;
        // Progress belongs to one hider; a different nearest candidate starts again from zero.
        recognitionProgress = 0.0f;
    }
    suspectedVisibleAimPoint = point;
    const float distance = Vector3::Distance(eye, point);
    // At this range recognition is immediate, whatever the hider's speed.
    if (distance <= closeRevealDistance) {
        recognitionProgress = 1.0f;
    } else {
        const float speed = engine::Mathf::Clamp(candidate->MotionSpeed(), 0.0f, 4.0f);
        // Moving hiders are recognised faster. With an interval of 0.1 s, a recognition time of 1
        // s and a multiplier of 0.5, a still hider gains 0.1 a tick and needs about ten ticks,
        // while one moving at 2 m/s gains 0.2 and needs about five. Speeds above 4 add nothing
        // more.
        recognitionProgress += (movingRecognitionMultiplier * speed + 1.0f) * perceptionInterval /
                               std::max(recognitionTime, 0.1f);
    }
    TraceRecognition(recognitionProgress, distance);
    if (recognitionProgress >= 1.0f) AcquireTarget(candidate, point);
}

void HunterBrain::AcquireTarget(HiderTarget* hider, Vector3 visiblePoint) {
    SetTarget(hider, "seen");
    // The sector being walked to is given up without being marked as visited, so it keeps its
    // claim on a later patrol.
    activePatrolSectorIndex = -1;
    suspectedTarget = nullptr;
    recognitionProgress = 0.0f;
    // Filled in here as a tick with a visible target would do it, so Decide can attack in this
    // same frame.
    currentTargetVisible = true;
    currentVisibleAimPoint = visiblePoint;
    lastSeenPosition = visiblePoint;
    timers.lastSeenTime = Now();
    // Straight to the chase: its first destination follows the repath timer as it stands.
    SetState(HunterState::Chase);
}

HiderTarget* HunterBrain::FindNearestVisibleCandidate(Vector3& visiblePoint) {
    const Vector3 eye = EyePosition();
    // The query fills a fixed buffer, so colliders beyond its size are not considered.
    // ListenForMovement reuses the same buffer, while the visibility test inside the loop writes
    // only to other ones, so the entries stay valid during the loop.
    const int count = engine::Physics::OverlapSphereNonAlloc(eye, viewDistance, perceptionHits, hiderMask,
                                                             engine::QueryTriggerInteraction::Ignore);
    HiderTarget* best = nullptr;
    float bestSqrDistance = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = perceptionHits[size_t(i)].get();
        if (!collider) continue;
        HiderTarget* hider = collider->GetComponentInParent<HiderTarget>();
        // A hider may own several colliders; each leads to the same HiderTarget, and repeats give
        // the same distance and change nothing.
        if (!hider || hider->IsCaught() || hider == currentTarget.get()) continue;
        Vector3 point;
        if (!TryGetVisiblePoint(hider, point)) continue;
        const float sqrDistance = (point - eye).sqrMagnitude();
        // visiblePoint is written only together with a new best, so it belongs to the returned
        // hider and is left untouched when the result is null.
        if (!best || sqrDistance < bestSqrDistance) {
            best = hider;
            bestSqrDistance = sqrDistance;
            visiblePoint = point;
        }
    }
    return best;
}

bool HunterBrain::TryGetVisiblePoint(HiderTarget* hider, Vector3& visiblePoint) {
    if (!hider || hider->IsCaught()) return false;
    const engine::Bounds box = hider->PerceptionBounds();
    const Vector3 d = box.center - EyePosition();
    const float distance = d.magnitude();
    if (distance < 0.001f || distance > viewDistance) return false;
    // Within closeRevealDistance the view angles do not matter, so a hider right behind the hunter
    // can be noticed, but it still needs a clear line of sight.
    if (distance > closeRevealDistance) {
        const Vector3 flat(d.x, 0.0f, d.z);
        // A hider straight above or below has no heading to compare, so only the elevation test
        // decides.
        const float horizontal =
            flat.sqrMagnitude() <= 0.001f ? 0.0f : Vector3::Angle(transform()->forward(), flat);
        const float elevation = std::atan2(d.y, std::max(flat.magnitude(), 0.001f)) * engine::Mathf::Rad2Deg;
        // Both fields are full angles, so half lies on each side: a fieldOfView of 110 accepts up
        // to 55 degrees left or right of forward.
        if (horizontal > fieldOfView * 0.5f || std::fabs(elevation) > verticalFieldOfView * 0.5f)
            return false;
    }
    FillVisibilitySamplePoints(box, d);
    // The first clear point wins. The centre comes first in the list, so the edges serve only when
    // the middle is covered.
    for (const Vector3& point : visibilitySamplePoints) {
        if (HasLineOfSight(hider, point)) {
            visiblePoint = point;
            return true;
        }
    }
    return false;
}

void HunterBrain::FillVisibilitySamplePoints(const engine::Bounds& box, Vector3 toCentre) {
    const Vector3 c = box.center, e = box.extents, up = Vector3::up();
    // Samples sit inside the edges of a normal body, where rays are likelier to meet it. Extents
    // of 0.3, 0.9 and 0.25 give v = 0.70 and h = 0.16, so the points run from 0.70 above the
    // centre to 0.49 below it and 0.16 to each side. The minimums keep the points apart on very
    // small boxes.
    const float v = std::max(0.78f * e.y, 0.2f);
    const float h = std::max(0.65f * std::min(e.x, e.z), 0.08f);
    // The eye's right, in this left-handed frame; straight above or below the eye has none.
    const Vector3 cross = Vector3::Cross(up, toCentre);
    const float length = cross.magnitude();
    Vector3 side = length > 1e-5f ? cross / length : Vector3::zero();
    if (side.sqrMagnitude() < 0.001f) side = transform()->right();
    // Rewrites all the points on each call, so they hold only for the hider tested last. The order
    // is the order of testing.
    visibilitySamplePoints = {c,
                              c + up * v,
                              c - up * (0.7f * v),
                              c + side * h,
                              c - side * h,
                              c + up * (0.55f * v) + side * (0.65f * h),
                              c + up * (0.55f * v) - side * (0.65f * h)};
}

bool HunterBrain::HasLineOfSight(const HiderTarget* hider, Vector3 point) {
    const Vector3 eye = EyePosition();
    const Vector3 d = point - eye;
    const float length = d.magnitude();
    if (length < 0.001f) return true;
    const engine::Ray ray(eye, d / length);
    // The ray goes 0.35 m past the sample because the point can lie in front of the collider's
    // surface, and a ray ending there would miss it.
    const int count = engine::Physics::RaycastNonAlloc(ray, lineOfSightHits, length + 0.35f, visibilityMask,
                                                       engine::QueryTriggerInteraction::Ignore);
    const engine::RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = lineOfSightHits[size_t(i)];
        engine::Collider* collider = hit.collider.get();
        // The hunter's own colliders, such as those on its body or gun, would otherwise block its
        // view from inside.
        if (!collider || collider->transform()->IsChildOf(transform())) continue;
        // The hits are not taken to be sorted, so the nearest is picked by hand.
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    // The first thing on the ray has to belong to this hider: a wall or another hider in front
    // blocks it, and no hit at all also counts as not visible.
    return nearest && nearest->collider->GetComponentInParent<HiderTarget>() == hider;
}

void HunterBrain::ListenForMovement() {
    const float now = Now();
    if (now < timers.nextHearingReactionTime) return;
    const Vector3 eye = EyePosition();
    const int count = engine::Physics::OverlapSphereNonAlloc(eye, hearingDistance, perceptionHits, hiderMask,
                                                             engine::QueryTriggerInteraction::Ignore);
    HiderTarget* loudest = nullptr;
    float loudestLevel = 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = perceptionHits[size_t(i)].get();
        if (!collider) continue;
        HiderTarget* hider = collider->GetComponentInParent<HiderTarget>();
        if (!hider || hider->IsCaught() || hider->MotionSpeed() < minimumAudibleSpeed) continue;
        // Loudness is speed over distance, and distance stops mattering below about 2.9 m, where
        // 0.35 times it falls under 1. Speed 3 at 10 m gives 3 / 3.5 = 0.86, so a hider at speed 1
        // only 2 m away, with level 1, is heard instead.
        const float level =
            hider->MotionSpeed() / std::max(Vector3::Distance(eye, hider->AimPoint()) * 0.35f, 1.0f);
        if (!loudest || level > loudestLevel) {
            loudest = hider;
            loudestLevel = level;
        }
    }
    if (!loudest) return;
    // The cooldown starts with any sound heard, even when another hider's noise changes nothing
    // because a target is already held.
    timers.nextHearingReactionTime = now + hearingReactionCooldown;
    const Vector3 at = loudest->AimPoint();
    HiderTarget* target = currentTarget.get();
    // The current target is tracked; another hider is investigated only when there is no target,
    // so noise cannot pull the hunter off a chase.
    const char* reaction = loudest == target ? "track" : !target ? "investigate" : "none";
    if (engine::Trace::On())
        engine::Trace::Emit("heard", {{"obj", gameObject()->name()},
                                      {"kind", "movement"},
                                      {"hider", NameOf(loudest)},
                                      {"at", TracePoint(at)},
                                      {"reaction", reaction}});
    if (loudest == target) {
        // Hearing keeps a lost target's chase alive.
        lastSeenPosition = at;
        timers.lastSeenTime = now;
    } else if (!target) {
        BeginInvestigation(at);
    }
}

void HunterBrain::HearWhistle(HiderTarget* source, Vector3 soundPosition, float audibleDistance) {
    if (!startHunting || state == HunterState::Dormant || huntComplete || !source || source->IsCaught() ||
        isPaused)
        return;
    const float now = Now();
    // Whistles have a cooldown of their own, so a footstep heard just before does not mask one. A
    // whistle out of range returns before using the cooldown up.
    if (now < timers.nextWhistleReactionTime) return;
    if (Vector3::Distance(EyePosition(), soundPosition) > audibleDistance) return;
    timers.nextWhistleReactionTime = now + hearingReactionCooldown;
    // A whistle can arrive between frames, after the target was destroyed but before Decide
    // noticed; clearing it here lets the sound be investigated.
    DropDestroyedTarget();
    HiderTarget* target = currentTarget.get();
    const char* reaction = "none";
    if (source == target) {
        lastSeenPosition = soundPosition;
        timers.lastSeenTime = now;
        reaction = "track";
    } else if (!target) {
        // InvestigateWhistle acts as well as reports: true means that a running investigation was
        // moved, false that a new one was begun.
        reaction = InvestigateWhistle(soundPosition) ? "recentre" : "investigate";
    }
    if (engine::Trace::On())
        engine::Trace::Emit("heard", {{"obj", gameObject()->name()},
                                      {"kind", "whistle"},
                                      {"hider", NameOf(source)},
                                      {"at", TracePoint(soundPosition)},
                                      {"reaction", reaction}});
}

// ---- Investigation, chase and attack --------------------------------------------------------------

void HunterBrain::BeginInvestigation(Vector3 center) {
    suspectedTarget = nullptr;
    activePatrolSectorIndex = -1;
    investigationCenter = center;
    // The floor is fixed at the start, and every search point of this investigation is taken on
    // it.
    investigationFloorIndex = FindClosestFloorIndex(center.y);
    timers.patrolWaitUntil = 0.0f;
    investigationPointsRemaining = investigationSearchPoints;
    if (HunterAimRig* rig = aimRig.get()) rig->SetAiming(false, center);
    float length = 0.0f;
    if (!TrySetFloorDestinationNear(center, investigationFloorIndex,
                                    std::max(2.0f * investigationRadius, patrolCellSize),
                                    patrolStoppingDistance, length)) {
        // With no reachable point near the sound the hunter returns to patrol at once, so callers
        // cannot assume that an investigation state follows.
        EnterPatrol(true);
        return;
    }
    SetState(HunterState::InvestigateTravel);
    // The limit allows for the walk as well as the search. A 28 m path at 3.5 m/s needs 8 + 2 = 10
    // s, which replaces an investigationDuration of 6; three points at 2 s each then add 6, for 16
    // s in all. The lower limit on the speed keeps the division finite.
    timers.stateDeadline = Now() +
                           std::max(investigationDuration, length / std::max(moveSpeed, 0.5f) + 2.0f) +
                           investigationScanDuration * static_cast<float>(investigationSearchPoints);
}

bool HunterBrain::InvestigateWhistle(Vector3 at) {
    const bool investigating =
        state == HunterState::InvestigateTravel || state == HunterState::InvestigateSearch;
    // A whistle close to the present centre on the same floor only shifts the search. With a
    // radius of 4 the reach is 6 m, so one 5 m away recentres and one 7 m away starts a new
    // investigation.
    const float reach = 1.5f * investigationRadius;
    if (investigating && FindClosestFloorIndex(at.y) == investigationFloorIndex &&
        HorizontalSqrDistance(at, investigationCenter) <= reach * reach) {
        investigationCenter = at;
        // Guarantees time for two more scans without ever shortening the deadline. The remaining
        // points are not refilled, so repeated whistles cannot prolong the search through them.
        timers.stateDeadline = std::max(timers.stateDeadline, Now() + 2.0f * investigationScanDuration);
        return true;
    }
    BeginInvestigation(at);
    return false;
}

void HunterBrain::UpdateInvestigation() {
    const float now = Now();
    // Checked before anything else, so a blocked walk or a long search ends in patrol whatever the
    // phase.
    if (now >= timers.stateDeadline) {
        EnterPatrol(true);
        return;
    }
    if (state == HunterState::InvestigateTravel) {
        if (HasArrived()) {
            StopForSearch();
            SetState(HunterState::InvestigateSearch);
            timers.patrolWaitUntil = now + investigationScanDuration;
        }
        return;
    }
    RotateSearchView();
    if (now < timers.patrolWaitUntil) return;
    // Counts the random points after the centre: with 3, the hunter scans at the centre, tries
    // three more places and then returns to patrol.
    if (investigationPointsRemaining <= 0) {
        EnterPatrol(true);
        return;
    }
    --investigationPointsRemaining;
    const engine::Random::Point2 u = engine::Random::insideUnitCircle();
    // The circle's second coordinate becomes z, spreading the points over the ground at the
    // centre's height.
    const Vector3 point(investigationCenter.x + u.x * investigationRadius, investigationCenter.y,
                        investigationCenter.z + u.y * investigationRadius);
    float length = 0.0f;
    if (TrySetFloorDestinationNear(point, investigationFloorIndex, 1.5f * investigationRadius,
                                   patrolStoppingDistance, length))
        SetState(HunterState::InvestigateTravel);
    else
        timers.patrolWaitUntil = now + 0.6f * investigationScanDuration;  // the point is used up
}

void HunterBrain::EnterChase(Vector3 destination) {
    if (HunterAimRig* rig = aimRig.get()) rig->SetAiming(false, destination);
    // Coming from another state the first path is set at once; while already chasing, the timer
    // limits path queries.
    if (state != HunterState::Chase) timers.nextRepathTime = 0.0f;
    SetState(HunterState::Chase);
    const float now = Now();
    if (now < timers.nextRepathTime) return;
    timers.nextRepathTime = now + chaseRepathInterval;
    // Stopping well inside the shooting range; a failure keeps the path the agent has.
    SetDestinationNear(destination, navMeshSampleRadius, 0.62f * shootingDistance);
}

void HunterBrain::EnterAttack() {
    if (state == HunterState::Attack) return;
    SetState(HunterState::Attack);
    // Set only on entering the state, so staying in Attack does not restart the delay, while
    // losing sight and coming back does.
    timers.attackReadyTime = Now() + aimBeforeShotDelay;
    if (AgentOnMesh()) {
        agent->SetIsStopped(true);
        agent->ResetPath();
    }
    if (engine::Trace::On())
        engine::Trace::Emit(
            "attack", {{"obj", gameObject()->name()},
                       {"hider", NameOf(currentTarget.get())},
                       {"dist", Rounded(Vector3::Distance(EyePosition(), currentVisibleAimPoint), 0.01)}});
}

Vector3 HunterBrain::AttackAimPoint() const {
    HiderTarget* target = currentTarget.get();
    // Only a sampled visible point has been checked for a clear line; the hider's own aim point is
    // the fallback between losing sight and leaving the attack.
    if (currentTargetVisible) return currentVisibleAimPoint;
    return target ? target->AimPoint() : transform()->position() + transform()->forward() * 5.0f;
}

void HunterBrain::UpdateAttack() {
    if (!currentTarget.get()) return;
    const Vector3 aim = AttackAimPoint();
    if (HunterAimRig* rig = aimRig.get()) rig->SetAiming(true, aim);
    Vector3 flat = aim - transform()->position();
    flat.y = 0.0f;
    // Compares headings only, since the body does not tilt, and a target directly above or below
    // counts as aligned.
    const bool aligned = flat.sqrMagnitude() < 0.001f || Vector3::Angle(transform()->forward(), flat) <= 7.0f;
    const float now = Now();
    // Two clocks have to run out: the delay since entering the attack and the cooldown since the
    // last shot. The cooldown is not reset by EnterAttack, so stepping out of sight and back
    // cannot earn a faster shot.
    if (currentTargetVisible && aligned && now >= timers.attackReadyTime && now >= timers.nextShotTime) {
        FireProjectile(aim);
        timers.nextShotTime = now + shotCooldown;
    }
}

void HunterBrain::FireProjectile(Vector3 aimPoint) {
    HunterAimRig* rig = aimRig.get();
    const Vector3 muzzle =
        rig ? rig->GetMuzzlePosition(aimPoint) : transform()->position() + Vector3::up() * 1.35f;
    Vector3 direction = aimPoint - muzzle;
    // At very short range the muzzle is the aim point itself and leaves no direction, so the shot
    // goes where the body faces.
    if (direction.sqrMagnitude() < 0.001f) direction = transform()->forward();
    HunterProjectile::Spawn(muzzle, direction, projectileSpeed, projectileRadius, projectileLifetime,
                            projectileColor, transform(), projectileCollisionMask);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGunShot();
}

// ---- Floors and sectors -----------------------------------------------------------------------

HunterBrain::PatrolLayout HunterBrain::BuildPatrolLayout(const engine::NavMeshTriangulation& triangulation,
                                                         float cellSize, float tolerance) {
    PatrolLayout layout;
    const auto& indices = triangulation.indices;
    const auto& vertices = triangulation.vertices;
    // Without a single full triangle the layout stays empty, which the floor and sector lookups
    // answer with -1.
    if (indices.size() < 3 || vertices.empty()) return layout;

    std::vector<Vector3> candidates;
    const size_t vertexCount = vertices.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= vertexCount || size_t(ib) >= vertexCount ||
            size_t(ic) >= vertexCount)
            continue;
        const Vector3 a = vertices[size_t(ia)], b = vertices[size_t(ib)], c = vertices[size_t(ic)];
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        // Keeps triangles within about 35 degrees of level, so steep ramps do not become search
        // places. The absolute value accepts either winding order.
        if (std::fabs(n.y) >= 0.82f) candidates.push_back((a + b + c) / 3.0f);
    }
    // Heights only, and stable, so equal heights keep the triangulation's order in every run.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Vector3& l, const Vector3& r) { return l.y < r.y; });

    for (const Vector3& p : candidates) {
        // Because heights arrive in ascending order, floors come out lowest first, and a height
        // opens a new floor only when it is more than the tolerance from the closest one.
        const int f = FindClosestFloorIndex(layout.floorHeights, p.y);
        if (f >= 0 && std::fabs(layout.floorHeights[size_t(f)] - p.y) <= tolerance) {
            // The floor drifts 8 percent towards each height it takes in: a floor at 0 that meets
            // a height of 0.5 moves to 0.04. Floors thus settle near their triangles, and one odd
            // height shifts them little.
            layout.floorHeights[size_t(f)] += (p.y - layout.floorHeights[size_t(f)]) * 0.08f;
        } else {
            layout.floorHeights.push_back(p.y);
            layout.floorLastSearched.push_back(kNever);
        }
    }
    const float s = std::max(cellSize, 1.0f);
    // A second pass is needed because floor heights were still drifting in the first; only now are
    // the indices final.
    for (const Vector3& p : candidates) {
        const int f = FindClosestFloorIndex(layout.floorHeights, p.y);
        // One sector for each square of each floor. Rounding down and not towards zero keeps
        // squares even across the origin: with a cell of 4, x = 9.5 gives 2 and x = -1 gives -1.
        // Including the floor lets rooms above one another keep their own sectors.
        const auto cell =
            std::make_tuple(static_cast<int>(std::floor(p.x / s)), f, static_cast<int>(std::floor(p.z / s)));
        // The first triangle centre in a cell represents it. The three vectors below grow together
        // and share one index.
        if (!layout.patrolCells.insert(cell).second) continue;
        layout.patrolPoints.push_back(p);
        layout.patrolLastVisited.push_back(kNever);
        layout.patrolFloorIndices.push_back(f);
    }
    return layout;
}

int HunterBrain::FindClosestFloorIndex(const std::vector<float>& floorHeights, float height) {
    int best = -1;
    float bestDifference = 0.0f;
    for (size_t i = 0; i < floorHeights.size(); ++i) {
        const float difference = std::fabs(floorHeights[i] - height);
        // On a tie the earlier floor stays, and an empty list gives -1, which callers have to
        // check before indexing.
        if (best < 0 || difference < bestDifference) {
            best = static_cast<int>(i);
            bestDifference = difference;
        }
    }
    return best;
}

float HunterBrain::CalculatePathLength(const NavMeshPath& path) {
    const auto& corners = path.corners();
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

void HunterBrain::BuildPatrolPoints() {
    patrol = BuildPatrolLayout(levelTriangulation, patrolCellSize, sameFloorHeightTolerance);
    if (engine::Trace::On()) {
        nlohmann::json floors = nlohmann::json::array();
        for (float h : patrol.floorHeights)
            floors.push_back(std::round(double(h) * 1000.0) / 1000.0);
        engine::Trace::Emit(
            "patrol_map",
            {{"obj", gameObject()->name()}, {"floors", floors}, {"sectors", patrol.patrolPoints.size()}});
    }
}

int HunterBrain::FindClosestFloorIndex(float height) const {
    return FindClosestFloorIndex(patrol.floorHeights, height);
}

int HunterBrain::GetCurrentFloorIndex() const {
    // On the mesh the agent's own position is used, since the path queries start there too.
    const Vector3 at = AgentOnMesh() ? agent->nextPosition() : transform()->position();
    return FindClosestFloorIndex(at.y);
}

void HunterBrain::CommitToFloor(int floorIndex, bool resetCornerCount) {
    // Also catches the -1 that comes from an empty layout, leaving the earlier commitment as it
    // was.
    if (floorIndex < 0 || size_t(floorIndex) >= patrol.floorHeights.size()) return;
    committedFloorIndex = floorIndex;
    timers.floorCommitUntil = Now() + minimumFloorResidence;
    if (resetCornerCount) cornersChosenOnCommittedFloor = 0;
}

void HunterBrain::CommitToCurrentFloor(bool resetCornerCount) {
    if (AgentOnMesh()) CommitToFloor(GetCurrentFloorIndex(), resetCornerCount);
}

int HunterBrain::ChooseLeastRecentlySearchedFloor(const std::vector<float>& floorLastSearched,
                                                  int excludedFloor) {
    int best = -1;
    for (size_t i = 0; i < floorLastSearched.size(); ++i) {
        if (static_cast<int>(i) == excludedFloor) continue;
        // Equal times keep the lower index, so floors not yet searched are taken from the bottom
        // up. If no other floor exists the excluded one is returned, which the caller reads as
        // staying.
        if (best < 0 || floorLastSearched[i] < floorLastSearched[size_t(best)]) best = static_cast<int>(i);
    }
    return best < 0 ? excludedFloor : best;
}

float HunterBrain::GetSectorSearchDuration() const {
    return engine::Random::Range(sectorSearchDuration.x, sectorSearchDuration.y);
}

// ---- Patrol -------------------------------------------------------------------------------------

void HunterBrain::EnterPatrol(bool chooseImmediately) {
    const int f = GetCurrentFloorIndex();
    // Coming back to patrol on the same floor keeps its corner count and residence time; only a
    // change of floor, for instance after a chase, starts them again.
    if (committedFloorIndex < 0 || f != committedFloorIndex) CommitToFloor(f, true);
    RelaxAim();
    if (AgentOnMesh()) {
        SetAgentMoving();
        agent->stoppingDistance = patrolStoppingDistance;
    }
    if (chooseImmediately) {
        SetState(HunterState::PatrolTravel);
        timers.patrolWaitUntil = 0.0f;
        ChoosePatrolDestination();
    } else {
        SetState(HunterState::PatrolSearch);
        timers.patrolWaitUntil = Now() + GetSectorSearchDuration();
    }
}

void HunterBrain::UpdatePatrol() {
    switch (state) {
        case HunterState::PatrolTravel:
        case HunterState::FloorTransition:
            if (HasArrived()) {
                const int f = GetCurrentFloorIndex();
                // The commitment changes on arrival and not when the trip is chosen, so an
                // interrupted floor change leaves the old one standing.
                if (f != committedFloorIndex) CommitToFloor(f, true);
                StopForSearch();
                SetState(HunterState::PatrolSearch);
                timers.patrolWaitUntil = Now() + GetSectorSearchDuration();
            }
            return;
        case HunterState::PatrolSearch:
            PatrolSearchStep();
            return;
        default:
            // Reached in Chase or Attack when the target has vanished without being caught or
            // lost: the hunter searches first and then chooses a sector.
            EnterPatrol(false);
            PatrolSearchStep();
            return;
    }
}

void HunterBrain::PatrolSearchStep() {
    RotateSearchView();
    if (Now() < timers.patrolWaitUntil) return;
    // The finished sector has to be stamped before the next is chosen, or its old visit time would
    // make it attractive again.
    CompletePatrolSectorSearch();
    ChoosePatrolDestination();
}

void HunterBrain::CompletePatrolSectorSearch() {
    const int active = activePatrolSectorIndex;
    // Nothing is stamped when no sector is active, as after an investigation or a search that
    // followed a failed choice.
    if (active < 0 || size_t(active) >= patrol.patrolPoints.size()) return;
    patrol.patrolLastVisited[size_t(active)] = Now();
    const int f = patrol.patrolFloorIndices[size_t(active)];
    if (f >= 0 && size_t(f) < patrol.floorLastSearched.size()) patrol.floorLastSearched[size_t(f)] = Now();
    // Only sectors on the committed floor count towards the number needed before a floor change.
    if (f == committedFloorIndex) ++cornersChosenOnCommittedFloor;
    activePatrolSectorIndex = -1;
}

int HunterBrain::BestPatrolSector(const PatrolLayout& layout, int floorIndex, int activeSector, Vector3 from,
                                  float now, float cellSize) {
    const bool hasActive = activeSector >= 0 && size_t(activeSector) < layout.patrolPoints.size();
    const Vector3 activePoint = hasActive ? layout.patrolPoints[size_t(activeSector)] : Vector3::zero();
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < layout.patrolPoints.size(); ++i) {
        if (layout.patrolFloorIndices[i] != floorIndex || static_cast<int>(i) == activeSector) continue;
        const Vector3 point = layout.patrolPoints[i];
        const float d = Vector3::Distance(from, point);
        // The score is seconds since the last visit minus 0.35 per metre, with distance capped at
        // 100 m, plus a little fixed noise per index. A sector left 60 s ago and 20 m away scores
        // 53, ahead of one left 30 s ago and 5 m away at 28.25. The noise mainly separates near
        // ties.
        float score = (now - layout.patrolLastVisited[i]) - 0.35f * std::min(d, 100.0f) +
                      engine::Random::PerlinNoise(static_cast<float>(i) * 0.173f, 0.417f);
        // Sectors beside the active one lose the worth of 20 s, which pushes the hunter on to
        // another area.
        if (hasActive && Vector3::Distance(point, activePoint) < 0.8f * cellSize) score -= 20.0f;
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void HunterBrain::ChoosePatrolDestination() {
    // Goes round again only after another floor proved unreachable; the next pass then normally
    // stays on the committed floor and either finds a sector or gives up until the next search.
    for (;;) {
        if (patrol.patrolPoints.empty()) {
            engine::Log::Warning("Hunter found no triangles in the GamePlay NavMesh.", this);
            // Searching again before the next try keeps the warning to one a search.
            timers.patrolWaitUntil = Now() + GetSectorSearchDuration();
            return;
        }
        const int here = GetCurrentFloorIndex();
        if (committedFloorIndex < 0) CommitToFloor(here, true);
        int target = committedFloorIndex;
        // A floor change needs enough sectors searched, the minimum residence over and a second
        // floor to go to.
        if (cornersChosenOnCommittedFloor >= cornersBeforeFloorChange && Now() >= timers.floorCommitUntil &&
            patrol.floorHeights.size() > 1)
            target = ChooseLeastRecentlySearchedFloor(patrol.floorLastSearched, committedFloorIndex);

        const int attempts = std::min(static_cast<int>(patrol.patrolPoints.size()), kMaxChoiceAttempts);
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const Vector3 from = AgentOnMesh() ? agent->nextPosition() : transform()->position();
            const int best =
                BestPatrolSector(patrol, target, activePatrolSectorIndex, from, Now(), patrolCellSize);
            if (best < 0) break;
            const Vector3 point = patrol.patrolPoints[size_t(best)];
            if (TrySetReachableDestination(point, patrolStoppingDistance)) {
                activePatrolSectorIndex = best;
                // Compared with the floor the hunter stands on, not the committed one, so a walk
                // back to the committed floor is also a transition.
                SetState(target == here ? HunterState::PatrolTravel : HunterState::FloorTransition);
                if (engine::Trace::On())
                    engine::Trace::Emit("patrol", {{"obj", gameObject()->name()},
                                                   {"floor", target},
                                                   {"sector", best},
                                                   {"pos", TracePoint(point)}});
                return;
            }
            // An unreachable sector counts as visited 5 s ago, so the next attempts prefer ones
            // that have waited longer, and it becomes attractive again with time.
            patrol.patrolLastVisited[size_t(best)] = Now() - 5.0f;
        }

        if (target == committedFloorIndex) {
            engine::Log::Warning(
                "Hunter could not find a reachable patrol sector from its current NavMesh island.", this);
            // Retrying every frame would flood the log and spend up to 96 path queries a frame:
            // the hunter searches on the spot again first.
            timers.patrolWaitUntil = Now() + GetSectorSearchDuration();
            return;
        }
        // Marking the unreachable floor as just searched sends the next floor change elsewhere if
        // there are others, and the reset count and residence time put that change off.
        if (target >= 0 && size_t(target) < patrol.floorLastSearched.size())
            patrol.floorLastSearched[size_t(target)] = Now();
        cornersChosenOnCommittedFloor = 0;
        timers.floorCommitUntil = Now() + minimumFloorResidence;
    }
}

void HunterBrain::StopForSearch() {
    if (AgentOnMesh()) {
        agent->SetIsStopped(true);
        agent->ResetPath();
    }
    StepAnimationSpeed(0.0f);
}

void HunterBrain::RotateSearchView() {
    // Positive turns about up carry forward towards right: clockwise seen from above.
    transform()->Rotate(Vector3::up(), idleScanTurnSpeed * engine::Time::deltaTime(), engine::Space::World);
}

bool HunterBrain::HasArrived() const {
    const engine::NavMeshAgent* a = agent.get();
    // While a path is being worked out the remaining distance says nothing yet, so that is not an
    // arrival.
    if (!a || !a->isOnNavMesh() || a->pathPending()) return false;
    // No path counts as arrived, so a travel state whose path was lost moves on to searching and
    // does not wait for ever.
    if (!a->hasPath()) return true;
    // The margin lets an agent that settles just short of its stopping distance count: with 0.5 m,
    // arrival is at 0.62 m.
    return a->remainingDistance() <= a->stoppingDistance + 0.12f;
}

bool HunterBrain::TrySetReachableDestination(Vector3 destination, float stoppingDistance) {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isOnNavMesh()) return false;
    if (!NavMesh::CalculatePath(a->nextPosition(), destination, a->areaMask, navigationPath)) return false;
    // A partial path would end at the nearest reachable spot and look like an arrival, so it is
    // refused. Up to here the agent has not been touched and keeps its earlier path.
    if (navigationPath.status() != NavMeshPathStatus::PathComplete) return false;
    SetAgentMoving();
    a->stoppingDistance = stoppingDistance;
    return a->SetPath(navigationPath);
}

bool HunterBrain::TrySetFloorDestinationNear(Vector3 desiredPosition, int floorIndex,
                                             float horizontalSearchRadius, float stoppingDistance,
                                             float& pathLength) {
    pathLength = 0.0f;
    if (floorIndex < 0 || size_t(floorIndex) >= patrol.floorHeights.size() || !AgentOnMesh()) return false;
    engine::NavMeshAgent* a = agent.get();
    NavMeshHit hit;
    // The height comes from the floor and not from the request, so the small sample radius looks
    // around the right level.
    const Vector3 onFloor(desiredPosition.x, patrol.floorHeights[size_t(floorIndex)], desiredPosition.z);
    if (NavMesh::SamplePosition(onFloor, hit, engine::Mathf::Clamp(horizontalSearchRadius, 0.25f, 1.25f),
                                a->areaMask) &&
        FindClosestFloorIndex(hit.position.y) == floorIndex &&
        TrySetReachableDestination(hit.position, stoppingDistance)) {
        // Valid only because the successful call just above left its path in navigationPath.
        pathLength = CalculatePathLength(navigationPath);
        return true;
    }

    int kept = -1;
    float keptScore = 0.0f, keptLength = 0.0f;
    const float limit = horizontalSearchRadius * horizontalSearchRadius;
    // The first pass considers sectors within the search radius; the second, run only when that
    // finds none reachable, takes in the whole floor.
    for (int pass = 0; pass < 2 && kept < 0; ++pass) {
        for (size_t i = 0; i < patrol.patrolPoints.size(); ++i) {
            if (patrol.patrolFloorIndices[i] != floorIndex) continue;
            const float h2 = HorizontalSqrDistance(patrol.patrolPoints[i], desiredPosition);
            if (pass == 0 && h2 > limit) continue;
            if (!NavMesh::CalculatePath(a->nextPosition(), patrol.patrolPoints[i], a->areaMask,
                                        candidatePath) ||
                candidatePath.status() != NavMeshPathStatus::PathComplete)
                continue;
            const float length = CalculatePathLength(candidatePath);
            // Closeness to the wanted point matters most, with the walk as a small extra cost: 2 m
            // away behind a 50 m path scores 6, so a sector 4 m away with a 10 m path wins with
            // 4.8.
            const float score = std::sqrt(h2) + 0.08f * length;
            if (kept < 0 || score < keptScore) {
                kept = static_cast<int>(i);
                keptScore = score;
                keptLength = length;
            }
        }
    }
    if (kept < 0 || !TrySetReachableDestination(patrol.patrolPoints[size_t(kept)], stoppingDistance))
        return false;
    pathLength = keptLength;
    return true;
}

bool HunterBrain::SetDestinationNear(Vector3 desiredPosition, float sampleRadius, float stoppingDistance) {
    // The chase limits its walks by the repath timer and not by path length, so the length is
    // thrown away.
    float ignored = 0.0f;
    return TrySetFloorDestinationNear(desiredPosition, FindClosestFloorIndex(desiredPosition.y),
                                      std::max(1.5f * patrolCellSize, sampleRadius), stoppingDistance,
                                      ignored);
}
