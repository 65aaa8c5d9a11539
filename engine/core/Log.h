#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, empty without one
};

// The one place the game and the engine report what happened. Lines go to stderr with their level
// unless output is switched off; tests capture them with LogCapture and assert exact lines.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Whether lines are written to stderr (on by default).
    static void SetOutputEnabled(bool on);
    static bool OutputEnabled();

    // Observers of every entry (the trace is one). Returns an id for RemoveSink.
    using Sink = std::function<void(const LogEntry&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every log entry while it lives; captures nest (each sees every entry).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    std::vector<std::string> Infos() const { return Messages(LogLevel::Info); }
    std::vector<std::string> Warnings() const { return Messages(LogLevel::Warning); }
    std::vector<std::string> Errors() const { return Messages(LogLevel::Error); }
    std::vector<std::string> Exceptions() const { return Messages(LogLevel::Exception); }
    bool Contains(std::string_view message) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    int sinkId = 0;
};

}  // namespace engine
