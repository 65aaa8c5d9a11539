/*
 * Keeps the process-wide map from scene names to builders and passes loading, scene queries and
 * events on to the current Engine. The registry calls need no Engine, so content can register
 * before one exists. DontDestroyOnLoad moves a root between the root lists of two scenes.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::map<std::string, SceneBuilder>& Registry() {
    // Allocated once and never deleted, so it stays usable while other statics are being
    // destroyed.
    static auto* registry = new std::map<std::string, SceneBuilder>();
    return *registry;
}
}  // namespace

SceneBuilder SceneManager::FindBuilder(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? SceneBuilder() : it->second;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    Registry()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    // The map is sorted, so names come out in alphabetical order, not in order of registration.
    for (const auto& [name, builder] : Registry())
        names.push_back(name);
    return names;
}

void SceneManager::ClearRegistry() {
    Registry().clear();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().RequestLoad(name);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}

int SceneManager::sceneCount() {
    // The last entry of LoadedScenes is left out here and in GetSceneAt: with 3 entries the count
    // is 2 and the valid indices are 0 and 1.
    return static_cast<int>(Engine::Current().LoadedScenes().size()) - 1;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = Engine::Current().LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()) - 1) return nullptr;
    return scenes[static_cast<size_t>(index)];
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Engine::Current().sceneLoaded;
}

Event<Scene&>& SceneManager::activeSceneChanged() {
    return Engine::Current().activeSceneChanged;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& engine = Engine::Current();
    if (object->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects.", object);
        return;
    }
    Scene* from = object->scene();
    Scene& to = engine.PersistentScene();
    if (from == &to) return;
    auto& roots = from->RootsForEngine();
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == object) {
            // Ownership is taken out before the erase, which would otherwise destroy the object.
            // The erase also invalidates the iterator, so the loop has to end here.
            std::unique_ptr<GameObject> owned = std::move(*it);
            roots.erase(it);
            to.RootsForEngine().push_back(std::move(owned));
            object->SetSceneRecursive(&to);
            return;
        }
    }
}

}  // namespace engine
