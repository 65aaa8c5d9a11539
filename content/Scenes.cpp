#include "content/Scenes.h"

#include "content/demo/DemoScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Demo", BuildDemoScene);
}

}  // namespace content
