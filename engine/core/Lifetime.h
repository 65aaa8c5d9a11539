#pragma once

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Destroys at the end of this frame (or after `delay` seconds of scaled time). From the call on
// the object gets no more updates, routines or invokes.
inline void Destroy(Object* object, float delay = 0.0f) {
    Engine::Current().Destroy(object, delay);
}
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f) {
    if (T* t = ref.get()) Destroy(static_cast<Object*>(t), delay);
}

namespace detail {
inline GameObject* ObjectOf(GameObject* g) {
    return g;
}
inline GameObject* ObjectOf(Component* c) {
    return c ? c->gameObject() : nullptr;
}
template <class T>
T* Counterpart(T* original, GameObject* clone) {
    if constexpr (std::is_same_v<T, GameObject>) {
        (void)original;
        return clone;
    } else {
        // The component at the same place in the copy.
        const auto& list = original->gameObject()->components();
        const auto& copies = clone->components();
        size_t at = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == original) at = i;
        }
        if (at < copies.size()) {
            if (auto* t = dynamic_cast<T*>(copies[at].get())) return t;
        }
        return clone->GetComponent<T>();
    }
}
}  // namespace detail

// A deep copy of the template's hierarchy with its components and their fields; references that
// point into the template point into the copy. Under `parent` keeping the local pose, or at the
// root keeping the world pose.
template <class T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    GameObject* go = detail::ObjectOf(original);
    auto* clone = static_cast<GameObject*>(
        Engine::Current().InstantiateObject(go, parent, parent == nullptr, nullptr, nullptr));
    return clone ? detail::Counterpart(original, clone) : nullptr;
}

template <class T>
T* Instantiate(T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    GameObject* go = detail::ObjectOf(original);
    auto* clone =
        static_cast<GameObject*>(Engine::Current().InstantiateObject(go, parent, true, &position, &rotation));
    return clone ? detail::Counterpart(original, clone) : nullptr;
}

}  // namespace engine
