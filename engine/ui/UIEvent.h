#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

// The event of a UI control (a button's click, a slider's new value). It has two kinds of
// listener, raised in this order:
// - scene-bound listeners, what a scene builder wires (a component's or object's method, maybe with
//   one fixed argument: an int, float, bool, text or object reference). One whose target has been
//   destroyed is skipped. They are kept when the control is copied.
// - run-time listeners, added and removed by code by handle or by (object, method). They are not
//   copied with the control, and RemoveAllListeners removes only them.
// Raising is safe while a listener adds or removes run-time listeners: removed ones are skipped at
// once, added ones wait for the next raise.
template <class... Args>
class UIEvent {
public:
    UIEvent() = default;
    UIEvent(const UIEvent& other) : persistent(other.persistent) {}
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            persistent = other.persistent;
            runtime.Clear();
        }
        return *this;
    }

    // Run-time listeners
    ListenerHandle AddListener(std::function<void(Args...)> fn) { return runtime.Add(std::move(fn)); }
    template <class T>
    ListenerHandle AddListener(T* target, void (T::*method)(Args...)) {
        return runtime.Add(target, method);
    }
    void RemoveListener(ListenerHandle handle) { runtime.Remove(handle); }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        runtime.Remove(target, method);
    }
    void RemoveAllListeners() { runtime.Clear(); }
    int runtimeListenerCount() const { return static_cast<int>(runtime.Count()); }

    // Scene-bound listeners
    template <class T>
    void AddPersistentListener(T* target, void (T::*method)(Args...)) {
        AddPersistent(target, [method](Object* t, Args... args) { (static_cast<T*>(t)->*method)(args...); });
    }
    // A method without parameters, on an event that has some.
    template <class T>
    requires(sizeof...(Args) > 0) void AddPersistentListener(T* target, void (T::*method)()) {
        AddPersistent(target, [method](Object* t, Args...) { (static_cast<T*>(t)->*method)(); });
    }
    // A method called with a fixed argument set with the scene.
    template <class T, class P, class V>
    void AddPersistentListener(T* target, void (T::*method)(P), V&& argument) {
        using D = std::remove_cvref_t<P>;
        if constexpr (std::is_pointer_v<D>) {
            using U = std::remove_cv_t<std::remove_pointer_t<D>>;
            static_assert(std::is_base_of_v<Object, U>, "An object argument must be an engine object.");
            Ref<U> ref(argument);
            AddPersistent(target,
                          [method, ref](Object* t, Args...) { (static_cast<T*>(t)->*method)(ref.get()); });
        } else if constexpr (detail::IsRef<D>::value) {
            D ref(argument);
            AddPersistent(target, [method, ref](Object* t, Args...) { (static_cast<T*>(t)->*method)(ref); });
        } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
            std::string text(argument);
            AddPersistent(target,
                          [method, text](Object* t, Args...) { (static_cast<T*>(t)->*method)(D(text)); });
        } else {
            static_assert(std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool>,
                          "A fixed argument is an int, a float, a bool, a text or an object reference.");
            D fixed = static_cast<D>(argument);
            AddPersistent(target,
                          [method, fixed](Object* t, Args...) { (static_cast<T*>(t)->*method)(fixed); });
        }
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    // The target of scene-bound listener `index` (nullptr once destroyed).
    Object* GetPersistentTarget(int index) const {
        if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
        return persistent[static_cast<size_t>(index)].target.get();
    }

    void Invoke(Args... args) {
        std::vector<Persistent> bound = persistent;
        for (const Persistent& p : bound) {
            Object* target = p.target.get();
            if (!target || target->IsDestroying()) continue;
            p.call(target, args...);
        }
        runtime.Invoke(args...);
    }

private:
    struct Persistent {
        Ref<Object> target;
        std::function<void(Object*, Args...)> call;
    };
    template <class T>
    void AddPersistent(T* target, std::function<void(Object*, Args...)> call) {
        static_assert(std::is_base_of_v<Object, T>, "A scene-bound listener's target is an engine object.");
        persistent.push_back(Persistent{Ref<Object>(static_cast<Object*>(target)), std::move(call)});
    }

    std::vector<Persistent> persistent;
    Event<Args...> runtime;
};

}  // namespace engine
