#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

// What a headless run watches and does on its own besides the input script: the positions of
// named objects written to the trace every few frames, and catches at set moments, so that a run
// can follow the player hider and catch it before the AI hunter would.
class RunProbes {
public:
    struct TimedCatch {
        double time = 0;  // seconds of game time
        std::string name;
        bool done = false;
        bool found = false;
    };

    RunProbes(std::vector<std::string> tracedNames, int everyFrames, std::vector<TimedCatch> catches);

    void Attach(engine::Engine& engine);
    void Detach();
    // Every catch came and found its hider; otherwise a line for each one that did not, on stderr.
    bool ReportCatches() const;

private:
    void TracePositions() const;
    void RunDueCatches();

    std::vector<std::string> traced;
    int every = 10;
    std::vector<TimedCatch> catches;
    engine::Engine* attachedTo = nullptr;
    int inputHook = 0;
    int renderHook = 0;
};
