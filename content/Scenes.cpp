/*
 * Ties five scene names to the functions that build them, handing over each function without
 * calling it; a name must match exactly what callers pass to HasScene or Start, such as "GamePlay"
 * in the benchmarks.
 */
#include "content/Scenes.h"

#include "content/boot/BootScene.h"
#include "content/demo/DemoScene.h"
#include "content/gameplay/GamePlayScene.h"
#include "content/menu/MainMenuScene.h"
#include "content/menu/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::RegisterScene("Boot", BuildBootScene);
    engine::SceneManager::RegisterScene("Splash", BuildSplashScene);
    engine::SceneManager::RegisterScene("MainMenu", BuildMainMenuScene);
    engine::SceneManager::RegisterScene("Demo", BuildDemoScene);
    engine::SceneManager::RegisterScene("GamePlay", BuildGamePlayScene);
}

}  // namespace content
