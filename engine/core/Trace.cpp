#include "engine/core/Trace.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct TraceState {
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
    int logSink = 0;
};
TraceState& State() {
    static auto* state = new TraceState();
    return *state;
}

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    TraceState& s = State();
    if (path == "-") {
        s.out = &std::cout;
    } else {
        s.file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
        if (!*s.file) {
            s.file.reset();
            Log::Error("The trace file " + path + " can't be written.");
            return false;
        }
        s.out = s.file.get();
    }
    enabled = true;
    s.logSink = Log::AddSink([](const LogEntry& e) {
        Emit("log", {{"level", LogLevelName(e.level)}, {"msg", e.message}});
    });
    return true;
}

void Trace::OpenStream(std::ostream* stream) {
    Close();
    TraceState& s = State();
    s.out = stream;
    enabled = stream != nullptr;
    if (enabled) {
        s.logSink = Log::AddSink([](const LogEntry& e) {
            Emit("log", {{"level", LogLevelName(e.level)}, {"msg", e.message}});
        });
    }
}

void Trace::Close() {
    TraceState& s = State();
    if (s.logSink) Log::RemoveSink(s.logSink);
    s.logSink = 0;
    if (s.out) s.out->flush();
    s.out = nullptr;
    s.file.reset();
    enabled = false;
}

void Trace::Emit(const char* event, nlohmann::json fields) {
    TraceState& s = State();
    if (!enabled || !s.out) return;
    nlohmann::json line = nlohmann::json::object();
    if (Engine::Exists()) {
        const TimeState& t = Engine::Current().time;
        line["f"] = t.frameCount;
        line["t"] = Round3(t.time);
        line["rt"] = Round3(t.realtime);
    } else {
        line["f"] = 0;
        line["t"] = 0.0;
        line["rt"] = 0.0;
    }
    line["ev"] = event;
    for (auto& [key, value] : fields.items())
        line[key] = value;
    (*s.out) << line.dump() << '\n';
}

}  // namespace engine
