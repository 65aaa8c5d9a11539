#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The preferences the game reads and writes, over one current store. Until a file is opened the
// current store lives in memory, so every call works (and nothing crashes) at any time.
class Prefs {
public:
    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Saves and closes the current store, then opens the file as the current one. False when the
    // file cannot be written (the error is logged; the store then starts empty and Save fails).
    static bool Open(const std::string& path);
    // Opens "prefs.sqlite" in the data directory, creating the directory when it is missing.
    // When the directory cannot be used, one warning says so and the store stays in memory.
    static bool OpenInDataDirectory();
    // Saves and closes the current store and replaces it with an empty one that has no file.
    static void UseInMemory();
    // Saves and closes the current store; later calls act on a new in-memory store. Returns
    // whether the save succeeded.
    static bool Close();

    static PrefsStore& Current();
};

}  // namespace engine
