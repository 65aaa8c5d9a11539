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

#include "app/NotificationListing.h"
#include "app/RunClock.h"
#include "app/RunProbes.h"
#include "content/Scenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OptionChecks.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/capture/ScreenshotSchedule.h"
#include "engine/render/platform/Display.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/InputScriptPlayer.h"
#include "game/GameStartup.h"
#include "game/ads/KVX_FirebaseHandler.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 300.0;
constexpr const char* kBootScene = "Boot";

// The exit statuses: 0 when the run did everything it was asked; 1 when it ran but could not do
// something an option asked (a screenshot, the trace); 2 for an option value it refuses before
// starting; 3 when a windowed run finds no display (scripts/play then plays headless).
constexpr int kUnhonouredStatus = 1;
constexpr int kBadOptionStatus = engine::OptionChecks::kBadOptionStatus;
constexpr int kNoDisplayStatus = 3;
// The longest step a windowed frame takes, however long the frame really was (a stall, a drag of
// the window), so that the game never jumps far ahead.
constexpr double kLongestRealStep = 0.1;

// What the command line says, the numbers still as written: they are read by OptionChecks.
struct Options {
    bool headless = false;
    bool fps = false;
    std::string scene = "Boot";
    std::string seed;
    std::string dataDir;
    std::string seconds;
    std::string frames;
    std::string fixedDt;
    std::string trace;
    std::vector<std::string> prefInts;
    std::vector<std::string> prefStrings;
    std::vector<std::string> remotes;
    std::string input;
    bool mobile = false;
    std::string window = "1280x720";
    std::vector<std::string> screenshots;
    bool offline = false;
    std::vector<std::string> tracePositions;
    std::string tracePositionEvery = "10";
    std::vector<std::string> catches;
    std::string now;
    std::string notificationPermission = "granted";
    bool listNotifications = false;
};

// The option values once read; a length below 0 is "none given".
struct Settings {
    uint32_t seed = 1;
    double seconds = -1;
    int frames = -1;
    float fixedDt = 1.0f / 60.0f;
    int width = 0;
    int height = 0;
    std::vector<std::pair<std::string, int32_t>> prefInts;
    std::vector<std::pair<std::string, std::string>> prefStrings;
    std::vector<std::pair<std::string, std::string>> remotes;
    int tracePositionEvery = 10;
    std::vector<RunProbes::TimedCatch> catches;
    std::optional<engine::LocalDateTime> now;
    engine::NotificationPermission permission = engine::NotificationPermission::Granted;
};

// "WxH" with both at least 1 and at most 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::optional<int64_t> w = engine::OptionChecks::ParseWhole(std::string_view(text).substr(0, x));
    const std::optional<int64_t> h = engine::OptionChecks::ParseWhole(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

// Reads every value the options give, refusing the first that cannot be honoured.
engine::OptionChecks ReadOptions(const CLI::App& cli, const Options& o, Settings& settings,
                                 engine::ScreenshotSchedule& screenshots) {
    engine::OptionChecks check;
    if (cli.count("--seed")) check.Whole("--seed", o.seed, settings.seed);
    if (cli.count("--seconds")) check.Seconds("--seconds", o.seconds, settings.seconds);
    if (cli.count("--frames")) check.Whole("--frames", o.frames, settings.frames);
    if (cli.count("--fixed-dt")) check.Number("--fixed-dt", o.fixedDt, 0.0001, 1.0, settings.fixedDt);
    if (!ParseSize(o.window, settings.width, settings.height))
        check.Refuse("--window wants WIDTHxHEIGHT (such as 1280x720), not '" + o.window + "'");
    for (const auto& entry : o.screenshots) {
        std::string error;
        if (!screenshots.Add(entry, error)) check.Refuse("--screenshot: " + error);
    }
    for (const auto& item : o.prefInts) {
        engine::OptionChecks::KeyValue pref;
        if (!check.KeyAndValue("--pref-int", item, pref, "KEY=N")) continue;
        const std::optional<int64_t> n = engine::OptionChecks::ParseWhole(pref.value);
        if (!n || *n < INT32_MIN || *n > INT32_MAX) {
            check.Refuse("--pref-int " + pref.key + ": '" + pref.value + "' is not a 32-bit whole number");
            continue;
        }
        settings.prefInts.emplace_back(pref.key, static_cast<int32_t>(*n));
    }
    if (cli.count("--trace-position-every"))
        check.Whole("--trace-position-every", o.tracePositionEvery, settings.tracePositionEvery, 1);
    for (const auto& item : o.catches) {
        engine::OptionChecks::TimedName moment;
        if (check.TimeAndName("--catch", item, moment))
            settings.catches.push_back({moment.seconds, moment.name});
    }
    if (cli.count("--now")) {
        engine::LocalDateTime now;
        if (check.DateAndTime("--now", o.now, now)) settings.now = now;
    }
    std::string permission;
    if (check.OneOf("--notification-permission", o.notificationPermission, {"granted", "denied", "pending"},
                    permission)) {
        settings.permission = permission == "denied"    ? engine::NotificationPermission::Denied
                              : permission == "pending" ? engine::NotificationPermission::Pending
                                                        : engine::NotificationPermission::Granted;
    }
    for (const auto& item : o.prefStrings) {
        engine::OptionChecks::KeyValue pref;
        if (check.KeyAndValue("--pref-str", item, pref, "KEY=TEXT"))
            settings.prefStrings.emplace_back(pref.key, pref.value);
    }
    // Split at the first '=': the value is taken whole, '=', commas and blanks included.
    for (const auto& item : o.remotes) {
        engine::OptionChecks::KeyValue remote;
        if (check.KeyAndValue("--remote", item, remote, "KEY=VALUE"))
            settings.remotes.emplace_back(remote.key, remote.value);
    }
    return check;
}

// Writes the --pref-int and --pref-str values, in the order given.
bool WritePrefs(const Settings& settings) {
    for (const auto& [key, value] : settings.prefInts)
        engine::Prefs::SetInt(key, value);
    for (const auto& [key, value] : settings.prefStrings)
        engine::Prefs::SetString(key, value);
    return engine::Prefs::Save();
}

// A headless run draws only the frames it saves and the frames the game itself captures (the
// colour picker reads the screen); drawing changes nothing else in the game, so the run is the
// same one, many times faster on a software renderer.
void DrawOnlyWhatIsSaved(engine::Display& display, const engine::ScreenshotSchedule& schedule,
                         const engine::Engine& engine) {
    auto due = [&schedule, &engine] {
        if (engine::ScreenCapture::FrameRequested()) return true;
        for (const auto& shot : schedule.shots()) {
            if (!shot.taken && engine.time.time + 1e-9 >= shot.time) return true;
        }
        return false;
    };
    // The other frames are not even cleared: on a software renderer clearing alone costs more
    // than the whole game's frame.
    display.renderSystem().SetFrameWanted(due);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Plexo: a hide-and-seek game of one hunter against three hiders."};
    cli.add_flag("--headless", o.headless, "Run without a window on a fixed time step");
    cli.add_flag("--fps", o.fps,
                 "Print the frame rate of a windowed run every five seconds, and its average at the end");
    cli.add_option("--scene", o.scene, "The first scene")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source, a whole number from 0 to 4294967295")
        ->type_name("N")
        ->default_str("1");
    cli.add_option("--data-dir", o.dataDir, "Where preferences and logs live (default $XDG_DATA_HOME/plexo)");
    auto* secondsOpt = cli.add_option("--seconds", o.seconds,
                                      "Quit after this many seconds of game time (a headless run without "
                                      "--seconds or --frames stops after 300)")
                           ->type_name("S");
    cli.add_option("--frames", o.frames, "Quit after this many frames")->type_name("N")->excludes(secondsOpt);
    cli.add_option("--fixed-dt", o.fixedDt, "The fixed time step of a headless run, in seconds (0.0001 to 1)")
        ->type_name("S")
        ->default_str("0.0166667");
    cli.add_option("--trace", o.trace, "Write the engine's events as JSON Lines to FILE (- for stdout)");
    cli.add_option("--pref-int", o.prefInts, "Store KEY=N in the preferences before the first scene");
    cli.add_option("--pref-str", o.prefStrings, "Store KEY=TEXT in the preferences before the first scene");
    cli.add_option("--remote", o.remotes,
                   "The remote configuration serves VALUE under KEY, over remote-config.json (repeatable); "
                   "a run that starts past the boot scene applies what it serves before its first scene");
    cli.add_option("--input", o.input, "Play a script of timed input from FILE");
    cli.add_flag("--mobile", o.mobile, "Emulate a phone: touch-only controls, the mouse acts as one finger");
    cli.add_option("--window", o.window, "The window's size (or a headless screenshot's), WxH")
        ->capture_default_str();
    cli.add_option(
        "--screenshot", o.screenshots,
        "Save the frame at game time T seconds as a PNG, T:FILE.png (repeatable; headless runs draw "
        "through an offscreen OpenGL context)");
    cli.add_flag("--offline", o.offline, "Start with the internet unreachable (F9 toggles it in a window)");
    cli.add_option("--trace-position", o.tracePositions,
                   "Write the position and yaw of the active object NAME to the trace every few frames "
                   "(repeatable)")
        ->type_name("NAME");
    cli.add_option("--trace-position-every", o.tracePositionEvery,
                   "Frames between two positions of --trace-position, a whole number from 1")
        ->type_name("N")
        ->default_str("10");
    cli.add_option("--catch", o.catches,
                   "Catch the hider of the active object NAME at game time T seconds, T:NAME (repeatable; "
                   "a catch that finds no hider ends the run with status 1)")
        ->type_name("T:NAME");
    cli.add_option("--now", o.now,
                   "Start the wall clock at this moment, local time unless it ends in Z or +HH:MM; it then "
                   "runs with the run's real time")
        ->type_name("YYYY-MM-DDTHH:MM:SS");
    cli.add_option("--notification-permission", o.notificationPermission,
                   "The player's answer to the notification permission request: granted, denied or pending")
        ->capture_default_str();
    cli.add_flag("--list-notifications", o.listNotifications,
                 "Print the kept notifications as JSON Lines and exit without starting a scene");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return kBadOptionStatus;
    }

    Settings settings;
    engine::ScreenshotSchedule screenshots;
    if (const engine::OptionChecks check = ReadOptions(cli, o, settings, screenshots); !check.ok()) {
        std::fprintf(stderr, "plexo: %s\n", check.error().c_str());
        return kBadOptionStatus;
    }
    if (settings.now)
        engine::WallClock::UseSource(
            std::make_shared<RunClock>(engine::WallClock::ToUtcTicks(*settings.now)));
    // A bad input script stops the run before it starts, every bad line named.
    std::optional<engine::InputScript> inputScript;
    if (!o.input.empty()) {
        inputScript = engine::InputScript::Load(o.input);
        for (const auto& problem : inputScript->errors())
            std::fprintf(stderr, "%s\n", problem.c_str());
        if (!inputScript->ok()) return kBadOptionStatus;
    }

    content::RegisterScenes();
    RegisterGameStartupHooks();
    if (!engine::SceneManager::HasScene(o.scene)) {
        std::string known;
        for (const auto& n : engine::SceneManager::SceneNames())
            known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "plexo: there is no scene '%s' (scenes: %s)\n", o.scene.c_str(), known.c_str());
        return kBadOptionStatus;
    }
    // An explicit data directory is a request to keep what the player does there: one that
    // cannot be used stops the run before it starts.
    if (!o.dataDir.empty()) {
        engine::DataDirectory::SetOverride(o.dataDir);
        std::string why;
        if (!engine::DataDirectory::Prepare(why)) {
            std::fprintf(stderr,
                         "plexo: --data-dir wants a directory it can create and write in, not '%s' (%s)\n",
                         o.dataDir.c_str(), why.c_str());
            return kBadOptionStatus;
        }
    }

    if (o.listNotifications) {
        PrintKeptNotifications(engine::DataDirectory::PrefsFile(), stdout);
        return 0;
    }

    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return kBadOptionStatus;

    engine::Engine engine;
    engine::Random::InitState(settings.seed);
    engine::Prefs::OpenInDataDirectory();
    if (!WritePrefs(settings)) return kBadOptionStatus;
    engine.AddQuitHook([] { engine::Prefs::Save(); });
    engine.applicationPaused.Add([](bool paused) {
        if (paused) engine::Prefs::Save();
    });
    engine::Application::SetMobilePlatform(o.mobile);
    engine::Input::SetMouseActsAsTouch(o.mobile);
    engine::ApplicationServices::SetInternetReachable(!o.offline);
    engine::LocalNotifications::Current().permissionAnswer = settings.permission;
    // Nobody closes a full-screen ad in a headless run: the local networks close it themselves.
    engine::LocalServiceScript::Current().fullscreen.autoClose = o.headless;
    std::unique_ptr<engine::InputScriptPlayer> inputPlayer;
    if (inputScript) inputPlayer = std::make_unique<engine::InputScriptPlayer>(std::move(*inputScript));
    RunProbes probes(o.tracePositions, settings.tracePositionEvery, settings.catches);
    probes.Attach(engine);

    // Something an option asked for that the run could not do: it plays on and ends with status 1.
    bool unhonoured = false;

    // Where frames go: a window; headless, nowhere, or an offscreen context for screenshots and
    // for scripted input, whose colour picks read the frames they capture.
    std::unique_ptr<engine::Display> display;
    if (!o.headless || !o.screenshots.empty() || !o.input.empty()) {
        engine::Display::Options options;
        options.mode = o.headless ? engine::Display::Mode::Offscreen : engine::Display::Mode::Window;
        options.width = settings.width;
        options.height = settings.height;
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
            // Without OpenGL captures read transparent black; only screenshots are lost.
            if (!o.screenshots.empty()) {
                std::fprintf(stderr, "plexo: there is no OpenGL here, so no screenshots are saved\n");
                unhonoured = true;
            }
        } else {
            screenshots.Attach(engine);
            if (o.headless) DrawOnlyWhatIsSaved(*display, screenshots, engine);
        }
    }
    // Sound in a window; a headless run stays silent and the same every time.
    if (!o.headless) engine::AudioMixer::SetBackend(engine::OpenALAudioBackend::OpenOrNull());

    engine.Start(o.scene);
    // The boot scene fetches what the server serves; a run that starts past it gets the served
    // values at once, as an activated fetch would have copied them.
    engine::LocalAnalytics::Current().SetServedValues(settings.remotes);
    if (!settings.remotes.empty() && o.scene != kBootScene) {
        KVX_FirebaseHandler::ApplyServedValuesWithoutBoot(
            [] { engine::LocalAnalytics::Current().ActivateServedValues(); });
    }
    // A headless run has nobody to close it: a whole match fits well within its default length.
    if (o.headless && settings.seconds < 0 && settings.frames < 0) settings.seconds = kDefaultHeadlessSeconds;
    const int maxFrames = settings.frames;
    const double maxSeconds = settings.seconds;
    const float fixedDt = settings.fixedDt;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // The frame-rate readout: frames drawn over each five seconds of the real clock.
    const Clock::time_point firstFrame = last;
    Clock::time_point fpsSince = last;
    long fpsFrames = 0, allFrames = 0;
    while (!engine::Application::QuitRequested()) {
        if (maxFrames >= 0 && engine.time.frameCount >= maxFrames) break;
        if (o.headless) {
            if (maxSeconds >= 0 && engine.time.unscaledTime + fixedDt * 0.5 > maxSeconds) break;
            if (display) display->PollEvents(nullptr);
            engine.Step(fixedDt);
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
        if (o.fps) {
            ++fpsFrames;
            ++allFrames;
            const double span = std::chrono::duration<double>(Clock::now() - fpsSince).count();
            if (span >= 5.0) {
                std::fprintf(stderr, "plexo: %.1f fps at %.0f s\n", double(fpsFrames) / span,
                             engine.time.unscaledTime);
                fpsFrames = 0;
                fpsSince = Clock::now();
            }
        }
        // A window in the background draws nobody's frames as fast as it can.
        if (engine::Application::isPaused()) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (o.fps && !o.headless && allFrames > 0) {
        const double span = std::chrono::duration<double>(Clock::now() - firstFrame).count();
        std::fprintf(stderr, "plexo: %.1f fps over %ld frames\n", double(allFrames) / span, allFrames);
    }
    const bool drew = display && display->mode() != engine::Display::Mode::Null;
    for (const auto& shot : screenshots.shots()) {
        if (!drew || shot.saved) continue;
        if (!shot.taken)
            std::fprintf(stderr, "plexo: the run ended before the screenshot at %g s (%s)\n", shot.time,
                         shot.path.c_str());
        else
            std::fprintf(stderr, "plexo: the screenshot at %g s was not saved to %s: %s\n", shot.time,
                         shot.path.c_str(), shot.failure.c_str());
        unhonoured = true;
    }
    screenshots.Detach();
    probes.Detach();
    if (!probes.ReportCatches()) unhonoured = true;
    engine.Shutdown();
    display.reset();
    engine::AudioMixer::SetBackend(nullptr);
    engine::Prefs::Close();
    engine::Trace::Close();
    // The trace logged which file and why when it stopped being writable.
    if (engine::Trace::Failed()) unhonoured = true;
    return unhonoured ? kUnhonouredStatus : 0;
}
