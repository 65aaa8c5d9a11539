/*
 * Forwards each preference call to a single process-wide store held in Slot. Open,
 * OpenInDataDirectory and UseInMemory choose the store, and the previous one is saved and dropped
 * through Close first. An access with no store present creates a default one instead of failing,
 * so values set before Open go to that store and not to the opened file.
 */
#include "engine/prefs/Prefs.h"

#include <fmt/format.h>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {

namespace {

std::unique_ptr<PrefsStore>& Slot() {
    static std::unique_ptr<PrefsStore> current;
    return current;
}

}  // namespace

// The reference is good only until the next Open, UseInMemory or Close, which destroy the store it
// refers to.
PrefsStore& Prefs::Current() {
    std::unique_ptr<PrefsStore>& current = Slot();
    if (!current) current = std::make_unique<PrefsStore>();
    return *current;
}

bool Prefs::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Current().GetInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    Current().SetInt(key, value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Current().SetFloat(key, value);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
    Current().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Current().DeleteAll();
}
bool Prefs::Save() {
    return Current().Save();
}

bool Prefs::Open(const std::string& path) {
    Close();
    Slot() = std::make_unique<PrefsStore>(path);
    // The new store stays in place even when this returns false, so later calls still reach it.
    return Slot()->IsWritable();
}

bool Prefs::OpenInDataDirectory() {
    std::string why;
    if (!DataDirectory::Prepare(why)) {
        // A player on a read-only home still plays; only what they do is not kept.
        Log::Warning(fmt::format(
            "The data directory \"{}\" can't be used ({}), so this run keeps its preferences in memory "
            "and saves nothing.",
            DataDirectory::Path(), why));
        UseInMemory();
        return false;
    }
    return Open(DataDirectory::PrefsFile());
}

void Prefs::UseInMemory() {
    Close();
    Slot() = std::make_unique<PrefsStore>();
}

bool Prefs::Close() {
    std::unique_ptr<PrefsStore>& current = Slot();
    if (!current) return true;
    // Save has to come before the reset, and its result is kept because the store is gone by the
    // time it is returned. A later access starts over with a default store.
    bool saved = current->Save();
    current.reset();
    return saved;
}

}  // namespace engine
