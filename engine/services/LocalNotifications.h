#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/NotificationService.h"
#include "engine/services/NotificationStore.h"

namespace engine {

// Local notifications on this desktop: nothing pops up; what is scheduled is kept beside the
// preferences (in memory when they are), so that `plexo --list-notifications` shows it after
// the run. A notification whose instant has passed on the wall clock counts as delivered. The
// permission request is answered on the next frame with `permissionAnswer` (granted unless a
// run option or a test says otherwise; pending is never answered). Every call is traced as a
// "notification" event.
class LocalNotifications final : public NotificationService, public EngineModule {
public:
    explicit LocalNotifications(Engine& engine);
    static LocalNotifications& Current();

    void Initialize(const NotificationChannel& channel) override;
    std::shared_ptr<NotificationPermissionRequest> RequestPermission() override;
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllDelivered() override;

    NotificationPermission permissionAnswer = NotificationPermission::Granted;

    // What is kept, ordered by id, and which of it is still to come.
    std::vector<ScheduledNotification> Kept() const;
    std::vector<ScheduledNotification> Scheduled() const;
    std::vector<ScheduledNotification> Delivered() const;
    const std::optional<NotificationChannel>& channel() const { return initializedChannel; }
    int permissionRequests() const { return requestCount; }

    // Whether a kept notification is delivered at the wall clock's present instant.
    static bool IsDelivered(const ScheduledNotification& notification);

private:
    NotificationStore& Store();
    void Cancel(bool delivered);

    std::unique_ptr<NotificationStore> store;
    std::optional<NotificationChannel> initializedChannel;
    int requestCount = 0;
};

}  // namespace engine
