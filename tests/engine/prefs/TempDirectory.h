/*
 * Creates a uniquely named directory and deletes it on destruction, with static helpers that treat
 * files as raw bytes. A failed creation leaves the path empty, so callers check Valid() before
 * using it.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plexo-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer.
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDirectory() {
        std::error_code error;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    bool Valid() const { return !path.empty(); }
    const std::string& Path() const { return path; }
    std::string File(std::string_view name) const { return path + "/" + std::string(name); }

    static bool Exists(const std::string& file) { return std::filesystem::exists(file); }

    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        // A missing file yields an empty string, the same as an empty one.
        bytes << in.rdbuf();
        return bytes.str();
    }

    static void Write(const std::string& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string path;
};
