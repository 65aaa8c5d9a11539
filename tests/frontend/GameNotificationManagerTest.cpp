/*
 * Runs the notification manager inside a simulated app and checks which reminders it leaves
 * behind. Most tests build a Fixture, then a TestWorld, then the manager through Manager(), and
 * move the app to the background, back again or to a quit. The outcome is read from
 * LocalNotifications, the preferences, the log and the trace. The schedule texts and the clock are
 * static state shared by the whole process, so the Fixture has to come first in a test to put both
 * into a known state.
 */
#include "game/frontend/GameNotificationManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalNotifications.h"
#include "game/GameStartup.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::LocalNotifications;
using engine::Prefs;
using engine::WallClock;

namespace {

// Compared with the complete list of info lines, so a second batch or one stray info message fails
// the tests that use it.
constexpr const char* kHourLine =
    "Notifications: scheduled 4 reminder(s) from the latest exit using hour offsets.";

// A fixed wall clock in UTC, and the built-in schedule texts, for each test.
struct Fixture {
    // Noon on 1 March 2024 is the "now" of these tests. Delays are exact against it: a 24 hour
    // reminder has to fire at 2024-03-02T12:00:00.
    Fixture() {
        RegisterGameStartupHooks();
        GameNotificationManager::ResetForNewRun();
        WallClock::UseTestClock(WallClock::Ticks(2024, 3, 1, 12));
    }
    // Tests overwrite the static schedule texts, so they are reset here too, or the next test
    // would inherit them. A TestWorld declared after the Fixture is destroyed before it, and so
    // still shuts down under the fixed clock.
    ~Fixture() {
        GameNotificationManager::ResetForNewRun();
        WallClock::UseSystemClock();
    }
};

// Starts from an empty scene, so the manager comes from CreateManager alone, and steps one frame
// before looking it up. The pointer belongs to the world and must not be used after that world
// ends.
GameNotificationManager* Manager(TestWorld& world) {
    world.LoadScene("Notification Fixture", [](engine::Scene&) {});
    GameNotificationManager::CreateManager();
    world.Step();
    return engine::FindObjectOfType<GameNotificationManager>();
}

// Keeps the order of the list, so comparing the result checks the order of the reminders as well
// as their ids.
std::vector<int> Ids(const std::vector<engine::ScheduledNotification>& list) {
    std::vector<int> ids;
    for (const auto& n : list)
        ids.push_back(n.id);
    return ids;
}

// Measures from the clock's present time, so call it before advancing the clock, or each delay
// comes out shorter. The difference becomes a double before the division; otherwise a delay of one
// minute would be 0 hours instead of 1/60.
std::vector<double> DelayHours(const std::vector<engine::ScheduledNotification>& list) {
    std::vector<double> hours;
    for (const auto& n : list)
        hours.push_back(static_cast<double>(n.fireAtUtcTicks - WallClock::NowUtcTicks()) /
                        WallClock::TicksPerHour);
    return hours;
}

std::vector<std::string> Bodies(const std::vector<engine::ScheduledNotification>& list) {
    std::vector<std::string> bodies;
    for (const auto& n : list)
        bodies.push_back(n.body);
    return bodies;
}

}  // namespace

TEST(GameNotificationManager, TheBackgroundSchedulesFourHiddenRemindersAfterTwoFourEightAndTwentyFourHours) {
    Fixture fixture;
    TestWorld world;
    TraceRecorder trace;
    Manager(world);
    const auto& channel = LocalNotifications::Current().channel();
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->id, "plexo_vantiloid_reminders_v1");
    EXPECT_EQ(channel->name, "Plexo Vantiloid Reminders");
    EXPECT_EQ(channel->description, "Reminders to return for camouflage and hide-and-seek matches");

    // Entering the background is the trigger for the batch; nothing in this test calls the manager
    // directly to schedule.
    engine::Application::EnterBackground();
    world.Step();
    const auto kept = LocalNotifications::Current().Scheduled();
    EXPECT_EQ(Ids(kept), (std::vector<int>{48100, 48101, 48102, 48103}));
    EXPECT_EQ(DelayHours(kept), (std::vector<double>{2, 4, 8, 24}));
    for (const auto& n : kept) {
        EXPECT_FALSE(n.showInForeground);
        EXPECT_EQ(n.channel, "plexo_vantiloid_reminders_v1");
    }
    EXPECT_EQ(kept[0].title, "YOUR PLEXO VANTILOID AWAITS! \xF0\x9F\xA6\x8E");
    EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{kHourLine});
    // Four texts were used starting from offset 0, so the next batch begins with text 4.
    EXPECT_EQ(Prefs::GetInt(GameNotificationManager::MessageOffsetKey), 4);

    // The trace gives delays in seconds, so 2 hours appear as 7200 and 24 hours as 86400.
    std::vector<double> delays;
    for (const auto& e : trace.Events("notification"))
        if (e["action"] == "scheduled") delays.push_back(e["delay"].get<double>());
    EXPECT_EQ(delays, (std::vector<double>{7200, 14400, 28800, 86400}));
    EXPECT_EQ(trace.Events("notification").back()["fireAt"], "2024-03-02T12:00:00");
}

TEST(GameNotificationManager, TwoPausesGiveOneBatchAndAQuitAfterAPauseAddsNone) {
    Fixture fixture;
    TestWorld world;
    GameNotificationManager* manager = Manager(world);
    engine::Application::EnterBackground();
    world.Step();
    world.Engine().BroadcastPause(true);  // the platform reports the pause again
    world.Step();
    // This flag stays set until the app returns, and it makes the repeated pause and the quit do
    // nothing. A second batch would show up twice here: as another log line, and as an offset
    // moved on from 4.
    EXPECT_TRUE(manager->BackgroundBatchScheduled());
    EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{kHourLine});
    EXPECT_EQ(Prefs::GetInt(GameNotificationManager::MessageOffsetKey), 4);
    world.Quit();
    EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{kHourLine});
    EXPECT_EQ(Prefs::GetInt(GameNotificationManager::MessageOffsetKey), 4);
}

TEST(GameNotificationManager, ComingBackCancelsWhatIsScheduledAndWhatWasDelivered) {
    Fixture fixture;
    TestWorld world;
    TraceRecorder trace;
    GameNotificationManager* manager = Manager(world);
    engine::Application::EnterBackground();
    world.Step();
    // Three hours pass the first reminder, due after 2, and leave those due after 4, 8 and 24
    // pending. That gives the counts of 3 scheduled and 1 delivered that the cancel events report
    // below.
    WallClock::AdvanceTestClock(3 * WallClock::TicksPerHour);
    EXPECT_EQ(Ids(LocalNotifications::Current().Delivered()), (std::vector<int>{48100}));
    engine::Application::ReturnFromBackground();
    world.Step();
    EXPECT_TRUE(LocalNotifications::Current().Kept().empty());
    EXPECT_FALSE(manager->BackgroundBatchScheduled());
    const auto events = trace.Events("notification");
    // Stops the test when there are fewer than two events, because size() - 2 is unsigned and
    // would wrap round to a huge index.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2]["which"], "scheduled");
    EXPECT_EQ(events[events.size() - 2]["count"], 3);
    EXPECT_EQ(events.back()["which"], "delivered");
    EXPECT_EQ(events.back()["count"], 1);
    // A quit after coming back schedules again.
    world.Quit();
    EXPECT_EQ(LocalNotifications::Current().Kept().size(), 4u);
}

TEST(GameNotificationManager, TheOneTimeCleanUpRunsOnlyWhileTheMigrationKeyIsMissing) {
    Fixture fixture;
    for (bool migrated : {false, true}) {
        TestWorld world;
        if (migrated) Prefs::SetInt(GameNotificationManager::MigrationKey, 1);
        // One tick ahead of the fixed clock keeps this reminder pending. Its id, 7, is not one the
        // manager hands out, so its removal shows that the clean-up clears foreign reminders too.
        LocalNotifications::Current().Schedule(
            {7, "old", "Old", "An old reminder", WallClock::NowUtcTicks() + 1, true});
        Manager(world);
        EXPECT_EQ(LocalNotifications::Current().Kept().size(), migrated ? 1u : 0u) << migrated;
        EXPECT_EQ(Prefs::GetInt(GameNotificationManager::MigrationKey), 1);
    }
}

TEST(GameNotificationManager, ParseScheduleKeepsUpToFourDistinctPositiveFiniteValuesInOrder) {
    Fixture fixture;
    struct Case {
        const char* text;
        std::vector<double> values;
    };
    // In the first case 8, 2, 24 and 4 fill the four places before 1 is reached, and then they are
    // sorted; sorting before cutting would give 1, 2, 4, 8. Spaces, a plus sign, an exponent and a
    // trailing comma are accepted. 1e400 is beyond a double, while 1e300 is finite and still
    // dropped, so there is an upper bound as well.
    for (const Case& c :
         {Case{"8,2,2,x,-1,24,4,1", {2, 4, 8, 24}}, Case{"0", {}}, Case{"", {}}, Case{"   ", {}},
          Case{" 1.5 , +3e0,", {1.5, 3}}, Case{"nan,inf,-inf,1e400,1e300,5", {5}}, Case{"1,3", {1, 3}}}) {
        EXPECT_EQ(GameNotificationManager::ParseSchedule(c.text), c.values) << c.text;
    }
}

TEST(GameNotificationManager, MinuteDelaysWinAndUnusableHoursFallBackToOneReminderAfterFourHours) {
    Fixture fixture;
    struct Case {
        const char* minutes;
        const char* hours;
        std::vector<double> delayHours;
        std::string line;
    };
    // In the first case the minutes give two usable values, so the hours are ignored. In the
    // second neither text holds a positive number, and the single reminder after 4 hours is
    // reported as an hour offset.
    for (const Case& c :
         {Case{"1,3",
               "2,4,8,24",
               {1.0 / 60, 3.0 / 60},
               "Notifications: scheduled 2 reminder(s) from the latest exit using minute offsets."},
          Case{"0",
               "x,0,-2",
               {4},
               "Notifications: scheduled 1 reminder(s) from the latest exit using hour offsets."}}) {
        TestWorld world;
        GameNotificationManager::NotificationTestMinutes = c.minutes;
        GameNotificationManager::NotificationScheduleHours = c.hours;
        Manager(world);
        engine::Application::EnterBackground();
        world.Step();
        const std::vector<double> hours = DelayHours(LocalNotifications::Current().Scheduled());
        // Has to be an ASSERT: the loop below indexes both lists by the same counter.
        ASSERT_EQ(hours.size(), c.delayHours.size()) << c.minutes;
        for (size_t i = 0; i < hours.size(); ++i)
            EXPECT_NEAR(hours[i], c.delayHours[i], 1e-9) << c.minutes;
        EXPECT_EQ(world.Log().Infos(), std::vector<std::string>{c.line});
    }
}

TEST(GameNotificationManager, TheTextsRotateFromTheStoredOffset) {
    Fixture fixture;
    struct Case {
        int stored;
        std::vector<int> pairs;
        int next;
    };
    // There are six texts. From 5 the batch wraps to 5, 0, 1, 2 and stores 3. A negative offset
    // restarts at 0 and is not wrapped, which would turn -4 into 2. INT_MAX leaves 1 when divided
    // by six, so adding to it must not overflow.
    for (const Case& c :
         {Case{5, {5, 0, 1, 2}, 3}, Case{-4, {0, 1, 2, 3}, 4}, Case{INT_MAX, {1, 2, 3, 4}, 5}}) {
        TestWorld world;
        Prefs::SetInt(GameNotificationManager::MessageOffsetKey, c.stored);
        Manager(world);
        engine::Application::EnterBackground();
        world.Step();
        std::vector<std::string> expected;
        for (int pair : c.pairs)
            expected.push_back(GameNotificationManager::NotificationBodies[static_cast<size_t>(pair)]);
        EXPECT_EQ(Bodies(LocalNotifications::Current().Scheduled()), expected) << c.stored;
        EXPECT_EQ(Prefs::GetInt(GameNotificationManager::MessageOffsetKey), c.next) << c.stored;
    }
}

TEST(GameNotificationManager, ADeniedPermissionWarnsEachTimeAndSchedulesNothing) {
    Fixture fixture;
    for (auto answer : {engine::NotificationPermission::Denied, engine::NotificationPermission::Pending}) {
        TestWorld world;
        // Set before the manager exists, because it asks for permission while being made and
        // started.
        LocalNotifications::Current().permissionAnswer = answer;
        GameNotificationManager* manager = Manager(world);
        engine::Application::EnterBackground();
        world.Step();
        if (answer == engine::NotificationPermission::Pending) {
            EXPECT_EQ(LocalNotifications::Current().Scheduled().size(), 4u) << "a pending request schedules";
            continue;
        }
        EXPECT_TRUE(LocalNotifications::Current().Kept().empty());
        EXPECT_FALSE(manager->BackgroundBatchScheduled());
        world.Quit();
        // One warning comes from the background and one from the quit. The denied attempt left the
        // batch flag unset, so the quit tries again instead of being skipped.
        EXPECT_EQ(world.Log().Warnings(),
                  std::vector<std::string>(
                      2, "Notifications: permission was denied, so reminders cannot be delivered."));
    }
}

TEST(GameNotificationManager, CreateManagerMakesOnePersistentManager) {
    Fixture fixture;
    TestWorld world;
    GameNotificationManager* first = Manager(world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Game Notification Manager");
    // Neither a second call nor a scene change may add a manager or lose the first, and the player
    // is asked for permission once.
    GameNotificationManager::CreateManager();
    world.LoadScene("Another", [](engine::Scene&) {});
    EXPECT_EQ(engine::FindObjectsOfType<GameNotificationManager>().size(), 1u);
    EXPECT_EQ(LocalNotifications::Current().permissionRequests(), 1);
}

TEST(LocalNotifications, KeptNotificationsOutliveTheRunInThePreferencesDatabase) {
    Fixture fixture;
    std::string file;
    {
        TestWorld world;
        ASSERT_TRUE(engine::DataDirectory::Ensure());
        file = engine::DataDirectory::PrefsFile();
        Prefs::Open(file);
        Prefs::SetInt("kept", 1);
        Prefs::Save();
        // Scheduled in the order 2, 1 but read back as 1, 2, so the file does not return them in
        // the order of insertion. The reminder that is already due is kept as well.
        LocalNotifications::Current().Schedule(
            {2, "c", "Two", "Second", WallClock::NowUtcTicks() + 10, false});
        LocalNotifications::Current().Schedule(
            {1, "c", "One", "First", WallClock::NowUtcTicks() - 10, false});
        const auto kept = engine::NotificationStore::ReadFile(file);
        EXPECT_EQ(Ids(kept), (std::vector<int>{1, 2}));
        EXPECT_EQ(kept[1].title, "Two");
        // Closing and opening again forces a read from disk, which shows that storing the
        // notifications left the preferences in the shared file intact.
        Prefs::Close();
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("kept"), 1) << "the preferences read the same file";
        // Leaves the file before the world is torn down, so later preference writes go to memory.
        Prefs::UseInMemory();
    }
}
