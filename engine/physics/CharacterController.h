#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule met something during a Move; a set of bits.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// Whether `flags` holds every bit of `flag`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) == flag && flag != CollisionFlags::None;
}

// The capsule mover of walking characters: Move sweeps an upright capsule through the world and
// slides it along what it meets, climbing steps up to `stepOffset` and slopes up to `slopeLimit`.
// It keeps `skinWidth` between itself and what it touches, so it stands that far above the
// ground. A move with no upward part ends with a step-down pass that keeps it on the ground it
// walks over (within the step offset) and tells whether it stands on ground. It is a collider:
// queries meet its capsule on its object's layer, and bodies collide with it; its own moves
// ignore the colliders of its own object and below it. Disabled, it collides with nothing and its
// transform can be set directly.
class CharacterController final : public Collider {
public:
    PLEXO_COMPONENT(CharacterController, 0)
    PLEXO_SINGLE_INSTANCE()

    // Moves by `motion` (world space) and reports what the capsule met.
    CollisionFlags Move(Vector3 motion);

    bool isGrounded() const { return grounded; }
    CollisionFlags collisionFlags() const { return lastFlags; }
    // The displacement of the last move over the frame's time step.
    Vector3 velocity() const { return lastVelocity; }

    // In the object's local space; the capsule itself stays upright.
    Vector3 center() const { return capsuleCenter; }
    void SetCenter(Vector3 value);
    float radius() const { return capsuleRadius; }
    void SetRadius(float value);
    // Includes both caps; never less than twice the radius.
    float height() const { return capsuleHeight; }
    void SetHeight(float value);
    // Degrees; steeper ground is a wall.
    float slopeLimit() const { return slope; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return step; }
    void SetStepOffset(float value);
    float skinWidth() const { return skin; }
    void SetSkinWidth(float value);
    // Shorter moves are ignored.
    float minMoveDistance() const { return minMove; }
    void SetMinMoveDistance(float value);

    ColliderKind kind() const override { return ColliderKind::CharacterController; }

private:
    Vector3 capsuleCenter = Vector3::zero();
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    float slope = 45.0f;
    float step = 0.3f;
    float skin = 0.08f;
    float minMove = 0.001f;
    bool grounded = false;
    CollisionFlags lastFlags = CollisionFlags::None;
    Vector3 lastVelocity;
};

}  // namespace engine
