#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct BodyRuntime;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// Puts its object under the physics simulation: the colliders on its object and below it (those
// without a body of their own) make its shape, and their volumes spread its mass. A dynamic body
// moves by gravity, forces and collisions and writes its pose into its transform after each
// fixed step; a kinematic body follows its transform and pushes dynamic ones. Every setter takes
// effect at once, so a body made dynamic can be pushed in the same call.
class Rigidbody final : public Component {
public:
    PLEXO_COMPONENT(Rigidbody, 0)
    PLEXO_SINGLE_INSTANCE()

    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void SetMass(float value);
    // Linear and angular damping per second.
    float drag() const { return linearDrag; }
    void SetDrag(float value);
    float angularDrag() const { return angularDamping; }
    void SetAngularDrag(float value);

    bool isKinematic() const { return kinematic; }
    // Made dynamic, the body starts from its transform's pose at rest and awake.
    void SetIsKinematic(bool value);
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    // Off: the body meets nothing, neither other bodies nor queries.
    bool detectCollisions() const { return collisions; }
    void SetDetectCollisions(bool value);

    // Metres per second; radians per second about each world axis.
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // The body's pose (its object's, as the simulation has it).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // Engine use.
    detail::BodyRuntime* runtime() const { return state.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(bool rebuild);

    float bodyMass = 1.0f;
    float linearDrag = 0.0f;
    float angularDamping = 0.05f;
    bool kinematic = false;
    bool gravity = true;
    bool collisions = true;
    // Held while the body is outside a world, handed over when it enters one.
    Vector3 pendingVelocity;
    Vector3 pendingAngularVelocity;
    std::unique_ptr<detail::BodyRuntime> state;
};

}  // namespace engine
