#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Rigidbody;
namespace detail {
struct JointRuntime;
}

enum class JointKind { Character, Hinge };

// Links the body on its own object to `connectedBody` (or, without one, to a fixed point in the
// world) at `anchor`. Its frame is taken from the two bodies' poses when the joint first links
// them, so limits are measured from that rest pose. Linked bodies do not collide with each
// other unless `enableCollision` is set.
class Joint : public Component {
public:
    ~Joint() override;

    static void AddRequiredComponents(GameObject& object);

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    // In the object's local space.
    Vector3 anchor() const { return jointAnchor; }
    void SetAnchor(Vector3 value);
    // The main axis in the object's local space: the twist axis, or the hinge axis.
    Vector3 axis() const { return jointAxis; }
    void SetAxis(Vector3 value);
    bool enableCollision() const { return collide; }
    void SetEnableCollision(bool value);

    virtual JointKind kind() const = 0;

    // Engine use.
    detail::JointRuntime* runtime() const { return state.get(); }

protected:
    Joint();
    Joint(const Joint& other);

    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a setting changed.
    void Changed(bool refreshFrames);

private:
    Ref<Rigidbody> connected;
    Vector3 jointAnchor = Vector3::zero();
    Vector3 jointAxis = Vector3::right();
    bool collide = false;
    std::unique_ptr<detail::JointRuntime> state;
};

}  // namespace engine
