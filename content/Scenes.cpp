#include "content/Scenes.h"

#include "content/demo/DemoScene.h"
#include "content/gameplay/GamePlayScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Demo", BuildDemoScene);
    engine::SceneManager::RegisterScene("GamePlay", BuildGamePlayScene);
}

}  // namespace content
