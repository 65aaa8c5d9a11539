#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Transform;

// A named node of a scene: it owns its Transform (which owns its children) and its components.
class GameObject final : public Object {
public:
    // Makes a new active object at the root of the scene being built or the active scene, or
    // under `parent`. The pointer is for the caller's use now; keep a Ref<GameObject> beyond that.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return owningScene; }
    int layer() const { return objectLayer; }
    void SetLayer(int layer);
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag) { objectTag = std::move(tag); }

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void SetActive(bool active);

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Calls fn(T*) for each live component marked with `kind` (Component::HasKind), in order: the
    // lookup for passes that run every frame, with no cast and no list.
    template <class T, class Fn>
    void ForEachOfKind(uint32_t kind, Fn&& fn) const {
        for (const auto& c : componentList) {
            if (c->HasKind(kind) && !c->IsDestroying()) fn(static_cast<T*>(c.get()));
        }
    }
    // Self or the nearest ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = true) const;
    // Depth-first, root first, children in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // The first active object with this exact name in the loaded scenes.
    static GameObject* Find(std::string_view name);

    // Engine use: keeps the recorded scene of a moved tree right.
    void SetSceneRecursive(Scene* scene);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;
    GameObject();

    Component* AttachComponent(std::unique_ptr<Component> component);
    // Instantiate: a copy of this object and everything below it, with no callbacks run.
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original);
    // Places a detached tree under `parent`, or at the root of `scene`.
    void AttachTree(std::unique_ptr<GameObject> self, Transform* parent, Scene* scene);
    GameObject(const GameObject& other);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = false;
};

// Engine services that templates below need without including Transform.h here.
namespace detail {
const std::vector<std::unique_ptr<GameObject>>& ChildrenOf(const GameObject& object);
GameObject* ParentOf(const GameObject& object);
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto replacement = std::make_unique<T>();
        T* raw = replacement.get();
        ReplaceTransform(std::move(replacement));
        return raw;
    } else {
        if constexpr (requires { T::kSingleInstance; }) {
            if (T::kSingleInstance && GetComponent<T>() != nullptr) {
                std::string type = "component";
                if constexpr (requires { T::kTypeName; }) type = T::kTypeName;
                Log::Warning("Can't add a second " + type + " to " + name() + ".", this);
                return nullptr;
            }
        }
        if constexpr (requires(GameObject & go) { T::AddRequiredComponents(go); }) {
            T::AddRequiredComponents(*this);
        }
        return static_cast<T*>(AttachComponent(std::make_unique<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : componentList) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : componentList) {
        if (c->IsDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = detail::ParentOf(*go)) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : detail::ChildrenOf(*this)) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    CollectInChildren(out, includeInactive);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (const auto& child : detail::ChildrenOf(*this))
        child->CollectInChildren(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    if (owner) owner->GetComponents(out);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner ? owner->GetComponentInParent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
