#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace engine {

// The engine's event trace: one JSON object a line with the frame ("f"), the scaled time ("t"),
// the real time ("rt") and the event ("ev"). Off unless a run asks for it; callers test On()
// before they build an event so that it costs nothing when off.
class Trace {
public:
    static bool On() { return enabled; }
    // Writes to a file ("-" for stdout). Returns false (with an error logged) when it can't open.
    static bool Open(const std::string& path);
    // Writes to a stream the caller keeps alive (tests).
    static void OpenStream(std::ostream* stream);
    // Flushes and closes; a trace that could not be written to the end counts as failed.
    static void Close();
    // Whether the trace of the last Open stopped being writable (a full disk, a closed pipe): it
    // then logged one error naming the file and why, and wrote no more.
    static bool Failed();

    static void Emit(const char* event, nlohmann::json fields = nlohmann::json::object());

private:
    static void StopAfterFailedWrite();

    static inline bool enabled = false;
};

}  // namespace engine
