#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Every component of type T in the loaded scenes and then the persistent one, each scene
// depth-first from its roots in order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            GameObject* root = scene->GetRoot(i);
            if (root->IsDestroying()) continue;
            std::vector<T*> found;
            root->GetComponentsInChildren(found, includeInactive);
            for (T* t : found) {
                if (!t->gameObject()->IsDestroying()) out.push_back(t);
            }
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
