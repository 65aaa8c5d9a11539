#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;

// Saves the finished frame as PNG files at given scaled times (`--screenshot T:FILE.png`): the
// first frame drawn at or after T is written. Attach it after the RenderSystem of the same
// engine, so that its check runs once that frame is complete.
class ScreenshotSchedule {
public:
    struct Shot {
        double time = 0;  // scaled seconds
        std::string path;
        bool taken = false;   // its frame has come (whether or not the file was written)
        bool saved = false;   // the file was written
        std::string failure;  // why it was not, once taken
    };

    ScreenshotSchedule() = default;
    ~ScreenshotSchedule();
    ScreenshotSchedule(const ScreenshotSchedule&) = delete;
    ScreenshotSchedule& operator=(const ScreenshotSchedule&) = delete;

    // Takes "T:FILE.png" (T in seconds, at least 0); false with the reason in `error` otherwise.
    bool Add(const std::string& entry, std::string& error);
    void Add(double time, std::string path);

    void Attach(Engine& engine);
    void Detach();

    const std::vector<Shot>& shots() const { return list; }
    bool AllSaved() const;
    // The time of the last shot (0 with none): how long a run must last to take them all.
    double LastTime() const;

private:
    void Check();

    std::vector<Shot> list;
    Engine* attached = nullptr;
    int hook = 0;
};

}  // namespace engine
