/*
 * Reads the notifications kept in a file and writes each as one compact JSON object per line, its
 * state judged by a clock reading taken once before the loop.
 */
#include "app/NotificationListing.h"

#include <nlohmann/json.hpp>

#include "engine/core/WallClock.h"
#include "engine/services/NotificationStore.h"

void PrintKeptNotifications(const std::string& prefsFile, std::FILE* out) {
    using engine::WallClock;
    const int64_t now = WallClock::NowUtcTicks();
    for (const engine::ScheduledNotification& n : engine::NotificationStore::ReadFile(prefsFile)) {
        // ordered_json keeps insertion order, so the assignments below fix the key order.
        nlohmann::ordered_json line;
        line["id"] = n.id;
        line["channel"] = n.channel;
        line["title"] = n.title;
        line["body"] = n.body;
        line["fireAt"] = WallClock::Format(WallClock::FromUtcTicks(n.fireAtUtcTicks));
        line["state"] = n.fireAtUtcTicks <= now ? "delivered" : "scheduled";
        std::fprintf(out, "%s\n", line.dump().c_str());
    }
}
