#include "content/Scenes.h"

#include "content/boot/BootScene.h"
#include "content/demo/DemoScene.h"
#include "content/gameplay/GamePlayScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Boot", BuildBootScene);
    engine::SceneManager::RegisterScene("Splash", BuildSplashScene);
    engine::SceneManager::RegisterScene("Demo", BuildDemoScene);
    engine::SceneManager::RegisterScene("GamePlay", BuildGamePlayScene);
}

}  // namespace content
