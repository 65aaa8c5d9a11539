// The game's entry point: options, the engine, the first scene and the frame loop.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "game/GameStartup.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene = "Demo";
    uint32_t seed = 1;
    std::string dataDir;
    double seconds = -1;
    int frames = -1;
    float fixedDt = 1.0f / 60.0f;
    std::string trace;
    std::vector<std::string> prefInts;
    std::vector<std::string> prefStrings;
    std::string input;
    bool mobile = false;
};

bool SplitKeyValue(const std::string& text, std::string& key, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Writes the --pref-int and --pref-str values; false (with a message) on a malformed one.
bool WritePrefs(const Options& o) {
    std::string key, value;
    for (const auto& item : o.prefInts) {
        if (!SplitKeyValue(item, key, value)) {
            std::fprintf(stderr, "plexo: --pref-int wants KEY=N, not '%s'\n", item.c_str());
            return false;
        }
        try {
            size_t used = 0;
            long long n = std::stoll(value, &used);
            if (used != value.size() || n < INT32_MIN || n > INT32_MAX) throw std::out_of_range(value);
            engine::Prefs::SetInt(key, static_cast<int32_t>(n));
        } catch (const std::exception&) {
            std::fprintf(stderr, "plexo: --pref-int %s: '%s' is not a 32-bit whole number\n", key.c_str(),
                         value.c_str());
            return false;
        }
    }
    for (const auto& item : o.prefStrings) {
        if (!SplitKeyValue(item, key, value)) {
            std::fprintf(stderr, "plexo: --pref-str wants KEY=TEXT, not '%s'\n", item.c_str());
            return false;
        }
        engine::Prefs::SetString(key, value);
    }
    return engine::Prefs::Save();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Plexo: a hide-and-seek game of one hunter against three hiders."};
    cli.add_flag("--headless", o.headless, "Run without a window on a fixed time step");
    cli.add_option("--scene", o.scene, "The first scene")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source")->capture_default_str();
    cli.add_option("--data-dir", o.dataDir, "Where preferences and logs live (default $XDG_DATA_HOME/plexo)");
    auto* secondsOpt = cli.add_option("--seconds", o.seconds, "Quit after this many seconds of game time");
    cli.add_option("--frames", o.frames, "Quit after this many frames")->excludes(secondsOpt);
    cli.add_option("--fixed-dt", o.fixedDt, "The fixed time step of a headless run, in seconds")
        ->check(CLI::Range(0.0001f, 1.0f))
        ->capture_default_str();
    cli.add_option("--trace", o.trace, "Write the engine's events as JSON Lines to FILE (- for stdout)");
    cli.add_option("--pref-int", o.prefInts, "Store KEY=N in the preferences before the first scene");
    cli.add_option("--pref-str", o.prefStrings, "Store KEY=TEXT in the preferences before the first scene");
    cli.add_option("--input", o.input, "Play a script of timed input from FILE");
    cli.add_flag("--mobile", o.mobile, "Emulate a phone: touch-only controls, the mouse acts as one finger");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    // A bad input script stops the run before it starts, every bad line named.
    std::optional<engine::InputScript> inputScript;
    if (!o.input.empty()) {
        inputScript = engine::InputScript::Load(o.input);
        for (const auto& problem : inputScript->errors())
            std::fprintf(stderr, "%s\n", problem.c_str());
        if (!inputScript->ok()) return 2;
    }

    content::RegisterScenes();
    RegisterGameStartupHooks();
    if (!engine::SceneManager::HasScene(o.scene)) {
        std::string known;
        for (const auto& n : engine::SceneManager::SceneNames())
            known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "plexo: there is no scene '%s' (scenes: %s)\n", o.scene.c_str(), known.c_str());
        return 2;
    }
    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return 2;
    if (!o.headless) {
        engine::Log::Warning("This build has no window yet; running headless.");
        o.headless = true;
    }

    engine::Engine engine;
    engine::Random::InitState(o.seed);
    if (!o.dataDir.empty()) engine::DataDirectory::SetOverride(o.dataDir);
    engine::Prefs::OpenInDataDirectory();
    if (!WritePrefs(o)) return 2;
    engine.AddQuitHook([] { engine::Prefs::Save(); });
    engine.applicationPaused.Add([](bool paused) {
        if (paused) engine::Prefs::Save();
    });
    engine::Application::SetMobilePlatform(o.mobile);
    engine::Input::SetMouseActsAsTouch(o.mobile);
    std::unique_ptr<engine::InputScriptPlayer> inputPlayer;
    if (inputScript) inputPlayer = std::make_unique<engine::InputScriptPlayer>(std::move(*inputScript));

    engine.Start(o.scene);
    const int maxFrames = o.frames >= 0 ? o.frames : -1;
    const double maxSeconds = o.seconds;
    while (!engine::Application::QuitRequested()) {
        if (maxFrames >= 0 && engine.time.frameCount >= maxFrames) break;
        if (maxSeconds >= 0 && engine.time.unscaledTime + o.fixedDt * 0.5 > maxSeconds) break;
        engine.Step(o.fixedDt);
    }
    engine.Shutdown();
    engine::Prefs::Close();
    engine::Trace::Close();
    return 0;
}
