#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// How the device reaches the internet, as a phone reports it.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Screen sleep settings as the game passes them: never dim, or whatever the system says.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The system services a game asks its platform for: whether the internet is reachable, opening
// a link in the browser or mail program, the quality level, the machine's memory and the screen
// sleep time-out. Quit, pause and focus are Application's; cursor lock and visibility are
// Input's; the time scale is Time's.
//
// The settings belong to the engine they were made in: a new engine starts reachable over the
// local network, at the default quality, with the system's sleep setting and the real launcher.
class ApplicationServices {
public:
    // A desktop is on its local network unless the setting (a run option, or the desktop key
    // that toggles it) says it is offline.
    static NetworkReachability internetReachability();
    static void SetInternetReachable(bool reachable);
    // Flips the setting, logs the new state and returns it.
    static bool ToggleInternetReachability();

    // Opens an http, https or mailto link with the desktop's handler (xdg-open, started directly
    // with the link as its one argument, never through a shell). Any other link, or one with
    // blanks or control characters in it, is refused with an error logged. False when refused or
    // when the handler does not start.
    static bool OpenURL(const std::string& url);
    // What starts the handler: gets the whole argument list. Tests put their own in; an empty one
    // puts back the real one (ProcessLauncher).
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    static void SetLauncher(Launcher launcher);
    // Whether OpenURL would take the link (http, https and mailto only).
    static bool IsOpenableUrl(const std::string& url);

    // Quality levels, lowest first, by name; a level outside them is clamped with a warning.
    static const std::vector<std::string>& qualityNames();
    static int qualityLevel();
    static void SetQualityLevel(int level);
    static constexpr int kDefaultQualityLevel = 3;  // "High"

    // The machine's physical memory in megabytes, or the size a test set.
    static int systemMemorySize();
    // A test's machine size in megabytes; 0 or less reads the machine again.
    static void SetSystemMemorySize(int megabytes);

    // Seconds of no input before the screen dims, or a SleepTimeout value. Kept for the game to
    // read back; a desktop's screen is the desktop's business.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
