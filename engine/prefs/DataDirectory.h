#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where the game keeps its files (preferences, analytics log, notifications):
// the override given with --data-dir, else $XDG_DATA_HOME/plexo, else $HOME/.local/share/plexo.
class DataDirectory {
public:
    static std::string Path();
    // An empty directory clears the override.
    static void SetOverride(std::string directory);
    static const std::string& Override();
    // Creates the directory and its parents when missing and checks that files can be written
    // in it; false with the reason in `why` (nothing logged) when it cannot be used.
    static bool Prepare(std::string& why);
    // Prepare, with an error logged on failure.
    static bool Ensure();
    // False once Prepare has found the directory unusable: the run then keeps its preferences in
    // memory, and the data directory's other files are kept in memory or skipped.
    static bool Usable();
    // A file inside the data directory.
    static std::string File(std::string_view name);
    static std::string PrefsFile() { return File(kPrefsFileName); }

    static constexpr const char* kPrefsFileName = "prefs.sqlite";
};

}  // namespace engine
