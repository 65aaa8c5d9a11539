/*
 * Builds, copies, places and looks up the nodes of a scene tree. Ownership runs downwards: a
 * scene's roots or a parent transform's children hold each object, and the object holds its
 * components, its Transform among them. Create and CloneTree make a detached tree whose
 * active-in-hierarchy flags are false; AttachTree then hands it to its owner, records its scene
 * and has the engine work out what becomes active. Most methods go through the current Engine, so
 * one must exist before they are called.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {

const std::vector<std::unique_ptr<GameObject>>& ChildrenOf(const GameObject& object) {
    return object.transform()->children;
}

GameObject* ParentOf(const GameObject& object) {
    Transform* p = object.transform()->parentTransform;
    return p ? p->gameObject() : nullptr;
}

}  // namespace detail

GameObject::GameObject() = default;

// Components, children and scene are not taken over: the copy has no Transform until CloneTree
// adds one, and no scene until AttachTree sets it.
GameObject::GameObject(const GameObject& other)
    : Object(other),
      objectTag(other.objectTag),
      objectLayer(other.objectLayer),
      activeSelfFlag(other.activeSelfFlag),
      activeInHierarchyFlag(false) {}

GameObject::~GameObject() {
    // Children first (they live in the transform), then components in reverse order of adding.
    if (transformComponent) transformComponent->children.clear();
    // Popped one by one because a vector doesn't promise the order in which it destroys its
    // elements.
    while (!componentList.empty())
        componentList.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->objectName = std::move(name);
    // The Transform has to be in place first, since AttachTree writes the parent link through it.
    go->AttachComponent(std::make_unique<Transform>());
    go->AttachTree(std::move(owned), parent, &engine.SceneForNewObjects());
    return go;
}

// `self` must own this very object, which therefore stays valid when the pointer moves into the
// list. With a parent, `scene` is ignored and the tree takes the parent's scene.
void GameObject::AttachTree(std::unique_ptr<GameObject> self, Transform* parent, Scene* scene) {
    if (parent) {
        transformComponent->parentTransform = parent;
        SetSceneRecursive(parent->gameObject()->scene());
        parent->children.push_back(std::move(self));
    } else {
        transformComponent->parentTransform = nullptr;
        SetSceneRecursive(scene);
        scene->roots.push_back(std::move(self));
    }
    // A new tree starts inactive throughout; the pass switches on what its place makes active.
    Engine::Current().UpdateActivation(this);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    Transform::NoteSceneChange();
    owningScene = scene;
    for (auto& child : transformComponent->children)
        child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original) {
    std::unique_ptr<GameObject> copy(new GameObject(original));
    Engine& engine = Engine::Current();
    for (const auto& c : original.componentList) {
        std::unique_ptr<Component> cc = c->CloneComponent();
        if (!cc) {
            Log::Warning(std::string("A ") + c->TypeName() + " can't be copied; the copy of " +
                             original.name() + " goes without it.",
                         c.get());
            continue;
        }
        // The copy begins its own life cycle, whatever stage the original component had reached.
        cc->owner = copy.get();
        cc->awoken = false;
        cc->enabledNow = false;
        cc->started = false;
        cc->destroying = false;
        if (auto* t = dynamic_cast<Transform*>(cc.get())) copy->transformComponent = t;
        copy->componentList.push_back(std::move(cc));
        engine.RegisterComponent(copy->componentList.back().get());
    }
    // Inactive flags of the clone: everything starts inactive and AttachTree works it out.
    for (const auto& child : original.transformComponent->children) {
        std::unique_ptr<GameObject> childCopy = CloneTree(*child);
        // Points the child at the copied parent, so that walking up from it stays inside the new
        // tree.
        childCopy->transformComponent->parentTransform = copy->transformComponent;
        childCopy->activeInHierarchyFlag = false;
        copy->transformComponent->children.push_back(std::move(childCopy));
    }
    return copy;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) transformComponent = t;
    componentList.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.RegisterComponent(raw);
    // In Create the object isn't active yet at this point, so its Transform isn't woken here but
    // left to the activation pass in AttachTree.
    if (!engine.IsBuilding() && activeInHierarchyFlag && !IsDestroying()) engine.WakeComponent(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform::NoteSceneChange();  // a new transform object: caches of the old one's versions are stale
    Transform* old = transformComponent;
    Transform* raw = replacement.get();
    raw->owner = this;
    // Must come before the loop below, where assigning to the list slot destroys `old`. Reusing
    // that slot keeps the component order.
    raw->AdoptFrom(*old);
    raw->awoken = old->awoken;
    raw->enabledNow = old->enabledNow;
    for (auto& c : componentList) {
        if (c.get() == old) {
            c = std::move(replacement);
            break;
        }
    }
    transformComponent = raw;
    Engine::Current().RegisterComponent(raw);
}

// Changes this object alone, not its children. A value such as -1 or 32 is logged and the old
// layer stays.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31.", this);
        return;
    }
    if (objectLayer != layer) Transform::NoteSceneChange();
    objectLayer = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelfFlag) return;
    // An object being destroyed can still be switched off, but not on again.
    if (active && IsDestroying()) return;
    activeSelfFlag = active;
    if (Trace::On()) Trace::Emit("active", {{"obj", name()}, {"on", active}});
    Engine::Current().UpdateActivation(this);
}

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        std::vector<GameObject*> stack;
        // Pushed last to first so that they pop in order: with roots A and B, B is pushed first,
        // and A and its whole subtree are searched before B.
        for (int i = scene->rootCount() - 1; i >= 0; --i)
            stack.push_back(scene->GetRoot(i));
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // Skips the whole subtree, as its children are never pushed.
            if (!go->activeInHierarchy()) continue;
            if (go->name() == name && !go->IsDestroying()) return go;
            const auto& children = go->transform()->children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(it->get());
        }
    }
    return nullptr;
}

}  // namespace engine
