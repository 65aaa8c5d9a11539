#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Behaviour;

namespace detail {
template <class T>
std::unique_ptr<Component> CloneOf(const T& original);
template <class T>
uint8_t FrameCallbacksOf(const T* self);
}  // namespace detail

// Declares a component class to the engine: its name, its execution priority (lower runs first in
// every callback phase) and how Instantiate copies it.
#define PLEXO_COMPONENT(Class, priority)                                  \
    static constexpr int kExecutionPriority = (priority);                 \
    static constexpr const char* kTypeName = #Class;                      \
    int ExecutionPriority() const override {                              \
        return kExecutionPriority;                                        \
    }                                                                     \
    const char* TypeName() const override {                               \
        return #Class;                                                    \
    }                                                                     \
    std::unique_ptr<engine::Component> CloneComponent() const override {  \
        return engine::detail::CloneOf<Class>(*this);                     \
    }                                                                     \
    friend uint8_t engine::detail::FrameCallbacksOf<Class>(const Class*); \
    uint8_t FrameCallbacks() const override {                             \
        return engine::detail::FrameCallbacksOf<Class>(this);             \
    }

// Forbids a second instance of the class on one object.
#define PLEXO_SINGLE_INSTANCE() static constexpr bool kSingleInstance = true;

// Something attached to a game object. The engine calls its lifecycle in priority order; see
// Behaviour for the per-frame callbacks.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    std::string ContextName() const override;

    virtual int ExecutionPriority() const { return 0; }
    virtual const char* TypeName() const { return "Component"; }
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

    // The per-frame callbacks of Behaviour that a component's class declares itself, as bits. The
    // others do nothing, and the engine's passes leave the behaviour out of them. A class without
    // PLEXO_COMPONENT, and a subclass of one with it that has none of its own, count as having all.
    enum FrameCallbackBits : uint8_t {
        kUpdateCallback = 1,
        kLateUpdateCallback = 2,
        kFixedUpdateCallback = 4,
        kEveryFrameCallback = 7,
    };
    virtual uint8_t FrameCallbacks() const { return kEveryFrameCallback; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Whether the component itself is switched on (components without an enabled switch always are).
    bool IsEnabledSelf() const { return enabledSelf; }
    // True between its OnEnable and its OnDisable.
    bool isActiveAndEnabled() const { return enabledNow; }
    bool HasAwoken() const { return awoken; }
    uint64_t CreationOrder() const { return sequence; }
    // Kinds are bits that a module marks its own component classes with, so that a pass running
    // every frame finds them by testing a bit instead of casting (see GameObject::ForEachOfKind).
    bool HasKind(uint32_t kind) const { return (kinds & kind) != 0; }

protected:
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Switches the component on or off and runs OnEnable/OnDisable when that changes its state.
    void SetEnabledSelf(bool on);
    // Called from a class's constructor; a copy keeps the marks of its original.
    void MarkKind(uint32_t kind) { kinds |= kind; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;

    GameObject* owner = nullptr;
    uint64_t sequence = 0;
    uint32_t kinds = 0;
    bool enabledSelf = true;
    bool enabledNow = false;
    bool awoken = false;
    bool started = false;
    bool isBehaviour = false;
    uint8_t frameCallbacks = kEveryFrameCallback;  // FrameCallbacks(), kept by the engine
};

namespace detail {
template <class T>
std::unique_ptr<Component> CloneOf(const T& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::unique_ptr<Component>(new T(original));
    } else {
        (void)original;
        return nullptr;
    }
}

template <class T>
uint8_t FrameCallbacksOf(const T* self) {
    // An object of a subclass that does not declare itself may have callbacks T has not.
    if (typeid(*self) != typeid(T)) return Component::kEveryFrameCallback;
    uint8_t found = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        // Inherited from Behaviour, the callback's member pointer is still a Behaviour one.
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) found |= Component::kUpdateCallback;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            found |= Component::kLateUpdateCallback;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            found |= Component::kFixedUpdateCallback;
    }
    return found;
}
}  // namespace detail

}  // namespace engine
