/*
 * Hooks two probes into the engine's frame: catches run in the input phase and positions are
 * traced in the render phase. Each catch carries its own done and found flags, set as its moment
 * comes and read by ReportCatches once the run is over. The hooks capture this object, so it must
 * stay in place until Detach, which in turn needs the engine still alive.
 */
#include "app/RunProbes.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/ai/HiderTarget.h"

namespace {
// Metres and degrees to three decimals.
double Rounded(float value) {
    // 1.23456 becomes 1234.56, rounds to 1235 and gives 1.235.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}
// Steps of game time are floats summed in double: a moment due at 10.0 must not wait a frame.
constexpr double kTimeSlack = 1e-5;
}  // namespace

RunProbes::RunProbes(std::vector<std::string> tracedNames, int everyFrames, std::vector<TimedCatch> catchList)
    : traced(std::move(tracedNames)), every(everyFrames), catches(std::move(catchList)) {}

void RunProbes::Attach(engine::Engine& engine) {
    attachedTo = &engine;
    // With nothing to do no hook is added, and the id stays 0, which Detach takes as none.
    if (!catches.empty()) inputHook = engine.AddHook(engine::FramePhase::Input, [this] { RunDueCatches(); });
    if (!traced.empty())
        renderHook = engine.AddHook(engine::FramePhase::Render, [this] { TracePositions(); });
}

void RunProbes::Detach() {
    if (!attachedTo) return;
    if (inputHook) attachedTo->RemoveHook(inputHook);
    if (renderHook) attachedTo->RemoveHook(renderHook);
    inputHook = renderHook = 0;
    // Clearing the pointer makes a second Detach do nothing.
    attachedTo = nullptr;
}

// After the frame's late updates, so the trace shows where the frame left each object.
void RunProbes::TracePositions() const {
    // The interval is a divisor, so it must not be 0; at 10, frames 10, 20 and 30 are traced.
    if (!engine::Trace::On() || engine::Time::frameCount() % every != 0) return;
    for (const auto& name : traced) {
        engine::GameObject* go = engine::GameObject::Find(name);
        // A name that finds no object is skipped for this frame and looked up again at the next
        // one traced.
        if (!go) continue;
        const engine::Vector3 p = go->transform()->position();
        engine::Trace::Emit("position", {{"obj", name},
                                         {"pos", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}},
                                         {"yaw", Rounded(go->transform()->eulerAngles().y)}});
    }
}

void RunProbes::RunDueCatches() {
    const double now = engine::Time::timeAsDouble();
    for (auto& c : catches) {
        // With the slack, a clock at 9.999995 already counts as 10.000005 and runs a catch due at
        // 10.
        if (c.done || now + kTimeSlack < c.time) continue;
        // Set before the lookup, so a miss is final: it warns once and is not retried on later
        // frames.
        c.done = true;
        engine::GameObject* go = engine::GameObject::Find(c.name);
        HiderTarget* hider = go ? go->GetComponent<HiderTarget>() : nullptr;
        if (!hider) {
            char when[32];
            std::snprintf(when, sizeof when, "%g", c.time);
            engine::Log::Warning(std::string("--catch at ") + when + " s: no active object named \"" +
                                 c.name + "\" with a HiderTarget");
            continue;
        }
        c.found = true;
        hider->Catch();
    }
}

bool RunProbes::ReportCatches() const {
    bool all = true;
    for (const auto& c : catches) {
        if (c.found) continue;
        all = false;
        // Not done means the moment never came; done without found means it came but the lookup
        // missed.
        if (!c.done)
            std::fprintf(stderr, "plexo: the run ended before the catch at %g s (%s)\n", c.time,
                         c.name.c_str());
        else
            std::fprintf(stderr, "plexo: the catch at %g s found no hider named %s\n", c.time,
                         c.name.c_str());
    }
    return all;
}
