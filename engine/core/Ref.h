#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectTable.h"

namespace engine {

// The one way to hold another engine object. Cheap to copy (a slot index and a generation), usable
// as a map key, and reads as empty once its target has been destroyed or its scene unloaded.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : target(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : target(ObjectTable::Remapped(other.handle())) {}
    // Copying while Instantiate runs maps references into the template onto the clone.
    Ref(const Ref& other) : target(ObjectTable::Remapped(other.target)) {}
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(std::nullptr_t) {
        target = {};
        return *this;
    }

    T* get() const { return static_cast<T*>(ObjectTable::Get(target)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectHandle handle() const { return target; }

    // Two references are equal when they name the same object; a dead reference equals null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return target == other.handle();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }
    template <class U>
    bool operator<(const Ref<U>& other) const {
        return target < other.handle();
    }

    // Downcast; empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    ObjectHandle target;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept {
        auto h = ref.handle();
        return std::hash<uint64_t>()((uint64_t(h.generation) << 32) | h.index);
    }
};
