/*
 * Keeps preferences in a hash map that is filled from a SQLite file on open and written back on
 * Save. Opening runs from OpenFile through TryOpen and LoadRows to PrepareStatements; an
 * unreadable result leads to MoveAside and a second TryOpen, while a failed one leaves the file
 * alone and the store without a database. Reads go to the map. Setters and deletions change the
 * map and mark what changed in a set of keys and a flag, which Save hands to WritePending and
 * clears only after the commit.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Bumped when the table changes shape; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;

// These numbers are stored in the type column and must follow the order of the alternatives in
// PrefValue, because WritePending stores the variant's index. A float has index 1 and is read back
// as kFloatType.
enum ValueType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

// lstat does not follow links, so a name held by a dangling symbolic link still counts as taken.
bool Exists(const std::string& file) {
    struct stat info;
    return ::lstat(file.c_str(), &info) == 0;
}

// Renames without replacing an existing target: a file moved aside must never land on another.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL means the file system does not support the flag, ENOSYS that the kernel lacks the
    // call. Other errors, EEXIST among them, are final and stay in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename without replacing; check first instead.
    if (Exists(to)) {
        // Gives the fallback the same error as renameat2, since MoveAside goes on to the next
        // number on EEXIST and gives up on anything else.
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// A file that does not start with SQLite's header is not handed to SQLite at all: opening it would
// let SQLite tidy up (delete) journals beside it that belong to the file being moved aside.
bool StartsLikeADatabase(const std::string& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return true;  // missing (a new store) or unopenable: SQLite reports why
    char header[sizeof(kMagic)];
    size_t got = std::fread(header, 1, sizeof(header), in);
    std::fclose(in);
    // An empty file passes because SQLite treats it as a new database. A file of 10 bytes gives
    // got == 10 and is rejected without a comparison.
    return got == 0 || (got == sizeof(header) && std::memcmp(header, kMagic, sizeof(header)) == 0);
}

// Only a file SQLite finds damaged or foreign is moved aside; a busy, missing or unwritable one is
// left where it is, since nothing shows that its contents are bad.
bool MeansUnreadable(int rc) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Floats compare by bits so that setting -0 over 0, or one NaN over another, is still a change.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // A change of type is a change of value, so the int 1 and the float 1.0 differ here.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace

void PrefsStore::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void PrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::string file) : path(std::move(file)) {
    OpenFile();
}

PrefsStore::~PrefsStore() {
    // Does not call Save; pending changes go away with the members.
    CloseDatabase();
}

bool PrefsStore::IsWritable() const {
    // OpenFile closes the database on each path that fails, so a null db on a store with a path
    // means the open failed.
    return InMemory() || db != nullptr;
}

// Opens the file; an unreadable one is moved aside and replaced by a new, empty one.
void PrefsStore::OpenFile() {
    std::string failure = "not a database";
    // The header test comes first so that TryOpen, and with it SQLite, is skipped for a foreign
    // file.
    OpenResult result = StartsLikeADatabase(path) ? TryOpen(failure) : OpenResult::Unreadable;
    if (result == OpenResult::Opened) return;
    // The connection has to be gone before the file is renamed. The map is emptied as well,
    // because LoadRows inserts row by row: if the third row is bad, the first two are already in
    // it.
    CloseDatabase();
    values.clear();
    if (result == OpenResult::Failed) {
        Log::Error(
            fmt::format("Preferences file \"{}\" could not be opened ({}); preferences start empty and will "
                        "not be saved.",
                        path, failure));
        // With db null and the path kept, the store still answers reads and takes changes, but a
        // Save with pending changes reports an error.
        return;
    }
    std::string target;
    if (!MoveAside(target, failure)) {
        Log::Error(fmt::format(
            "Preferences file \"{}\" could not be read and could not be moved aside ({}); preferences start "
            "empty and will not be saved.",
            path, failure));
        return;
    }
    // Recorded before the second attempt, so MovedAsideTo names the old file even when creating
    // the new one fails.
    movedAsideTo = target;
    if (TryOpen(failure) != OpenResult::Opened) {
        CloseDatabase();
        values.clear();
        Log::Error(
            fmt::format("Preferences file \"{}\" could not be read; moved it to \"{}\", but a new file could "
                        "not be created "
                        "({}); preferences will not be saved.",
                        path, target, failure));
        return;
    }
    Log::Error(fmt::format(kPrefsMovedAsideError, path, target));
}

// On any result but Opened this may leave a connection open and rows in the map; OpenFile cleans
// up both.
PrefsStore::OpenResult PrefsStore::TryOpen(std::string& failure) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a connection even when opening fails, and that one must be closed
    // too, so ownership is taken before rc is looked at. The pointer is null only when SQLite
    // could not allocate it.
    db.reset(raw);
    if (rc != SQLITE_OK) {
        failure = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to 1000 milliseconds for another connection's lock before a call gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(raw, 1000);
    // A rollback journal synced at every step: a commit is either wholly in the file or, after a
    // crash, rolled back from the journal on the next open.
    rc = sqlite3_exec(raw, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        failure = sqlite3_errmsg(raw);
        return MeansUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    // Loading comes before preparing because the statements name the prefs table, which a new file
    // gets only inside LoadRows.
    OpenResult result = LoadRows(failure);
    if (result != OpenResult::Opened) return result;
    return PrepareStatements(failure) ? OpenResult::Opened : OpenResult::Failed;
}

PrefsStore::OpenResult PrefsStore::LoadRows(std::string& failure) {
    sqlite3* raw = db.get();
    // Call this right after the failing call: sqlite3_errmsg describes the connection's most
    // recent one.
    auto fromCode = [&](int rc) {
        failure = sqlite3_errmsg(raw);
        return MeansUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr);
        out.reset(statement);
        return rc;
    };

    // An undamaged database yields the single row "ok"; otherwise the rows describe problems, so
    // the first row is enough to decide.
    Statement check;
    int rc = prepare("PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fromCode(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fromCode(rc);
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    if (!verdict || std::strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
        failure = "the integrity check failed";
        return OpenResult::Unreadable;
    }
    // A stepped statement keeps its read transaction open until it is reset or finalized, so each
    // query here is released before the next step.
    check.reset();

    Statement version;
    rc = prepare("PRAGMA user_version", version);
    // The assignment inside the condition lets fromCode see the code of whichever call failed, the
    // prepare or the step.
    if (rc != SQLITE_OK || (rc = sqlite3_step(version.get())) != SQLITE_ROW) return fromCode(rc);
    int schemaVersion = sqlite3_column_int(version.get(), 0);
    version.reset();

    Statement objects;
    rc = prepare("SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK || (rc = sqlite3_step(objects.get())) != SQLITE_ROW) return fromCode(rc);
    int objectCount = sqlite3_column_int(objects.get(), 0);
    objects.reset();

    // SQLite reports version 0 for a new file. Version 0 with objects present is somebody else's
    // database: it falls through to the version test and is treated as unreadable.
    if (schemaVersion == 0 && objectCount == 0) {
        return CreateSchema(failure) ? OpenResult::Opened : OpenResult::Failed;
    }
    if (schemaVersion != kSchemaVersion) {
        failure = fmt::format("unexpected schema version {}", schemaVersion);
        return OpenResult::Unreadable;
    }

    Statement rows;
    rc = prepare("SELECT key, type, value FROM prefs", rows);
    if (rc != SQLITE_OK) {
        // A missing table or column is a file that is not ours.
        failure = sqlite3_errmsg(raw);
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable : fromCode(rc);
    }
    sqlite3_stmt* row = rows.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        // A SQLite column can hold other types than the declared one, such as a blob in a TEXT
        // column, so keys and values are checked row by row.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            failure = "a key that is not text";
            return OpenResult::Unreadable;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        // Taken before the value is read, since the column's type is undefined once a read has
        // converted it.
        int storage = sqlite3_column_type(row, 2);
        PrefValue value;
        switch (sqlite3_column_int(row, 1)) {
            case kIntType: {
                // Read as 64 bits so that the range test can work: 2147483648 read as 32 bits
                // would wrap to -2147483648 and pass.
                sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (storage != SQLITE_INTEGER || number < std::numeric_limits<int32_t>::min() ||
                    number > std::numeric_limits<int32_t>::max()) {
                    failure = "an integer value out of range";
                    return OpenResult::Unreadable;
                }
                value = static_cast<int32_t>(number);
                break;
            }
            case kFloatType:
                // SQLite keeps NaN as NULL.
                if (storage == SQLITE_NULL) {
                    value = std::numeric_limits<float>::quiet_NaN();
                } else if (storage == SQLITE_FLOAT) {
                    // Saving widened the float to a double, which is exact, so narrowing it
                    // returns the same float.
                    value = static_cast<float>(sqlite3_column_double(row, 2));
                } else {
                    failure = "a float value that is not a number";
                    return OpenResult::Unreadable;
                }
                break;
            case kStringType:
                if (storage != SQLITE_TEXT) {
                    failure = "a string value that is not text";
                    return OpenResult::Unreadable;
                }
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                    static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                break;
            default:
                failure = "a value of unknown type";
                return OpenResult::Unreadable;
        }
        values.insert_or_assign(std::move(key), std::move(value));
    }
    // The loop ends on any code but SQLITE_ROW. Only SQLITE_DONE means that every row was read;
    // damage met halfway is reported through fromCode.
    if (rc != SQLITE_DONE) return fromCode(rc);
    return OpenResult::Opened;
}

bool PrefsStore::CreateSchema(std::string& failure) {
    // Table and version are committed together, because a table left with version 0 would be taken
    // for a foreign file on the next open. The value column has no declared type, so SQLite stores
    // what it is given: the float 3.0 stays a float and passes the storage check in LoadRows.
    constexpr const char* kCreate =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "PRAGMA user_version = 1;"
        "COMMIT;";
    static_assert(kSchemaVersion == 1, "the schema text names the version");
    if (sqlite3_exec(db.get(), kCreate, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    failure = sqlite3_errmsg(db.get());
    // The message is copied first, as this call replaces it. If BEGIN itself failed there is
    // nothing to roll back, and the result is ignored.
    sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PrefsStore::PrepareStatements(std::string& failure) {
    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        if (rc != SQLITE_OK) failure = sqlite3_errmsg(db.get());
        return rc == SQLITE_OK;
    };
    // The parameter numbers are the indexes WritePending binds. REPLACE relies on key being the
    // primary key: an existing row is replaced, not doubled.
    return prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", upsert) &&
           prepare("DELETE FROM prefs WHERE key = ?1", remove) && prepare("DELETE FROM prefs", removeAll);
}

// Picks the first "<file>.corrupt-<n>" that is free together with its sidecar names, then moves the
// file and any journal SQLite left beside it (a journal left behind would be played into the new file).
bool PrefsStore::MoveAside(std::string& target, std::string& failure) {
    // A number is skipped if even one sidecar name is taken: with "corrupt-1" free but
    // "corrupt-1-wal" present, the file goes to "corrupt-2".
    for (int n = 1; n <= 9999; ++n) {
        target = fmt::format("{}.corrupt-{}", path, n);
        bool free = !Exists(target);
        for (const char* suffix : kSidecarSuffixes)
            free = free && !Exists(target + suffix);
        if (!free) continue;
        if (!RenameNoReplace(path, target)) {
            // The name was taken between the check and the rename, so the next number is tried.
            if (errno == EEXIST) continue;
            failure = std::strerror(errno);
            return false;
        }
        for (const char* suffix : kSidecarSuffixes) {
            std::string sidecar = path + suffix;
            if (Exists(sidecar) && !RenameNoReplace(sidecar, target + suffix)) {
                // Returning false stops OpenFile from creating a new database next to the journal
                // that stayed behind.
                failure = fmt::format("{} could not be moved: {}", sidecar, std::strerror(errno));
                return false;
            }
        }
        return true;
    }
    failure = "no free name to move it to";
    return false;
}

// Statements are finalized before the connection they belong to. Resetting an empty pointer does
// nothing, so this can run again on a closed store.
void PrefsStore::CloseDatabase() {
    upsert.reset();
    remove.reset();
    removeAll.reset();
    db.reset();
}

bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (InMemory()) {
        // There is nowhere to write, so only the marks are dropped; the values stay.
        cleared = false;
        dirty.clear();
        return true;
    }
    if (!db) {
        Log::Error(fmt::format("Preferences could not be saved to \"{}\": the file is not open.", path));
        return false;
    }
    std::string failure;
    if (!WritePending(failure)) {
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is off
        // only while a transaction is still open, and only then is a ROLLBACK needed.
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error(fmt::format("Preferences could not be saved to \"{}\": {}.", path, failure));
        return false;
    }
    // Reached only after a successful commit; a failed Save keeps the marks, so the next one
    // writes the same changes again.
    cleared = false;
    dirty.clear();
    return true;
}

bool PrefsStore::WritePending(std::string& failure) {
    sqlite3* raw = db.get();
    auto fail = [&] {
        failure = sqlite3_errmsg(raw);
        return false;
    };
    // The reset makes the statement ready for new bindings. Success is judged by the code from the
    // step.
    auto run = [&](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    // IMMEDIATE takes the write lock now, so a locked file fails here and not midway through the
    // rows.
    if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    // Must run before the keys: DeleteAll empties dirty, so what is in it was changed afterwards.
    // For set a, DeleteAll, set b, the table is emptied and then b is inserted.
    if (cleared && !run(removeAll.get())) return fail();
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        // The set holds names only; the map tells what became of each. A key set and deleted
        // between saves ends as a DELETE that may match no row, which still counts as success.
        sqlite3_stmt* statement = it == values.end() ? remove.get() : upsert.get();
        // SQLITE_STATIC makes SQLite use the bytes in place. They belong to dirty and values,
        // neither of which changes before the step below.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values.end()) {
            const PrefValue& value = it->second;
            sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
            if (const int32_t* number = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(&value)) {
                sqlite3_bind_double(statement, 3, *real);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (!run(statement)) return fail();
    }
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

// The transparent hash allows a lookup by view without building a string. The pointer holds until
// the key is erased or the map cleared.
const PrefValue* PrefsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// Types are not converted: after SetFloat("x", 2.0f), GetInt("x", 7) returns 7, although
// HasKey("x") is true.
int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const PrefValue* value = Find(key);
    const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* value = Find(key);
    const float* real = value ? std::get_if<float>(value) : nullptr;
    return real ? *real : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PrefsStore::Set(std::string_view key, PrefValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (SameValue(it->second, value)) {
        // Setting an equal value leaves no mark, so repeating it causes no write on the next Save.
        return;
    } else {
        it->second = std::move(value);
    }
    // Looked up first so that a key already marked costs no new string.
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // An absent key needs no mark: either the file has no such row, or an earlier deletion is
    // already pending.
    if (it == values.end()) return;
    values.erase(it);
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
    values.clear();
    // Earlier marks are covered by emptying the whole table; keys set from now on are marked anew.
    dirty.clear();
    cleared = true;
}

}  // namespace engine
