#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class NotificationPermission { Pending, Granted, Denied };
// "pending", "granted" or "denied".
const char* NotificationPermissionName(NotificationPermission permission);

// Where notifications are posted, as the player sees it in the system's settings.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool alert = true;
    bool badge = true;
    bool sound = true;
};

// One one-shot notification, delivered once at its instant.
struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string body;
    int64_t fireAtUtcTicks = 0;
    bool showInForeground = false;  // shown while the app is in front
};

// The player's answer to a permission request; pending until it comes.
struct NotificationPermissionRequest {
    NotificationPermission status = NotificationPermission::Pending;
};

// The platform's local notifications: a channel, the permission request (answered through the
// main-thread queue), one-shot schedules and cancelling what is scheduled or delivered.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    static NotificationService& Current();

    virtual void Initialize(const NotificationChannel& channel) = 0;
    virtual std::shared_ptr<NotificationPermissionRequest> RequestPermission() = 0;
    // Replaces one with the same id.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDelivered() = 0;
};

}  // namespace engine
