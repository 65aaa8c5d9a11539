// Runs the built game headless on "GamePlay" with a trace and reads the trace back.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

// `status` is the game's exit code, or -1 when the process did not exit normally. `trace` holds
// one JSON value for each line of the trace file.
struct MatchRun {
    int status;
    std::vector<nlohmann::json> trace;
};

inline MatchRun RunMatch(const std::string& args) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/plexo-match-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string dir = made ? made : "/tmp";
    std::string tracePath = dir + "/trace.jsonl";
    std::string cmd = std::string(PLEXO_APP_PATH) + " --headless --scene GamePlay --data-dir " + dir +
                      "/data --trace " + tracePath + " " + args + " >/dev/null 2>" + dir + "/stderr.txt";
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    int raw = std::system(cmd.c_str());
    MatchRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}};
    // If the game wrote no trace, the stream does not open, the loop reads nothing and the trace
    // stays empty.
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(nlohmann::json::parse(line));
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace e2e
