/*
 * Answers the static service calls from one ServiceState module per engine, so a setting changed
 * in one engine does not carry into the next. Reachability is a plain flag that callers flip; no
 * network is probed. A link passes the scheme and character checks before a launcher sees it, and
 * each outcome is logged and traced. Quality is clamped on the way in, so readers can use it as an
 * index into the names.
 */
#include "engine/services/ApplicationServices.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/ProcessLauncher.h"

namespace engine {

namespace {

// The services' settings in one engine: a new engine starts reachable, at the default quality.
struct ServiceState final : EngineModule {
    explicit ServiceState(Engine&) {}

    bool reachable = true;
    int quality = ApplicationServices::kDefaultQualityLevel;
    int sleep = SleepTimeout::SystemSetting;
    int memoryOverride = 0;
    ApplicationServices::Launcher launcher;
};

ServiceState& State() {
    return Engine::Current().Module<ServiceState>();
}

std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // The cast comes first because isalnum and tolower are undefined for negative char values.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return "";
        c = static_cast<char>(std::tolower(u));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : "";
}

}  // namespace

NetworkReachability ApplicationServices::internetReachability() {
    return State().reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                             : NetworkReachability::NotReachable;
}

void ApplicationServices::SetInternetReachable(bool reachable) {
    State().reachable = reachable;
}

bool ApplicationServices::ToggleInternetReachability() {
    ServiceState& s = State();
    s.reachable = !s.reachable;
    Log::Info(s.reachable ? "The internet is reachable again." : "The internet is now unreachable.");
    return s.reachable;
}

bool ApplicationServices::IsOpenableUrl(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control characters, the space and DEL; bytes from 0x80 up, as in UTF-8 text,
        // pass.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const std::string rest = url.substr(scheme.size() + 1);
    if (scheme == "mailto") return !rest.empty();
    // A web link names a host.
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
}

bool ApplicationServices::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("Refused to open the link \"" + url + "\": only http, https and mailto links open.");
        Trace::Emit("link", {{"url", url}, {"ok", false}});
        return false;
    }
    ServiceState& s = State();
    const std::vector<std::string> argv{"xdg-open", url};
    std::string error;
    // An empty std::function tests false, which is how clearing the launcher brings the real one
    // back.
    const bool started = s.launcher ? s.launcher(argv, error) : ProcessLauncher::Spawn(argv, error);
    if (!started) {
        Log::Error("Could not open the link \"" + url + "\" (" + error + ").");
        Trace::Emit("link", {{"url", url}, {"ok", false}});
        return false;
    }
    Log::Info("Opened the link \"" + url + "\".");
    Trace::Emit("link", {{"url", url}, {"ok", true}});
    return true;
}

void ApplicationServices::SetLauncher(Launcher launcher) {
    State().launcher = std::move(launcher);
}

const std::vector<std::string>& ApplicationServices::qualityNames() {
    static const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

int ApplicationServices::qualityLevel() {
    return State().quality;
}

void ApplicationServices::SetQualityLevel(int level) {
    const int last = static_cast<int>(qualityNames().size()) - 1;
    // With six names the range is 0 to 5, so 9 is stored as 5 and -1 as 0.
    const int clamped = std::clamp(level, 0, last);
    if (clamped != level) {
        Log::Warning("There is no quality level " + std::to_string(level) + "; using " +
                     std::to_string(clamped) + " (" + qualityNames()[static_cast<size_t>(clamped)] + ").");
    }
    State().quality = clamped;
}

int ApplicationServices::systemMemorySize() {
    if (State().memoryOverride > 0) return State().memoryOverride;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell; the caller then sees 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long: 2097152 pages of
    // 4096 bytes come to 8192 megabytes.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024LL));
}

void ApplicationServices::SetSystemMemorySize(int megabytes) {
    State().memoryOverride = megabytes;
}

int ApplicationServices::sleepTimeout() {
    return State().sleep;
}

void ApplicationServices::SetSleepTimeout(int value) {
    State().sleep = value;
}

}  // namespace engine
