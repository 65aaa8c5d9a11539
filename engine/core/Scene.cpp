/*
 * Owns the root objects of a scene and searches the trees below them. Ownership runs through the
 * root list, so emptying it destroys the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(std::string name, bool persistent) : persistent(persistent) {
    objectName = std::move(name);
}

Scene::~Scene() {
    roots.clear();
}

GameObject* Scene::GetRoot(int index) const {
    // An index out of range gives nullptr without logging an error.
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots[static_cast<size_t>(index)].get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots)
        out.push_back(r.get());
    return out;
}

namespace {
// Tests an object before its children and finishes one branch before the next: with roots A (child
// X) and X, the X under A is found.
GameObject* FindBelow(GameObject* go, std::string_view name) {
    if (go->name() == name) return go;
    for (const auto& child : detail::ChildrenOf(*go)) {
        if (GameObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::FindObject(std::string_view exactName) const {
    for (const auto& r : roots) {
        if (GameObject* found = FindBelow(r.get(), exactName)) return found;
    }
    return nullptr;
}

}  // namespace engine
