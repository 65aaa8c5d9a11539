#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// How an AppRun starts the game.
struct AppRunOptions {
    std::string environment;  // variables put in front of the command
    std::vector<std::pair<std::string, std::string>>
        files;            // name and text, written into the run's directory first
    bool trace = true;    // adds --trace trace.jsonl
    bool dataDir = true;  // adds --data-dir data (without it: the one the arguments name, or the default)
};

// One run of the built game, as a player or CI starts it: from a fresh directory of its own, with
// its data directory there ("data", unless the options say otherwise), so that every file the run writes
// lands there and nothing of another run is read. Keeps the exit status, what it wrote to stdout and stderr
// and its trace; the directory goes with the object.
class AppRun {
public:
    explicit AppRun(const std::string& args, const AppRunOptions& options = {});
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // A file of the run's directory (a screenshot it saved, say).
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    int status = -1;  // the exit status, -1 when it did not exit by itself
    std::string output;
    std::string errors;
    std::vector<nlohmann::json> trace;

private:
    std::string dir;
};
