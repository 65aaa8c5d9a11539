#pragma once

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

// Turns the engine's trace on into memory for one test and reads the events back.
class TraceRecorder {
public:
    TraceRecorder() { engine::Trace::OpenStream(&stream); }
    ~TraceRecorder() { engine::Trace::Close(); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    std::vector<nlohmann::json> Events(const std::string& ev = "") const {
        std::vector<nlohmann::json> out;
        std::istringstream in(stream.str());
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (ev.empty() || e["ev"] == ev) out.push_back(e);
        }
        return out;
    }
    // The values of one field of the events of one kind, in order.
    std::vector<std::string> Strings(const std::string& ev, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : Events(ev)) {
            if (e.contains(field)) out.push_back(e[field].get<std::string>());
        }
        return out;
    }
    void Clear() {
        stream.str("");
        stream.clear();
    }

private:
    std::stringstream stream;
};
