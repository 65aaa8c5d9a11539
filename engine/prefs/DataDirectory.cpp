/*
 * Works out where the game's files go and whether that place can be written to. Path is computed
 * afresh on each call, so a new override or environment value takes effect at once, while the
 * outcome of the last Prepare is kept in a process-wide flag that Usable reads. That flag starts
 * out true, so it tells nothing until Prepare has run.
 */
#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string& OverrideSlot() {
    static std::string directory;
    return directory;
}

bool& UsableSlot() {
    static bool usable = true;
    return usable;
}

std::filesystem::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the password database is asked next, and the current
    // directory is the last resort.
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

std::string DataDirectory::Path() {
    if (!OverrideSlot().empty()) return OverrideSlot();
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "plexo").string();
    return (HomeDirectory() / ".local" / "share" / "plexo").string();
}

void DataDirectory::SetOverride(std::string directory) {
    OverrideSlot() = std::move(directory);
}

const std::string& DataDirectory::Override() {
    return OverrideSlot();
}

bool DataDirectory::Prepare(std::string& why) {
    const std::string directory = Path();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (!error && !std::filesystem::is_directory(directory, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    // Creating or finding the directory does not prove it is writable. Adding files needs both
    // write and search permission.
    if (!error && ::access(directory.c_str(), W_OK | X_OK) != 0) {
        error = std::error_code(errno, std::generic_category());
    }
    UsableSlot() = !error;
    if (error) why = error.message();
    return !error;
}

bool DataDirectory::Ensure() {
    std::string why;
    if (Prepare(why)) return true;
    Log::Error(fmt::format("Data directory \"{}\" could not be created: {}.", Path(), why));
    return false;
}

bool DataDirectory::Usable() {
    return UsableSlot();
}

std::string DataDirectory::File(std::string_view name) {
    // An absolute `name` would replace the directory altogether, as `/` does for std::filesystem
    // paths.
    return (std::filesystem::path(Path()) / name).string();
}

}  // namespace engine
