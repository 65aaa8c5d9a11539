#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. The persistent scene holds what DontDestroyOnLoad
// kept; it is never the active scene.
class Scene final : public Object {
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene() override;

    bool IsPersistent() const { return persistent; }
    bool isLoaded() const { return loaded; }
    int rootCount() const { return static_cast<int>(roots.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> GetRootGameObjects() const;

    // The first object with this name, depth-first from the roots, inactive ones included.
    GameObject* FindObject(std::string_view exactName) const;

    // The engine's own access to the root list (reparenting, sibling order).
    std::vector<std::unique_ptr<GameObject>>& RootsForEngine() { return roots; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool persistent = false;
    bool loaded = true;
};

}  // namespace engine
