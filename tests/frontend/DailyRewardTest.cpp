/*
 * Checks the daily reward from the stored number up to the buttons: how a claim time is packed,
 * when the next day unlocks, what a claim pays and what the menu shows. Most tests write a past
 * claim to the preferences, build the menu, then press buttons or move the clock and compare
 * texts, coins and stored values. The preferences are the state that the pop-up, the button timer
 * and the tests share, so they must be written before the menu is built. The wall clock decides
 * the lock, and stepping the world afterwards lets the countdowns catch up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/tween/Tween.h"
#include "game/frontend/DailyRewardClock.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/frontend/DailyRewardFixture.h"

using namespace daily_test;
using engine::Prefs;

namespace {

// Ticks of a calendar reading as it stands on the wall, with no zone applied; Pack does the
// conversion to UTC.
int64_t Local(int year, int month, int day, int hour, int minute = 0) {
    return WallClock::Ticks(year, month, day, hour, minute);
}

// The text form in which a claim time is kept. It depends on the time zone in force, so a
// TestClock has to exist first.
std::string Packed(int64_t localTicks) {
    return std::to_string(DailyRewardClock::Pack(localTicks));
}

// Stores a claim of day `claimedDays` at a local reading.
void StoreClaim(int claimedDays, int64_t localTicks) {
    // Call this before the menu is built, as the menu takes its first state from these two keys.
    Prefs::SetInt(Check_Daily_Reward::DayNumberKey, claimedDays);
    Prefs::SetString(Check_Daily_Reward::RewardTimeKey, Packed(localTicks));
}

}  // namespace

TEST(DailyRewardClock, PacksLocalReadingsAsUtcTicksWithTheLocalBitAndReadsThemBack) {
    TestClock clock;
    struct Case {
        const char* what;
        engine::TimeZone zone;
        int64_t local;
        int64_t packed;
    };
    // Both numbers are the lowest 64-bit value, which sets bit 63, plus the UTC ticks. Noon UTC is
    // 638448912000000000 ticks; in the second case noon local is 11:00 UTC, so the number is
    // smaller by 36000000000, one hour of ticks.
    for (const Case& c :
         {Case{"UTC", engine::TimeZone::Fixed(0), Local(2024, 3, 1, 12), -8584923124854775808},
          Case{"Central European", engine::TimeZone::European(3600), Local(2024, 3, 1, 12),
               -8584923160854775808}}) {
        WallClock::SetTestTimeZone(c.zone);
        EXPECT_EQ(DailyRewardClock::Pack(c.local), c.packed) << c.what;
        EXPECT_EQ(DailyRewardClock::Unpack(c.packed), c.local) << c.what;
    }
    // Within an hour of the calendar's start in Central European time the UTC ticks are negative:
    // stored plus 2^62 and read back as the same reading.
    const int64_t early = Local(1, 1, 1, 0, 30);
    // 00:30 local is 23:30 UTC on the day before the calendar starts, which is -18000000000 ticks.
    // With 2^62 added it lies just below 2^62.
    const int64_t packed = DailyRewardClock::Pack(early);
    // A real UTC time is far too small to reach bit 62 either, so Unpack cannot go by this bit
    // alone; the reading back below is what shows that it tells the two apart.
    EXPECT_EQ(packed & (int64_t(1) << 62), 0);
    EXPECT_EQ(DailyRewardClock::Unpack(packed), early);
}

TEST(DailyRewardClock, PlainValuesAreReadWithoutAShiftAndReadingsOutsideTheCalendarFail) {
    TestClock clock;
    // No bit 63 means the number is already a local reading, so the zone's hour is not added.
    EXPECT_EQ(DailyRewardClock::Unpack(Local(2024, 3, 1, 12)), Local(2024, 3, 1, 12)) << "bit 63 clear";
    EXPECT_EQ(DailyRewardClock::Unpack(DailyRewardClock::MaxTicks + 1), std::nullopt);
    EXPECT_EQ(DailyRewardClock::Unpack(INT64_MIN | (DailyRewardClock::MaxTicks - Hour / 2)), std::nullopt)
        << "the last half hour of 9999 in UTC is past it in Central European time";
    // One hour before the end plus a day would land 23 hours past the calendar, so the sum is
    // refused and not wrapped.
    EXPECT_EQ(DailyRewardClock::Add(DailyRewardClock::MaxTicks - Hour, 24 * Hour), std::nullopt);
    // Blanks around the number are allowed, but the rest must be a whole number that fits 64 bits.
    // The twenty nines below fail for size; "12x" and "1e5" fail for what follows the digits.
    EXPECT_EQ(DailyRewardClock::ParseWhole(" -42 "), -42);
    for (const char* bad : {"", "x", "12x", "99999999999999999999", "1e5", "--1"})
        EXPECT_EQ(DailyRewardClock::ParseWhole(bad), std::nullopt) << bad;
}

TEST(DailyReward, AFreshStoreCanClaimDayOneAtOnceForTenCoins) {
    TestClock clock;
    TestWorld world;
    Menu m = world.Build([] { return BuildMenu(); });
    // With nothing stored, building the menu writes a claim time exactly one day back: from noon
    // on 1 March to noon on 29 February, as 2024 is a leap year. The 24-hour lock has then just
    // run out.
    EXPECT_EQ(Prefs::GetString(Check_Daily_Reward::RewardTimeKey), Packed(Local(2024, 2, 29, 12)));
    EXPECT_TRUE(Check_Daily_Reward::DailyRewardAvailable());
    EXPECT_TRUE(m.days[0]->interactable());
    EXPECT_FALSE(m.days[1]->interactable());
    EXPECT_FALSE(m.message->gameObject()->activeSelf());
    EXPECT_FALSE(m.alreadyClaimed->activeSelf());
    EXPECT_FALSE(m.popup->activeSelf());
    EXPECT_EQ(m.timerText->text(), "Reward Ready!");
    EXPECT_TRUE(m.pulse->enabled);

    // The tap only opens the pop-up; the coins are paid and the day is counted by the claim button
    // inside it.
    m.days[0]->Press();
    EXPECT_TRUE(m.popup->activeSelf());
    EXPECT_EQ(m.popupText->text(), "You can claim 10 coins or double to 20 coins!");
    m.claim->Press();
    EXPECT_EQ(m.Coins(), 10);
    EXPECT_FALSE(m.popup->activeSelf());
    EXPECT_EQ(Prefs::GetInt(Check_Daily_Reward::DayNumberKey), 1);
    // The claim moves the stored time to now, which is what starts the next lock.
    EXPECT_EQ(Prefs::GetString(Check_Daily_Reward::RewardTimeKey), Packed(Local(2024, 3, 1, 12)));
    EXPECT_TRUE(m.icons[0]->activeSelf());
    EXPECT_FALSE(m.icons[1]->activeSelf());
    EXPECT_TRUE(m.alreadyClaimed->activeSelf());
    EXPECT_FALSE(m.days[0]->interactable());
    EXPECT_FALSE(m.days[1]->interactable()) << "locked for a day";

    // The texts are refreshed by the components' updates, so a frame has to pass after the claim
    // before they can be read.
    world.Step();
    EXPECT_EQ(m.message->text(), "24:00:00");
    EXPECT_EQ(m.timerText->text(), "24:00:00");
    EXPECT_FALSE(m.pulse->enabled);
    // After a second and a half, 23:59:58.5 is left, shown as 23:59:58. The advance of the world
    // after it only runs frames; it does not move the wall clock, or the text would be lower
    // still.
    TestClock::Advance(WallClock::TicksPerSecond + WallClock::TicksPerSecond / 2);
    world.Advance(1.0f);
    EXPECT_EQ(m.message->text(), "23:59:58") << "fractions are cut off";
}

TEST(DailyReward, TheLockLastsADayOfLocalClockTimeAndACountdownShowsTheWholeHours) {
    TestClock clock;
    TestWorld world;
    StoreClaim(1, Local(2024, 3, 1, 12));
    Menu m = world.Build([] { return BuildMenu(); });
    EXPECT_FALSE(Check_Daily_Reward::DailyRewardAvailable());
    EXPECT_TRUE(m.message->gameObject()->activeSelf());
    EXPECT_TRUE(m.alreadyClaimed->activeSelf());
    EXPECT_EQ(m.message->text(), "24:00:00");

    // A clock set back shows all the hours left, not what is left of a day.
    struct Case {
        int64_t back;
        const char* shown;
    };
    // Starting from the claim at noon, the time left is 24 hours plus the step back: 24 + 5 = 29
    // and 24 + 48 = 72. The hours are not folded into days.
    for (const Case& c : {Case{5 * Hour, "29:00:00"}, Case{48 * Hour, "72:00:00"}}) {
        // Each case starts again from noon, so the steps back do not add up.
        TestClock::SetLocal(2024, 3, 1, 12);
        TestClock::Advance(-c.back);
        world.Advance(1.0f);
        EXPECT_EQ(m.message->text(), c.shown);
        EXPECT_EQ(m.timerText->text(), c.shown);
    }

    TestClock::SetLocal(2024, 3, 2, 11, 59, 59);
    world.Advance(1.0f);
    EXPECT_EQ(m.message->text(), "00:00:01");
    EXPECT_FALSE(m.days[1]->interactable());
    // Exactly 24 hours after the claim the reward is already available: the end of the lock is not
    // part of it.
    TestClock::SetLocal(2024, 3, 2, 12);
    world.Advance(1.0f);
    EXPECT_TRUE(Check_Daily_Reward::DailyRewardAvailable());
    EXPECT_EQ(m.message->text(), "<color=green>Reward is available!</color>");
    // The text is set to the ready message but its object is hidden, so the player sees the open
    // day button and not this line.
    EXPECT_FALSE(m.message->gameObject()->activeSelf());
    EXPECT_FALSE(m.alreadyClaimed->activeSelf());
    EXPECT_TRUE(m.days[1]->interactable());
    EXPECT_EQ(m.timerText->text(), "Reward Ready!");
    EXPECT_TRUE(m.pulse->enabled);
}

TEST(DailyReward, AClockSetForwardUnlocksTheNextDayEarly) {
    TestClock clock;
    TestWorld world;
    StoreClaim(2, Local(2024, 3, 1, 12));
    // The clock now stands 93 hours after the claim. Several days have gone by, but the next one
    // is still day 3: missed days neither skip a reward nor start the row again.
    TestClock::SetLocal(2024, 3, 5, 9);
    Menu m = world.Build([] { return BuildMenu(); });
    EXPECT_TRUE(Check_Daily_Reward::DailyRewardAvailable());
    EXPECT_TRUE(m.days[2]->interactable());
    EXPECT_TRUE(m.icons[1]->activeSelf());
    EXPECT_FALSE(m.icons[2]->activeSelf());
    // Day 3 is at index 2 and pays 30, or 60 when doubled.
    m.days[2]->Press();
    EXPECT_EQ(m.popupText->text(), "You can claim 30 coins or double to 60 coins!");
}

TEST(DailyReward, OnlyTheCurrentDayPulsesAndDisablingStopsIt) {
    TestClock clock;
    TestWorld world;
    StoreClaim(3, Local(2024, 2, 1, 12));
    Menu m = world.Build([] { return BuildMenu(); });
    // A quarter of a second puts the pulse in mid-movement, so the scale can be seen above 1.
    world.Advance(0.25f);
    EXPECT_TRUE(engine::Tween::IsTweening(m.days[3]->transform()));
    EXPECT_GT(m.days[3]->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(engine::Tween::IsTweening(m.days[2]->transform()));
    // Disabling has to end the tween and also put the scale back, or the button would keep the
    // size it had at that moment when the panel opens again.
    m.panel->SetActive(false);
    EXPECT_FALSE(engine::Tween::IsTweening(m.days[3]->transform()));
    EXPECT_FLOAT_EQ(m.days[3]->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(m.alreadyClaimed->activeSelf());
}

TEST(DailyReward, RefusedClaimsOnlyShowTheAlreadyClaimedPanel) {
    TestClock clock;
    struct Case {
        const char* what;
        int claimed;
        int64_t at;
        int tapped;
    };
    // With two days claimed only day 3 may be tapped. The first case taps 4 although the lock is
    // long over; the second taps 2 just four hours into the lock; in the third no day is left at
    // all.
    for (const Case& c :
         {Case{"another day", 2, Local(2024, 2, 1, 12), 4}, Case{"while locked", 2, Local(2024, 3, 1, 8), 2},
          Case{"all seven claimed", 7, Local(2024, 2, 1, 12), 7}}) {
        TestWorld world;
        // Empties the store before the case writes its own, so a claim or coins from the case
        // before cannot leak in.
        Prefs::DeleteAll();
        StoreClaim(c.claimed, c.at);
        Menu m = world.Build([] { return BuildMenu(); });
        // The menu opens this panel by itself while a lock is running, so it is closed first;
        // being open afterwards is then the work of the refused tap.
        m.alreadyClaimed->SetActive(false);
        m.reward->ClaimReward(c.tapped);
        EXPECT_TRUE(m.alreadyClaimed->activeSelf()) << c.what;
        EXPECT_FALSE(m.popup->activeSelf()) << c.what;
        m.reward->ConfirmClaim(true);
        EXPECT_EQ(m.Coins(), 0) << c.what << ": a refused tap leaves nothing to confirm";
        EXPECT_EQ(Prefs::GetInt(Check_Daily_Reward::DayNumberKey), c.claimed) << c.what;
    }
}

TEST(DailyReward, WithoutAPopupOrAnAdManagerAClaimPaysThePlainAmountAtOnce) {
    TestClock clock;
    {
        TestWorld world;
        // With no pop-up to confirm in, the tap on the day itself pays.
        Menu m = world.Build([] { return BuildMenu({.popup = false}); });
        m.days[0]->Press();
        EXPECT_EQ(m.Coins(), 10);
    }
    {
        TestWorld world;
        Prefs::DeleteAll();
        Menu m = world.Build([] { return BuildMenu(); });
        m.days[0]->Press();
        // The doubled claim needs a rewarded ad. With no manager to show one it falls back to 10
        // coins, not 20, and still closes the pop-up.
        m.claim2x->Press();
        EXPECT_EQ(m.Coins(), 10) << "no ad manager: the plain amount";
        EXPECT_FALSE(m.popup->activeSelf());
    }
    {
        TestWorld world;
        Prefs::DeleteAll();
        Menu m = world.Build([] { return BuildMenu({.wallet = false}); });
        m.days[0]->Press();
        m.claim->Press();
        EXPECT_EQ(Prefs::GetInt(Check_Daily_Reward::DayNumberKey), 1)
            << "a claim without a wallet still counts";
    }
}

TEST(DailyReward, TheDoubledClaimPaysTwiceTheAmountOnlyWhenTheAdGrantsAndOnlyOnce) {
    TestClock clock;
    ads_test::GameHooks hooks;
    TestWorld world;
    // The manager is started before the menu is built, so the claim button finds one that is able
    // to show an ad.
    Ads_Manager* ads = ads_test::StartedManager(world);
    Menu m = world.Build([] { return BuildMenu(); });
    ASSERT_EQ(Ads_Manager::instance(), ads);
    m.days[0]->Press();
    m.claim2x->Press();
    // Two seconds in, the ad is still running. The grant falls within the four seconds that
    // follow, while the ad is still open.
    world.Advance(2.0f);
    EXPECT_EQ(m.Coins(), 0);
    EXPECT_TRUE(m.popup->activeSelf()) << "nothing is paid before the ad grants";
    world.Advance(4.0f);
    EXPECT_EQ(m.Coins(), 20);
    EXPECT_FALSE(m.popup->activeSelf());
    // Closing comes after the payment here; the second that follows gives a late callback time to
    // pay again if there were one.
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Advance(1.0f);
    // A stale claim never pays again: not through the reward action, nor by hand.
    EXPECT_FALSE(Ads_Manager::HasRewardAction());
    m.reward->ConfirmClaim(true);
    EXPECT_EQ(m.Coins(), 20);
    EXPECT_EQ(Prefs::GetInt(Check_Daily_Reward::DayNumberKey), 1);
}

TEST(DailyReward, AnAdClosedEarlyPaysNothingAndAGrantAfterTheMenuIsGoneIsDropped) {
    TestClock clock;
    ads_test::GameHooks hooks;
    TestWorld world;
    ads_test::StartedManager(world);
    // Makes the local ad service deliver its reward after the ad has closed, so the menu can be
    // destroyed in between.
    engine::LocalServiceScript::Current().fullscreen.rewardAfterClose = true;
    Menu m = world.Build([] { return BuildMenu(); });
    m.days[0]->Press();
    m.claim2x->Press();
    world.Advance(1.0f);
    // The menu goes while the ad is still up and the claim is waiting for it. The step after this
    // lets the destruction take effect before the ad is closed.
    engine::Destroy(m.panel.get());
    world.Step();
    engine::LocalAdScreen::Current().CloseByPlayer();
    world.Advance(2.0f);
    EXPECT_EQ(m.Coins(), 0);
    // The day is not counted either, so the player loses nothing and can claim it again.
    EXPECT_EQ(Prefs::GetInt(Check_Daily_Reward::DayNumberKey), 0);
}

TEST(DailyRewardButtonTimer, AfterTheSeventhClaimItCountsDownAndThenStaysBlank) {
    TestClock clock;
    TestWorld world;
    // Six claimed days and a lock long over leave day 7, at index 6, as the one to claim.
    StoreClaim(6, Local(2024, 2, 1, 12));
    Menu m = world.Build([] { return BuildMenu(); });
    EXPECT_TRUE(m.timer->IsReadyState());
    m.days[6]->Press();
    m.claim->Press();
    EXPECT_EQ(m.Coins(), 100);
    world.Step();
    // The countdown still runs after the last claim, although no day will open at its end.
    EXPECT_EQ(m.timerText->text(), "24:00:00");
    for (const auto& icon : m.icons)
        EXPECT_TRUE(icon->activeSelf());
    // One hour past the end of the lock. The timer checks for a remaining day and not just for the
    // time, so it goes blank where it would otherwise say that the reward is ready.
    TestClock::Advance(25 * Hour);
    world.Advance(1.0f);
    EXPECT_EQ(m.timerText->text(), "") << "nothing is left to claim";
    EXPECT_FALSE(m.timer->IsReadyState());
    EXPECT_FALSE(m.pulse->enabled);
    for (const auto& day : m.days)
        EXPECT_FALSE(day->interactable());
}

TEST(DailyReward, ACorruptedStoreMakesTheRewardAvailableWithoutCrashing) {
    TestClock clock;
    struct Case {
        const char* what;
        std::string stored;
        bool keyKept;
    };
    // Marked as UTC and twelve hours before the calendar's end, 11 hours before it in local time.
    // The reading itself is valid, but the end of its lock, 24 hours on, is not.
    const std::string lastDay = std::to_string(INT64_MIN | (DailyRewardClock::MaxTicks - 12 * Hour));
    // Text that is no 64-bit number is left in the store, while a number that cannot be turned
    // into a usable time is deleted. All four count as having no saved time, so day 1 is open.
    for (const Case& c :
         {Case{"not a number", "yesterday", true}, Case{"past 64 bits", "-99999999999999999999", true},
          Case{"a plain value past the calendar", std::to_string(INT64_MAX), false},
          Case{"a day past the calendar's end", lastDay, false}}) {
        TestWorld world;
        Prefs::DeleteAll();
        Prefs::SetString(Check_Daily_Reward::RewardTimeKey, c.stored);
        Menu m = world.Build([] { return BuildMenu(); });
        EXPECT_TRUE(Check_Daily_Reward::DailyRewardAvailable()) << c.what;
        EXPECT_TRUE(m.days[0]->interactable()) << c.what;
        EXPECT_EQ(Prefs::HasKey(Check_Daily_Reward::RewardTimeKey), c.keyKept) << c.what;
        EXPECT_EQ(m.timerText->text(), "Reward Ready!") << c.what << ": no saved time";
    }
    // Day counts outside 0..7 read as the nearer end.
    for (auto [stored, read] : {std::pair{-3, 0}, std::pair{12, 7}, std::pair{4, 4}}) {
        // Clamped on reading: -3 gives 0, 12 gives 7, and 4 lies inside the range and stays.
        Prefs::SetInt(Check_Daily_Reward::DayNumberKey, stored);
        EXPECT_EQ(Check_Daily_Reward::StoredDayNumber(), read) << stored;
    }
}

TEST(DailyReward, SkipTimeForTestingUnlocksTheNextDayAtOnce) {
    TestClock clock;
    TestWorld world;
    StoreClaim(1, Local(2024, 3, 1, 11));
    Menu m = world.Build([] { return BuildMenu(); });
    EXPECT_FALSE(m.days[1]->interactable());
    // Moves the saved claim back by a day and leaves the clock alone: 11:00 on 1 March becomes
    // 11:00 on 29 February. The lock had 23 hours left and is now an hour past its end.
    m.reward->SkipTimeForTesting();
    EXPECT_TRUE(m.days[1]->interactable());
    EXPECT_EQ(Prefs::GetString(Check_Daily_Reward::RewardTimeKey), Packed(Local(2024, 2, 29, 11)));
}
