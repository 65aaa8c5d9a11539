/*
 * Keeps notifications in a store that lives at the preferences path and sorts them into scheduled
 * and delivered by comparing each fire instant with the wall clock. Nothing here marks an entry as
 * delivered, so it passes from one group to the other simply as time moves on. Scheduling and
 * cancelling go through Store(), which opens the store on demand, while the listing methods read
 * only a store that is already open. Permission answers arrive later, through a task posted to the
 * engine.
 */
#include "engine/services/LocalNotifications.h"

#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"

namespace engine {

const char* NotificationPermissionName(NotificationPermission permission) {
    switch (permission) {
        case NotificationPermission::Pending:
            return "pending";
        case NotificationPermission::Granted:
            return "granted";
        case NotificationPermission::Denied:
            return "denied";
    }
    return "pending";
}

// Resolves to the same module as LocalNotifications::Current(), so callers of either accessor
// share one store and one request count.
NotificationService& NotificationService::Current() {
    return Engine::Current().Module<LocalNotifications>();
}

LocalNotifications::LocalNotifications(Engine&) {}

LocalNotifications& LocalNotifications::Current() {
    return Engine::Current().Module<LocalNotifications>();
}

NotificationStore& LocalNotifications::Store() {
    // They live beside the preferences, wherever those are now.
    const std::string& path = Prefs::Current().Path();
    // A changed preferences path replaces the store object, so don't hold the returned reference
    // across a later call.
    if (!store || store->Path() != path) store = std::make_unique<NotificationStore>(path);
    return *store;
}

bool LocalNotifications::IsDelivered(const ScheduledNotification& notification) {
    // The exact instant already counts as delivered: with the clock at 1000 ticks, 1000 is
    // delivered and 1001 is still scheduled.
    return notification.fireAtUtcTicks <= WallClock::NowUtcTicks();
}

void LocalNotifications::Initialize(const NotificationChannel& channel) {
    initializedChannel = channel;
    Store();
}

std::shared_ptr<NotificationPermissionRequest> LocalNotifications::RequestPermission() {
    ++requestCount;
    auto request = std::make_shared<NotificationPermissionRequest>();
    // Copied now, so changing permissionAnswer after this call affects later requests only.
    const NotificationPermission answer = permissionAnswer;
    Engine::Current().Post([request, answer] {
        request->status = answer;
        if (Trace::On())
            Trace::Emit("notification",
                        {{"action", "permission"}, {"status", NotificationPermissionName(answer)}});
    });
    return request;
}

void LocalNotifications::Schedule(const ScheduledNotification& notification) {
    Store().Put(notification);
    if (!Trace::On()) return;
    const int64_t now = WallClock::NowUtcTicks();
    // The cast comes before the division to keep fractions: half a second ahead gives 0.5, and an
    // instant already past gives a negative delay.
    const double delay = static_cast<double>(notification.fireAtUtcTicks - now) / WallClock::TicksPerSecond;
    Trace::Emit("notification",
                {{"action", "scheduled"},
                 {"id", notification.id},
                 {"delay", delay},
                 {"title", notification.title},
                 {"body", notification.body},
                 {"fireAt", WallClock::Format(WallClock::FromUtcTicks(notification.fireAtUtcTicks))}});
}

void LocalNotifications::CancelAllScheduled() {
    Cancel(false);
}

void LocalNotifications::CancelAllDelivered() {
    Cancel(true);
}

void LocalNotifications::Cancel(bool delivered) {
    const int count =
        Store().RemoveIf([delivered](const ScheduledNotification& n) { return IsDelivered(n) == delivered; });
    if (Trace::On())
        Trace::Emit(
            "notification",
            {{"action", "cancelled"}, {"which", delivered ? "delivered" : "scheduled"}, {"count", count}});
}

std::vector<ScheduledNotification> LocalNotifications::Kept() const {
    // This const method cannot open the store, so the list is empty until Initialize, Schedule or
    // a cancel call has done so.
    return store ? store->All() : std::vector<ScheduledNotification>{};
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() const {
    std::vector<ScheduledNotification> out = Kept();
    std::erase_if(out, [](const ScheduledNotification& n) { return IsDelivered(n); });
    return out;
}

std::vector<ScheduledNotification> LocalNotifications::Delivered() const {
    std::vector<ScheduledNotification> out = Kept();
    std::erase_if(out, [](const ScheduledNotification& n) { return !IsDelivered(n); });
    return out;
}

}  // namespace engine
