/*
 * Writes events as JSON lines to a file, standard output or a caller's stream, and copies log
 * entries in through a log sink while it is open. Opening closes the previous trace first. A
 * failed write ends the trace through StopAfterFailedWrite, and Failed reports it until the next
 * opening.
 */
#include "engine/core/Trace.h"

#include <fmt/format.h>
#include <cerrno>
#include <cmath>
#include <cstring>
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
    std::string name;  // for the error when it stops being writable
    bool failed = false;
};
TraceState& State() {
    static auto* state = new TraceState();
    return *state;
}

// Rounds to milliseconds to keep lines short: 1.23456 becomes 1.235.
double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    // The old trace has ended even if the new file then fails to open.
    Close();
    TraceState& s = State();
    s.failed = false;
    s.name = path == "-" ? "on standard output" : "file " + path;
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
    s.failed = false;
    s.name = "stream";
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
    if (s.out) {
        errno = 0;
        s.out->flush();
        if (s.file) s.file->close();
        // Output is buffered, so a write error may first show at this flush or close.
        // StopAfterFailedWrite does its own clean-up, hence the return.
        if (!*s.out) {
            StopAfterFailedWrite();
            return;
        }
    }
    s.out = nullptr;
    s.file.reset();
    enabled = false;
}

bool Trace::Failed() {
    return State().failed;
}

void Trace::StopAfterFailedWrite() {
    // Read first, because the calls below can change errno.
    const int error = errno;
    TraceState& s = State();
    if (s.logSink) Log::RemoveSink(s.logSink);
    s.logSink = 0;
    s.out = nullptr;
    s.file.reset();
    enabled = false;
    s.failed = true;
    // Logged last, with the sink removed and the trace off, so the error isn't sent back into the
    // broken stream.
    Log::Error(fmt::format("The trace {} stopped being writable: {}.", s.name,
                           error ? std::strerror(error) : "a write failed"));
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
    // Copied after the standard keys, so a field named "f", "t", "rt" or "ev" replaces the
    // standard value.
    for (auto& [key, value] : fields.items())
        line[key] = value;
    // Cleared so that a failure isn't explained by an older, unrelated error.
    errno = 0;
    (*s.out) << line.dump() << '\n';
    if (!*s.out) StopAfterFailedWrite();
}

}  // namespace engine
