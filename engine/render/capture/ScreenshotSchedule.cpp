/*
 * Keeps a list of timed screenshots and takes them from a hook in the engine's render phase.
 * Entries come in through Add, Attach installs the hook, and on each call Check captures the shots
 * whose time has come. The hook holds a pointer to this object and the object holds one to the
 * engine, so Detach must run while both still exist.
 */
#include "engine/render/capture/ScreenshotSchedule.h"

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OptionChecks.h"
#include "engine/render/capture/ScreenCapture.h"

namespace engine {

ScreenshotSchedule::~ScreenshotSchedule() {
    Detach();
}

bool ScreenshotSchedule::Add(const std::string& entry, std::string& error) {
    // The first colon splits the entry, so the path may contain more of them: "2.5:C:/a.png" gives
    // 2.5 and "C:/a.png".
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= entry.size()) {
        error = "a screenshot is TIME:FILE.png, not \"" + entry + "\"";
        return false;
    }
    const std::string time = entry.substr(0, colon);
    const std::optional<double> seconds = OptionChecks::ParseNumber(time);
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
        error = "the time of a screenshot is seconds from the start, not \"" + time + "\"";
        return false;
    }
    Add(*seconds, entry.substr(colon + 1));
    return true;
}

void ScreenshotSchedule::Add(double time, std::string path) {
    Shot shot;
    shot.time = time;
    shot.path = std::move(path);
    list.push_back(std::move(shot));
}

void ScreenshotSchedule::Attach(Engine& engine) {
    // Removing the earlier hook first keeps a second Attach from leaving two hooks behind.
    Detach();
    attached = &engine;
    hook = engine.AddHook(FramePhase::Render, [this] { Check(); });
}

void ScreenshotSchedule::Detach() {
    if (attached) attached->RemoveHook(hook);
    attached = nullptr;
}

bool ScreenshotSchedule::AllSaved() const {
    for (const Shot& s : list) {
        if (!s.saved) return false;
    }
    return true;
}

double ScreenshotSchedule::LastTime() const {
    double last = 0;
    for (const Shot& s : list)
        last = std::max(last, s.time);
    return last;
}

void ScreenshotSchedule::Check() {
    const double now = attached->time.time;
    for (Shot& s : list) {
        // The tolerance absorbs rounding in summed time steps: ten steps of 0.1 add up to just
        // under 1, yet a shot at 1 is still taken on that frame.
        if (s.taken || now + 1e-9 < s.time) continue;
        // Set before the outcome is known, so a shot that fails to save is not tried again on
        // later frames.
        s.taken = true;
        s.saved = ScreenCapture::CaptureScreenshot(s.path, &s.failure);
        if (s.saved) Log::Info("Saved the frame at " + std::to_string(now) + " s to " + s.path + ".");
    }
}

}  // namespace engine
