/*
 * Gives a component its place on an object and its enabled switch, which calls OnEnable and
 * OnDisable in step with `enabledNow`.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), kinds(other.kinds), enabledSelf(other.enabledSelf) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

std::string Component::ContextName() const {
    return owner ? owner->name() + " (" + TypeName() + ")" : std::string(TypeName());
}

void Component::SetEnabledSelf(bool on) {
    if (on == enabledSelf) return;
    // The wish is kept even when no callback can run yet; the wake pass reads it later.
    enabledSelf = on;
    Engine& engine = Engine::Current();
    if (engine.IsBuilding() || !awoken || !owner || !owner->activeInHierarchy()) return;
    if (on && !enabledNow && !IsDestroying()) {
        // Set before the callback, so switching again inside OnEnable sees the true state.
        enabledNow = true;
        OnEnable();
        engine.OnEnabled(this);
    } else if (!on && enabledNow) {
        enabledNow = false;
        OnDisable();
    }
}

}  // namespace engine
