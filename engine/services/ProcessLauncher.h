#pragma once

#include <string>
#include <vector>

namespace engine {

// Starts another program the way a shell never gets to see: the program is looked up on PATH
// and gets `argv` exactly as given, each element one argument, so nothing in them is ever
// expanded, split or run as a command.
class ProcessLauncher {
public:
    // Starts argv[0] with the arguments after it. Without `wait` it returns once the program has
    // started (its exit is collected in the background); with `wait` it returns once it ends and
    // is true only for an exit status of 0. False, with the reason in `error`, when it does not
    // start.
    static bool Spawn(const std::vector<std::string>& argv, std::string& error, bool wait = false);
};

}  // namespace engine
