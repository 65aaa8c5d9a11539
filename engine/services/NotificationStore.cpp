#include "engine/services/NotificationStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY NOT NULL, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, body TEXT NOT NULL, fire_at INTEGER NOT NULL, foreground INTEGER NOT NULL)";

std::string Column(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string();
}

std::vector<ScheduledNotification> ReadRows(sqlite3* db) {
    std::vector<ScheduledNotification> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT id, channel, title, body, fire_at, foreground FROM notifications ORDER BY id", -1,
            &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ScheduledNotification n;
        n.id = sqlite3_column_int(statement, 0);
        n.channel = Column(statement, 1);
        n.title = Column(statement, 2);
        n.body = Column(statement, 3);
        n.fireAtUtcTicks = sqlite3_column_int64(statement, 4);
        n.showInForeground = sqlite3_column_int(statement, 5) != 0;
        rows.push_back(std::move(n));
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

NotificationStore::NotificationStore(std::string file) : path(std::move(file)) {
    if (!path.empty() && OpenFile()) kept = ReadRows(db);
}

NotificationStore::~NotificationStore() {
    if (db) sqlite3_close(db);
}

bool NotificationStore::OpenFile() {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::Warning(fmt::format(
            "Notifications: the preferences file \"{}\" is missing; they are kept in memory.", path));
        return false;
    }
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Warning(fmt::format("Notifications: could not open \"{}\" ({}); they are kept in memory.", path,
                                 db ? sqlite3_errmsg(db) : "no database"));
        if (db) sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    return true;
}

void NotificationStore::Put(const ScheduledNotification& notification) {
    auto at = std::lower_bound(kept.begin(), kept.end(), notification.id,
                               [](const ScheduledNotification& n, int id) { return n.id < id; });
    if (at != kept.end() && at->id == notification.id)
        *at = notification;
    else
        kept.insert(at, notification);
    Write();
}

int NotificationStore::RemoveIf(const std::function<bool(const ScheduledNotification&)>& pick) {
    const size_t before = kept.size();
    std::erase_if(kept, pick);
    const int removed = static_cast<int>(before - kept.size());
    if (removed > 0) Write();
    return removed;
}

// The whole list in one transaction: a crash leaves the old list or the new one.
void NotificationStore::Write() {
    if (!db) return;
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM notifications;", nullptr, nullptr, nullptr) ==
              SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO notifications (id, channel, title, body, fire_at, foreground) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    for (const ScheduledNotification& n : kept) {
        if (!ok) break;
        sqlite3_bind_int(insert, 1, n.id);
        sqlite3_bind_text(insert, 2, n.channel.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, n.title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, n.body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 5, n.fireAtUtcTicks);
        sqlite3_bind_int(insert, 6, n.showInForeground ? 1 : 0);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    Log::Error(fmt::format("Notifications: could not write \"{}\": {}", path, sqlite3_errmsg(db)));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<ScheduledNotification> NotificationStore::ReadFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return {};
    sqlite3* db = nullptr;
    std::vector<ScheduledNotification> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) rows = ReadRows(db);
    sqlite3_close(db);
    return rows;
}

}  // namespace engine
