#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "content/boot/AdsObjects.h"
#include "content/boot/BootScene.h"
#include "content/menu/SplashScene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalServiceScript.h"
#include "game/GameStartup.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_FirebaseHandler.h"
#include "tests/support/TestWorld.h"

namespace ads_test {

// The game's start-up hooks, so that every world starts a fresh run.
struct GameHooks {
    GameHooks() { RegisterGameStartupHooks(); }
};

inline void WriteDataFile(const std::string& name, const std::string& text) {
    engine::DataDirectory::Ensure();
    std::ofstream(engine::DataDirectory::File(name)) << text;
}

inline void WriteRemoteConfig(const std::string& text) {
    WriteDataFile(engine::LocalAnalytics::kConfigFileName, text);
}

// The log lines of one level that start with a prefix, in order.
inline std::vector<std::string> LinesStartingWith(const engine::LogCapture& log, const std::string& prefix,
                                                  engine::LogLevel level = engine::LogLevel::Info) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
        if (e.level == level && e.message.rfind(prefix, 0) == 0) out.push_back(e.message);
    return out;
}

inline bool Logged(const engine::LogCapture& log, const std::string& line) {
    return log.Contains(line);
}

// A boot scene with only the handler (and the placeholder splash to go to).
inline KVX_FirebaseHandler* LoadHandler(TestWorld& world, float timeout = 3.0f,
                                        const std::string& sceneName = "Boot") {
    engine::SceneManager::RegisterScene("Splash", content::BuildSplashScene);
    world.LoadScene(sceneName, [timeout](engine::Scene&) {
        content::MakeFirebaseHandler()->GetComponent<KVX_FirebaseHandler>()->startupInitializationTimeout =
            timeout;
    });
    return KVX_FirebaseHandler::Instance();
}

// A scene with the ad manager as the boot scene makes it.
inline Ads_Manager* LoadManager(TestWorld& world) {
    world.LoadScene("Ads Fixture", [](engine::Scene&) { content::MakeAdsManager(); });
    return Ads_Manager::instance();
}

// The manager with both networks started and their first ads loaded.
inline Ads_Manager* StartedManager(TestWorld& world) {
    Ads_Manager* ads = LoadManager(world);
    world.Advance(6.0f);
    return ads;
}

}  // namespace ads_test
