#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value keeps the type it was set with: reading it as another type gives the default.
using PrefValue = std::variant<int32_t, float, std::string>;

// The error logged when a preferences file cannot be read and is moved aside: {0} is the file,
// {1} the name it was moved to.
inline constexpr const char* kPrefsMovedAsideError =
    "Preferences file \"{0}\" could not be read; moved it to \"{1}\" and started with empty preferences.";

// One key-value preferences store, bound to a file or kept in memory only. Every row is loaded on
// open; sets and deletions change memory only, and Save writes all of them in one SQLite
// transaction (a full-sync rollback journal), so a crash at any moment leaves the file with either
// every old value or every new one. A file that is not a readable preferences database is renamed
// aside, never overwritten or deleted, and the store starts empty. Main thread only.
class PrefsStore {
public:
    // A store with no file: Save succeeds and writes nothing.
    PrefsStore();
    // Opens (or creates) the file and loads it. The parent directory must exist.
    explicit PrefsStore(std::string path);
    // Closes without saving: unsaved changes are dropped, as after a crash.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending change; false (with an error logged) when the file could not be written,
    // in which case the changes stay pending for the next Save.
    bool Save();

    // The file this store is bound to; empty for an in-memory store.
    const std::string& Path() const { return path; }
    bool InMemory() const { return path.empty(); }
    // Whether the file is open and can be saved to (always true in memory).
    bool IsWritable() const;
    bool HasUnsavedChanges() const { return cleared || !dirty.empty(); }
    size_t Count() const { return values.size(); }
    // Where an unreadable file was moved on open; empty when nothing was moved.
    const std::string& MovedAsideTo() const { return movedAsideTo; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenResult { Opened, Unreadable, Failed };

    void OpenFile();
    OpenResult TryOpen(std::string& failure);
    OpenResult LoadRows(std::string& failure);
    bool CreateSchema(std::string& failure);
    bool PrepareStatements(std::string& failure);
    bool MoveAside(std::string& target, std::string& failure);
    void CloseDatabase();
    bool WritePending(std::string& failure);
    const PrefValue* Find(std::string_view key) const;
    void Set(std::string_view key, PrefValue value);

    std::string path;
    std::string movedAsideTo;
    ValueMap values;
    KeySet dirty;          // keys set or deleted since the last Save
    bool cleared = false;  // DeleteAll since the last Save
    Database db;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

}  // namespace engine
