#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Builds a scene's objects; what a scene editor would have saved. Runs with no callbacks.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // The builder registry is process-wide: content registers every scene once at start-up.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // The registered builder, or an empty one.
    static SceneBuilder FindBuilder(const std::string& name);
    static std::vector<std::string> SceneNames();
    static void ClearRegistry();

    // Loads at the start of a following frame; nullptr (and an error) for an unknown name. A load
    // asked for while one is pending waits behind it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static void LoadScene(const std::string& name) { LoadSceneAsync(name); }

    static Scene& GetActiveScene();
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Raised after each load (the first one included) with the new scene and the mode.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& activeSceneChanged();
};

// Keeps a root object (and everything below it) across scene loads.
void DontDestroyOnLoad(class GameObject* object);

}  // namespace engine
