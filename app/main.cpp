// The game's entry point: options, the engine, the first scene and the frame loop. A normal run
// plays in a window on the real clock; --headless runs the same game on a fixed step with no
// window (through an offscreen OpenGL context when it saves screenshots).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/Scenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/capture/ScreenshotSchedule.h"
#include "engine/render/platform/Display.h"
#include "engine/render/ui/UIRenderer.h"
#include "engine/services/ApplicationServices.h"
#include "engine/ui/InputScriptPlayer.h"
#include "game/GameStartup.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 300.0;

// The exit status when a windowed run finds no display: scripts/play then plays headless.
constexpr int kNoDisplayStatus = 3;
// The longest step a windowed frame takes, however long the frame really was (a stall, a drag of
// the window), so that the game never jumps far ahead.
constexpr double kLongestRealStep = 0.1;

struct Options {
    bool headless = false;
    std::string scene = "GamePlay";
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
    std::string window = "1280x720";
    std::vector<std::string> screenshots;
    bool offline = false;
};

// "WxH" with both at least 1 and at most 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t usedW = 0, usedH = 0;
        const std::string w = text.substr(0, x), h = text.substr(x + 1);
        width = std::stoi(w, &usedW);
        height = std::stoi(h, &usedH);
        if (usedW != w.size() || usedH != h.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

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

// A headless run draws only the frames it saves; drawing changes nothing in the game, so the run
// is the same one, many times faster on a software renderer.
void DrawOnlyWhatIsSaved(engine::Display& display, const engine::ScreenshotSchedule& schedule,
                         const engine::Engine& engine) {
    auto due = [&schedule, &engine] {
        for (const auto& shot : schedule.shots()) {
            if (!shot.written && engine.time.time + 1e-9 >= shot.time) return true;
        }
        return false;
    };
    display.renderSystem().SetScenePass([due] {
        if (due()) engine::RenderPipeline::RenderCameras();
    });
    if (engine::UIRenderer* ui = display.uiRenderer()) {
        display.renderSystem().SetOverlayPass([due, ui] {
            if (due()) ui->Draw();
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Plexo: a hide-and-seek game of one hunter against three hiders."};
    cli.add_flag("--headless", o.headless, "Run without a window on a fixed time step");
    cli.add_option("--scene", o.scene, "The first scene")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source")->capture_default_str();
    cli.add_option("--data-dir", o.dataDir, "Where preferences and logs live (default $XDG_DATA_HOME/plexo)");
    auto* secondsOpt = cli.add_option("--seconds", o.seconds,
                                      "Quit after this many seconds of game time (a headless run without "
                                      "--seconds or --frames stops after 300)");
    cli.add_option("--frames", o.frames, "Quit after this many frames")->excludes(secondsOpt);
    cli.add_option("--fixed-dt", o.fixedDt, "The fixed time step of a headless run, in seconds")
        ->check(CLI::Range(0.0001f, 1.0f))
        ->capture_default_str();
    cli.add_option("--trace", o.trace, "Write the engine's events as JSON Lines to FILE (- for stdout)");
    cli.add_option("--pref-int", o.prefInts, "Store KEY=N in the preferences before the first scene");
    cli.add_option("--pref-str", o.prefStrings, "Store KEY=TEXT in the preferences before the first scene");
    cli.add_option("--input", o.input, "Play a script of timed input from FILE");
    cli.add_flag("--mobile", o.mobile, "Emulate a phone: touch-only controls, the mouse acts as one finger");
    cli.add_option("--window", o.window, "The window's size (or a headless screenshot's), WxH")
        ->capture_default_str();
    cli.add_option(
        "--screenshot", o.screenshots,
        "Save the frame at game time T seconds as a PNG, T:FILE.png (repeatable; headless runs draw "
        "through an offscreen OpenGL context)");
    cli.add_flag("--offline", o.offline, "Start with the internet unreachable (F9 toggles it in a window)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }

    int width = 0, height = 0;
    if (!ParseSize(o.window, width, height)) {
        std::fprintf(stderr, "plexo: --window wants WIDTHxHEIGHT (such as 1280x720), not '%s'\n",
                     o.window.c_str());
        return 2;
    }
    engine::ScreenshotSchedule screenshots;
    for (const auto& entry : o.screenshots) {
        std::string error;
        if (!screenshots.Add(entry, error)) {
            std::fprintf(stderr, "plexo: --screenshot: %s\n", error.c_str());
            return 2;
        }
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
    engine::ApplicationServices::SetInternetReachable(!o.offline);
    std::unique_ptr<engine::InputScriptPlayer> inputPlayer;
    if (inputScript) inputPlayer = std::make_unique<engine::InputScriptPlayer>(std::move(*inputScript));

    // Where frames go: a window; headless, nowhere, or an offscreen context for screenshots.
    std::unique_ptr<engine::Display> display;
    if (!o.headless || !o.screenshots.empty()) {
        engine::Display::Options options;
        options.mode = o.headless ? engine::Display::Mode::Offscreen : engine::Display::Mode::Window;
        options.width = width;
        options.height = height;
        options.fallBackToOffscreen = false;
        display = engine::Display::Open(engine, options);
        if (!o.headless && display->mode() != engine::Display::Mode::Window) {
            std::fprintf(stderr, "plexo: there is no window to play in here; --headless plays without one\n");
            display.reset();
            engine.Shutdown();
            engine::Prefs::Close();
            engine::Trace::Close();
            return kNoDisplayStatus;
        }
        if (display->mode() == engine::Display::Mode::Null) {
            std::fprintf(stderr, "plexo: there is no OpenGL here, so no screenshots are saved\n");
        } else {
            screenshots.Attach(engine);
            if (o.headless) DrawOnlyWhatIsSaved(*display, screenshots, engine);
        }
    }
    // Sound in a window; a headless run stays silent and the same every time.
    if (!o.headless) engine::AudioMixer::SetBackend(engine::OpenALAudioBackend::OpenOrNull());

    engine.Start(o.scene);
    // A headless run has nobody to close it: a whole match fits well within its default length.
    if (o.headless && o.seconds < 0 && o.frames < 0) o.seconds = kDefaultHeadlessSeconds;
    const int maxFrames = o.frames >= 0 ? o.frames : -1;
    const double maxSeconds = o.seconds;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!engine::Application::QuitRequested()) {
        if (maxFrames >= 0 && engine.time.frameCount >= maxFrames) break;
        if (o.headless) {
            if (maxSeconds >= 0 && engine.time.unscaledTime + o.fixedDt * 0.5 > maxSeconds) break;
            if (display) display->PollEvents(nullptr);
            engine.Step(o.fixedDt);
            continue;
        }
        if (maxSeconds >= 0 && engine.time.unscaledTime >= maxSeconds) break;
        display->PollEvents([](const engine::WindowEvent& e) {
            // The desktop's stand-in for switching the phone's network off and on.
            if (e.type == engine::WindowEvent::Type::KeyDown && !e.repeat && e.keyName == "F9")
                engine::ApplicationServices::ToggleInternetReachability();
        });
        if (engine::Application::QuitRequested()) break;
        const Clock::time_point now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0, kLongestRealStep);
        engine.Step(static_cast<float>(dt));
        display->Present();
        // A window in the background draws nobody's frames as fast as it can.
        if (engine::Application::isPaused()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (const auto& shot : screenshots.shots()) {
        if (!shot.written && display && display->mode() != engine::Display::Mode::Null)
            std::fprintf(stderr, "plexo: the run ended before the screenshot at %g s (%s)\n", shot.time,
                         shot.path.c_str());
    }
    screenshots.Detach();
    engine.Shutdown();
    display.reset();
    engine::AudioMixer::SetBackend(nullptr);
    engine::Prefs::Close();
    engine::Trace::Close();
    return 0;
}
