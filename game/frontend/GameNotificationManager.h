#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/services/NotificationService.h"

// Reminders to come back: on the way to the background (or on quit) up to four one-shot local
// notifications, by default 2, 4, 8 and 24 hours later, their texts rotating through six pairs
// across batches and launches; coming back removes them all, from the tray too. One per run,
// made by a start-up hook and kept across scene loads.
class GameNotificationManager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(GameNotificationManager, 0)

    static constexpr const char* AndroidChannelId = "plexo_vantiloid_reminders_v1";
    static constexpr int MaximumScheduledNotifications = 4;
    static constexpr int NotificationIdBase = 48100;
    static constexpr const char* MessageOffsetKey = "PlexoVantiloid.NotificationMessageOffset";
    static constexpr const char* MigrationKey = "PlexoVantiloid.NotificationMigrationV1";
    static constexpr const char* ObjectName = "Game Notification Manager";

    static const std::array<const char*, 6> NotificationTitles;
    static const std::array<const char*, 6> NotificationBodies;

    // The reminder delays in hours, and in minutes (used instead when it holds a usable value).
    static inline std::string NotificationScheduleHours = "2,4,8,24";
    static inline std::string NotificationTestMinutes = "0";

    // Start-up hook after the first scene has loaded: makes the one manager.
    static void CreateManager();
    // Cancels every scheduled and every delivered notification of the app.
    static void CancelAllGameNotifications();
    // Up to four distinct positive values in ascending order; a piece that does not read, is
    // not finite, or would put a reminder past the clock's last day (`secondsPerUnit` a value)
    // is skipped.
    static std::vector<double> ParseSchedule(std::string_view rawSchedule, double secondsPerUnit = 3600.0);
    // The built-in schedule texts again (one run of the app).
    static void ResetForNewRun();

    bool BackgroundBatchScheduled() const { return backgroundBatchScheduled; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void InitializeNotificationCenter();
    void ScheduleFreshReminderBatch();

    std::shared_ptr<engine::NotificationPermissionRequest> permissionRequest;
    bool notificationCenterInitialized = false;
    bool backgroundBatchScheduled = false;
};
