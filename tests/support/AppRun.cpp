/*
 * Runs the built game through the shell in a temporary directory and collects the results in the
 * constructor, which returns only when the game has ended. Input files are written first; the
 * output, error and trace files are read back afterwards, and the destructor removes them all.
 */
#include "tests/support/AppRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string MakeTempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "plexo-run-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

std::string ReadFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace

AppRun::AppRun(const std::string& args, const AppRunOptions& options) : dir(MakeTempDir()) {
    if (dir.empty()) {
        errors = "no temporary directory for the run";
        return;
    }
    for (const auto& [name, text] : options.files) {
        // A file for the data directory ("data/services.json") gets its directory made first.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path(), ignored);
        std::ofstream(Path(name)) << text;
    }
    // The `cd` makes the relative names after it land in the run's directory. `args` goes in
    // unquoted, so the shell splits it into words.
    std::string cmd = "cd '" + dir + "' && " + options.environment + " '" + PLEXO_APP_PATH + "'" +
                      (options.dataDir ? " --data-dir data" : "") +
                      (options.trace ? " --trace trace.jsonl " : " ") + args + " >stdout.txt 2>stderr.txt";
    int raw = std::system(cmd.c_str());
    // system() gives a wait status, not the exit code itself.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    output = ReadFile(Path("stdout.txt"));
    errors = ReadFile(Path("stderr.txt"));
    // With tracing off there is no file, and the list stays empty.
    std::ifstream in(Path("trace.jsonl"));
    for (std::string line; std::getline(in, line);)
        trace.push_back(nlohmann::json::parse(line));
}

AppRun::~AppRun() {
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}
