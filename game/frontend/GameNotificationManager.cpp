/*
 * Turns the app's trip to the background into a batch of local reminders. A pause parses the
 * schedule texts into delays and hands each one to the NotificationService with a title and body,
 * and a resume clears them all again. The flag backgroundBatchScheduled joins the pause and quit
 * paths, so a quit that follows a pause does not build a second batch. Prefs carry the text
 * rotation and a one-time clean-up marker from one launch to the next.
 */
#include "game/frontend/GameNotificationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"

using engine::Prefs;
using engine::WallClock;

namespace {

constexpr int64_t kLastTick = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

// Returns a view into the caller's text, so that text must outlive the result. Blanks inside stay:
// "1 2" is still refused by ReadNumber.
std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A number as written in any locale: optional sign, digits, decimal point, exponent.
bool ReadNumber(std::string_view text, double& value) {
    // std::from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole piece must be used up: "4h" stops at the h and is refused, as is a number too
    // large for a double.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Entry i is sent together with entry i of NotificationBodies, so both lists must keep the same
// order and length.
const std::array<const char*, 6> GameNotificationManager::NotificationTitles = {
    "YOUR PLEXO VANTILOID AWAITS! \xF0\x9F\xA6\x8E", "TIME TO BLEND IN! \xF0\x9F\x8E\xA8",
    "THE HUNT IS ABOUT TO BEGIN! \xF0\x9F\x8E\xAF",  "CAN YOU OUTSMART THE HUNTER? \xF0\x9F\x91\x80",
    "A NEW CAMOUFLAGE CHALLENGE! \xF0\x9F\x8C\x88",  "READY FOR ANOTHER HIDE-AND-SEEK? \xF0\x9F\x94\xA5",
};

const std::array<const char*, 6> GameNotificationManager::NotificationBodies = {
    "Pick the perfect color, camouflage your Plexo Vantiloid, and stay hidden!",
    "The arena is waiting. Paint your disguise and disappear before the hunter arrives!",
    "Hiders are taking cover. Jump back in and prove you are the sharpest hunter!",
    "Match your surroundings, find the best hiding spot, and survive the chase.",
    "A fresh arena means a fresh disguise. Return and create the perfect camouflage!",
    "Whether you hunt or hide, your next Plexo Vantiloid match is ready.",
};

// The schedule texts are static and outlast any one manager; these values must match the initial
// ones in the header.
void GameNotificationManager::ResetForNewRun() {
    NotificationScheduleHours = "2,4,8,24";
    NotificationTestMinutes = "0";
}

void GameNotificationManager::CreateManager() {
    if (engine::FindObjectOfType<GameNotificationManager>()) return;
    auto* go = engine::GameObject::Create(ObjectName);
    engine::DontDestroyOnLoad(go);
    go->AddComponent<GameNotificationManager>();
}

void GameNotificationManager::CancelAllGameNotifications() {
    engine::NotificationService& service = engine::NotificationService::Current();
    service.CancelAllScheduled();
    service.CancelAllDelivered();
}

// The limit of four counts accepted values in text order, and sorting comes afterwards:
// "24,8,x,8,4,2,1" gives 2, 4, 8, 24, and the 1 is never read. Duplicates are compared as numbers,
// so "2" and "2.0" count once.
std::vector<double> GameNotificationManager::ParseSchedule(std::string_view rawSchedule,
                                                           double secondsPerUnit) {
    std::vector<double> values;
    if (TrimBlanks(rawSchedule).empty()) return values;
    // The longest delay that still lands on the calendar.
    const double room = static_cast<double>(kLastTick - WallClock::NowUtcTicks()) / WallClock::TicksPerSecond;
    size_t start = 0;
    // The test is <= so that a trailing comma yields one last empty piece, which ReadNumber
    // refuses. After the final piece start is size + 1, which ends the loop.
    while (start <= rawSchedule.size() && static_cast<int>(values.size()) < MaximumScheduledNotifications) {
        size_t comma = rawSchedule.find(',', start);
        if (comma == std::string_view::npos) comma = rawSchedule.size();
        double value = 0;
        // from_chars also reads "inf" and "nan", hence the finite check. Staying below room keeps
        // the tick sum in ScheduleFreshReminderBatch within 64 bits.
        if (ReadNumber(TrimBlanks(rawSchedule.substr(start, comma - start)), value) && std::isfinite(value) &&
            value > 0 && value * secondsPerUnit < room &&
            std::find(values.begin(), values.end(), value) == values.end()) {
            values.push_back(value);
        }
        start = comma + 1;
    }
    std::sort(values.begin(), values.end());
    return values;
}

// ---- lifecycle

void GameNotificationManager::Awake() {
    // Asking for permission here, not at the first pause, gives the player a chance to answer
    // while the app is in front.
    InitializeNotificationCenter();
}

void GameNotificationManager::OnApplicationPause(bool paused) {
    if (paused) {
        ScheduleFreshReminderBatch();
        return;
    }
    // Clearing the flag lets the next pause build a new batch, with its delays counted from that
    // later moment.
    backgroundBatchScheduled = false;
    CancelAllGameNotifications();
}

void GameNotificationManager::OnApplicationQuit() {
    // After a pause the batch already stands; scheduling it again would also move the stored text
    // offset on twice.
    if (!backgroundBatchScheduled) ScheduleFreshReminderBatch();
}

void GameNotificationManager::InitializeNotificationCenter() {
    if (notificationCenterInitialized) return;
    engine::NotificationService& service = engine::NotificationService::Current();
    service.Initialize({AndroidChannelId, "Plexo Vantiloid Reminders",
                        "Reminders to return for camouflage and hide-and-seek matches", true, true, true});
    notificationCenterInitialized = true;
    permissionRequest = service.RequestPermission();
    // The key is missing on the first launch, so notifications left from before are cleared once.
    // Saving the 1 at once keeps later launches from repeating this.
    if (Prefs::GetInt(MigrationKey, 0) == 0) {
        CancelAllGameNotifications();
        Prefs::SetInt(MigrationKey, 1);
        Prefs::Save();
    }
}

void GameNotificationManager::ScheduleFreshReminderBatch() {
    InitializeNotificationCenter();
    if (backgroundBatchScheduled) return;
    // Only a clear denial stops the batch; a request still unanswered lets it go ahead. The flag
    // stays false here, so a later pause or quit tries again.
    if (permissionRequest && permissionRequest->status == engine::NotificationPermission::Denied) {
        engine::Log::Warning("Notifications: permission was denied, so reminders cannot be delivered.", this);
        return;
    }
    // Minutes are tried first. The default "0" fails the value > 0 test, so the list comes back
    // empty and the hours are used; if those hold nothing usable either, one reminder after 4
    // hours remains.
    double secondsPerDelay = 60.0;
    std::vector<double> delays = ParseSchedule(NotificationTestMinutes, secondsPerDelay);
    if (delays.empty()) {
        secondsPerDelay = 3600.0;
        delays = ParseSchedule(NotificationScheduleHours, secondsPerDelay);
        if (delays.empty()) delays = {4.0};
    }
    CancelAllGameNotifications();
    // A stored offset of any size picks a pair; it is reduced first, so that adding never overflows.
    const int offset =
        std::max(0, Prefs::GetInt(MessageOffsetKey, 0)) % static_cast<int>(NotificationBodies.size());
    engine::NotificationService& service = engine::NotificationService::Current();
    // One reading of the clock serves the whole batch, so the gaps between reminders are exactly
    // those of the schedule.
    const int64_t now = WallClock::NowUtcTicks();
    for (size_t i = 0; i < delays.size(); ++i) {
        // With offset 4 and four delays the pairs are 4, 5, 0, 1, and the offset stored below is
        // (4 + 4) % 6 = 2, where the next batch starts.
        const size_t pair = (static_cast<size_t>(offset) + i) % NotificationBodies.size();
        engine::ScheduledNotification reminder;
        reminder.id = NotificationIdBase + static_cast<int>(i);
        reminder.channel = AndroidChannelId;
        reminder.title = NotificationTitles[pair % NotificationTitles.size()];
        reminder.body = NotificationBodies[pair];
        reminder.fireAtUtcTicks =
            now + static_cast<int64_t>(std::llround(delays[i] * secondsPerDelay * WallClock::TicksPerSecond));
        reminder.showInForeground = false;
        service.Schedule(reminder);
    }
    backgroundBatchScheduled = true;
    // Saved right away, since the app may be ended in the background without another chance to
    // write.
    Prefs::SetInt(MessageOffsetKey,
                  (offset + static_cast<int>(delays.size())) % static_cast<int>(NotificationBodies.size()));
    Prefs::Save();
    engine::Log::Info(
        fmt::format("Notifications: scheduled {0} reminder(s) from the latest exit using {1} offsets.",
                    delays.size(), secondsPerDelay == 60.0 ? "minute" : "hour"),
        this);
}
