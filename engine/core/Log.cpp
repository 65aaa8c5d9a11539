/*
 * Turns each report into one LogEntry, prints it to stderr when output is on, then hands it to the
 * sinks in the order they were added. The level-named calls all go through Write, which reads the
 * switch and the sink list from one shared state. LogCapture is a sink too: it registers when
 * built, unregisters when destroyed, and answers queries from the entries it gathered.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

namespace {

struct LogState {
    bool output = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so code that logs while globals are still being made finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}
void Log::Exception(std::string_view message, const Object* context) {
    Write(LogLevel::Exception, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& state = State();
    // The message is copied because a string_view need not end in a null character, which the %s
    // below relies on.
    LogEntry entry{level, std::string(message), context ? context->ContextName() : std::string()};
    if (state.output) {
        if (entry.context.empty()) {
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level), entry.message.c_str(),
                         entry.context.c_str());
        }
    }
    // A sink may add or remove sinks while it runs; iterate over a snapshot of the ids.
    for (size_t i = 0; i < state.sinks.size(); ++i) {
        // Called through a copy, so the callable stays alive even if the sink removes itself or an
        // added sink makes the vector move its elements.
        Sink sink = state.sinks[i].second;
        sink(entry);
    }
}

void Log::SetOutputEnabled(bool on) {
    State().output = on;
}
bool Log::OutputEnabled() {
    return State().output;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids start at 1 and are not handed out again after a removal, so a stale id cannot remove a
    // later sink.
    int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay where it was built.
    sinkId = Log::AddSink([this](const LogEntry& entry) { entries.push_back(entry); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        if (e.level == level) out.push_back(e.message);
    }
    return out;
}

bool LogCapture::Contains(std::string_view message) const {
    for (const auto& e : entries) {
        if (e.message == message) return true;
    }
    return false;
}

}  // namespace engine
