/*
 * Moves an upright capsule by a requested motion in three legs: up, sideways with sliding, then
 * down. Move takes the capsule from the collider runtime, pushes it out of overlaps, runs the legs
 * on a local position and writes the transform once at the end. The grounded state one Move leaves
 * behind decides whether the next may lift over a step. Setters that alter the capsule itself
 * report through ShapeChanged; the others store limits that Move reads.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/ColliderRuntime.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {

// What is left between the swept capsule and what it stops against, beyond the skin.
constexpr float kContactOffset = 1e-4f;
constexpr int kSlideIterations = 4;

struct Pass {
    detail::PhysicsWorld& world;
    const detail::ControllerQuery& query;

    // Moves `position` by `motion` until something is met; true when it was.
    bool Sweep(Vector3& position, Vector3 motion, detail::ControllerHit& hit) const {
        float length = motion.magnitude();
        if (length < 1e-7f) return false;
        if (!world.SweepController(query, position, motion, hit)) {
            position += motion;
            return false;
        }
        // Stops kContactOffset short of the hit but never steps back: a hit at 0.00005 gives 0,
        // not a negative move. Dividing by the length turns the distance into a fraction of
        // `motion`.
        position += motion * (std::max(0.0f, hit.distance - kContactOffset) / length);
        return true;
    }
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    detail::ColliderRuntime* rt = runtime();
    if (!isActiveAndEnabled() || !rt || !rt->world) {
        Log::Warning("CharacterController.Move called on inactive controller", this);
        return CollisionFlags::None;
    }
    detail::PhysicsWorld& world = *rt->world;
    world.Prepare();

    detail::WorldShape shape;
    rt->ComputeWorldShape(shape);
    const Vector3 start = (shape.capsule.p0 + shape.capsule.p1) * 0.5f;
    const float halfSegment = (shape.capsule.p1 - shape.capsule.p0).magnitude() * 0.5f;
    const float radius = shape.capsule.radius;
    detail::ControllerQuery query{rt, transform(), gameObject()->layer(), radius + skin, halfSegment};
    Pass pass{world, query};

    Vector3 center = start;
    // Runs before the minimum distance is looked at, so a move too short to count can still shift
    // the object out of an overlap.
    world.DepenetrateController(query, center);

    const bool moving = motion.magnitude() >= minMove;
    CollisionFlags flags = CollisionFlags::None;
    if (moving) {
        const float cosLimit = std::cos(slope * std::numbers::pi_v<float> / 180.0f);
        const Vector3 horizontal(motion.x, 0.0f, motion.z);
        const bool sideways = horizontal.sqrMagnitude() > 1e-12f;
        const float rise = std::max(motion.y, 0.0f);
        const float fall = std::max(-motion.y, 0.0f);
        // Contacts on the lower cap up to this height above the foot are ground, not walls.
        const float footReach = std::max(step, radius * (1.0f - cosLimit)) + 1e-3f;
        // The lift needs ground from the last Move and a sideways motion that does not rise, so
        // `rise` and `stepUp` are never both above zero.
        float stepUp = grounded && sideways && motion.y <= 0.0f ? step : 0.0f;

        // The first try may lift by the step offset. The second starts again from the same centre
        // without the lift, and its result is always taken.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Vector3 p = center;
            CollisionFlags f = CollisionFlags::None;
            // The level the capsule stands on: the bottom of the swept (skin-wide) capsule.
            const float groundY = center.y - halfSegment - radius - skin;
            detail::ControllerHit hit;

            // Up: the rising part of the motion, then the step offset.
            float climbed = 0.0f;
            if (rise + stepUp > 0.0f) {
                float before = p.y;
                // A ceiling met while only lifting for a step is not reported as Above.
                if (pass.Sweep(p, Vector3(0.0f, rise + stepUp, 0.0f), hit) && rise > 0.0f)
                    f |= CollisionFlags::Above;
                climbed = p.y - before;
            }
            const float stepGained = std::max(0.0f, climbed - rise);

            // Sideways, sliding along what is met.
            Vector3 remaining = horizontal;
            for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
                Vector3 before = p;
                if (!pass.Sweep(p, remaining, hit)) break;
                Vector3 n = hit.normal;
                // Ground needs both a normal within the slope limit and a contact near the foot.
                // With radius 0.5, a limit of 45 degrees and a step of 0.3, `footReach` is
                // max(0.3, 0.146) + 0.001 = 0.301.
                bool ground = n.y >= cosLimit - 1e-4f && hit.point.y - groundY <= footReach;
                if (!ground) {
                    f |= CollisionFlags::Sides;
                    // A wall's normal is flattened so that sliding along it cannot lift the
                    // capsule. A vertical normal flattens to zero and leaves no direction to slide
                    // in.
                    n = Vector3(n.x, 0.0f, n.z).normalized();
                    if (n == Vector3::zero()) break;
                }
                Vector3 left = remaining - (p - before);
                // On ground this turns the motion uphill: (1, 0, 0) left against the normal (-0.6,
                // 0.8, 0) becomes (0.64, 0.48, 0).
                left -= n * Vector3::Dot(left, n);
                if (!ground) left.y = std::min(left.y, 0.0f);
                // Ends the slide once it would no longer advance in the requested direction, as in
                // a tight corner.
                if (Vector3::Dot(left, horizontal) <= 0.0f) break;
                remaining = left;
            }

            // Down: the falling part, the step taken back, and a probe for the ground below.
            const bool probe = sideways && motion.y <= 0.0f;
            // A fall of 0.05 after a full lift of 0.3, with a step of 0.3, sweeps 0.65 down. If
            // that meets nothing, only 0.35 is taken, so the probe alone never drops the capsule.
            const float down = fall + stepGained + (probe ? step : 0.0f);
            Vector3 groundNormal = Vector3::up();
            float landing = groundY;
            if (down > 0.0f) {
                if (world.SweepController(query, p, Vector3(0.0f, -down, 0.0f), hit)) {
                    p.y -= std::max(0.0f, hit.distance - kContactOffset);
                    f |= CollisionFlags::Below;
                    groundNormal = hit.normal;
                    landing = hit.point.y;
                } else {
                    p.y -= fall + stepGained;
                }
            }

            // A step is not taken when it lands on ground too steep to stand on, or on an edge
            // higher than the step offset.
            bool badLanding = groundNormal.y < cosLimit - 1e-4f || landing - groundY > step + 1e-3f;
            // Only a lift that left the capsule higher than it began is undone; the retry then
            // treats the obstacle as a plain move would.
            if (attempt == 0 && stepGained > 0.0f && HasFlag(f, CollisionFlags::Below) && badLanding &&
                p.y > center.y + 1e-4f) {
                stepUp = 0.0f;
                continue;
            }
            center = p;
            flags = f;
            break;
        }
    }

    Vector3 delta = center - start;
    // The delta is measured from before the push out of overlaps, so that shift reaches the
    // transform and the velocity too.
    if (delta != Vector3::zero()) transform()->SetPosition(transform()->position() + delta);
    float dt = Time::deltaTime();
    lastVelocity = dt > 0.0f ? delta / dt : Vector3::zero();
    if (moving) {
        lastFlags = flags;
        // A move below the minimum distance leaves the flags and the grounded state of the last
        // real move.
        grounded = HasFlag(flags, CollisionFlags::Below);
    }
    return moving ? flags : CollisionFlags::None;
}

void CharacterController::SetCenter(Vector3 value) {
    const auto next = value;
    // The same value again changes nothing: no shape rebuild.
    if (capsuleCenter == next) return;
    capsuleCenter = next;
    ShapeChanged();
}

void CharacterController::SetRadius(float value) {
    // Keeps the radius above zero: 0 is stored as 0.0001.
    const auto next = std::max(std::fabs(value), 1e-4f);
    if (capsuleRadius == next) return;
    capsuleRadius = next;
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    const auto next = std::fabs(value);
    if (capsuleHeight == next) return;
    capsuleHeight = next;
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
    slope = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetStepOffset(float value) {
    step = std::max(value, 0.0f);
}

void CharacterController::SetSkinWidth(float value) {
    skin = std::max(value, 1e-4f);
}

void CharacterController::SetMinMoveDistance(float value) {
    minMove = std::max(value, 0.0f);
}

}  // namespace engine
