#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/NotificationService.h"

struct sqlite3;

namespace engine {

// The notifications kept for the player, in a table of the preferences database, so that they
// outlive the run. One whose instant has passed counts as delivered. A store without a file keeps
// them in memory. The table is only ever added to a database that already exists: the
// preferences store makes the file.
class NotificationStore {
public:
    // An empty path: memory only.
    explicit NotificationStore(std::string path);
    ~NotificationStore();
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    const std::string& Path() const { return path; }
    // Ordered by id.
    std::vector<ScheduledNotification> All() const { return kept; }
    void Put(const ScheduledNotification& notification);
    // Removes those the test picks; returns how many went.
    int RemoveIf(const std::function<bool(const ScheduledNotification&)>& pick);

    // What a file keeps, without opening it for writing; nothing when there is none.
    static std::vector<ScheduledNotification> ReadFile(const std::string& path);

private:
    bool OpenFile();
    void Write();

    std::string path;
    sqlite3* db = nullptr;
    std::vector<ScheduledNotification> kept;
};

}  // namespace engine
