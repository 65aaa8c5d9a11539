#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"

// The game's services that live for the whole run (the ad service, the audio service, the coin
// wallet) keep one instance of their component this way: the first to wake claims the place and
// moves its object into the persistent scene, so that it outlives scene loads; any later copy
// (a scene that brings its own) destroys its object again. The place empties when the instance is
// destroyed. T is the component class; it calls Claim from Awake and Release from OnDestroy.
template <class T>
class PersistentSingleton {
public:
    static T* Instance() { return Place().get(); }

    // True when `self` is, or has now become, the instance; false when another one is and
    // `self`'s object is on its way out.
    static bool Claim(T* self) {
        T* current = Instance();
        if (current && current != self) {
            engine::Destroy(self->gameObject());
            return false;
        }
        Place() = self;
        engine::DontDestroyOnLoad(self->transform()->root()->gameObject());
        return true;
    }

    // Takes `found` as the instance without moving it (one found in the scene before it woke).
    static void Adopt(T* found) { Place() = found; }

    static void Release(const T* self) {
        if (Instance() == self) Place() = nullptr;
    }

private:
    static engine::Ref<T>& Place() {
        static engine::Ref<T> place;
        return place;
    }
};
