/*
 * Builds a small daily-reward menu in code and puts the wall clock under the test's control. A
 * test creates a TestClock first, then calls BuildMenu, usually through its world, and reads the
 * outcome from the returned Menu and from the stored preferences. The pop-up and the button timer
 * are separate objects that share the stored claim time and day number. Time moves in two ways:
 * TestClock moves the calendar, while stepping the world lets the components notice it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameStartup.h"
#include "game/flow/CoinManager.h"
#include "game/frontend/Check_Daily_Reward.h"
#include "game/frontend/DailyRewardButtonTimer.h"

namespace daily_test {

using engine::GameObject;
using engine::Ref;
using engine::WallClock;

// One hour in clock ticks, 64 bits wide so that sums such as 48 * Hour do not overflow.
inline constexpr int64_t Hour = WallClock::TicksPerHour;

// Central European time with the clock at a local reading; the system clock again at the end.
struct TestClock {
    // The zone is installed before SetLocal runs, because SetLocal asks it for the offset. The
    // base offset is 3600 seconds, one hour ahead of UTC.
    explicit TestClock(int year = 2024, int month = 3, int day = 1, int hour = 12, int minute = 0) {
        RegisterGameStartupHooks();
        WallClock::UseTestClock(0, engine::TimeZone::European(3600));
        SetLocal(year, month, day, hour, minute);
    }
    // The clock is global, so it must be handed back or later tests would run at a frozen time.
    ~TestClock() { WallClock::UseSystemClock(); }
    // Takes a local reading and stores the UTC time that shows it. Noon on 1 March 2024 has an
    // offset of 3600 seconds, so the clock is set to 11:00 UTC. The offset is looked up for the
    // reading itself, so dates in summer time also come out right.
    static void SetLocal(int year, int month, int day, int hour, int minute = 0, int second = 0) {
        const int64_t local = WallClock::Ticks(year, month, day, hour, minute, second);
        WallClock::SetTestUtcTicks(local - WallClock::UtcOffsetForLocal(local) * WallClock::TicksPerSecond);
    }
    static void Advance(int64_t ticks) { WallClock::AdvanceTestClock(ticks); }
};

inline GameObject* UiChild(const std::string& name, engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// Holds Refs rather than plain pointers, so a test may destroy part of the menu and still ask
// whether it is there.
struct Menu {
    Ref<Check_Daily_Reward> reward;
    Ref<GameObject> panel, alreadyClaimed, popup;
    Ref<engine::RichText> message, popupText;
    Ref<engine::Button> claim, claim2x;
    std::vector<Ref<engine::Button>> days;
    std::vector<Ref<GameObject>> icons;
    Ref<DailyRewardButtonTimer> timer;
    Ref<engine::Text> timerText;
    Ref<engine::TweenAnimation> pulse;
    Ref<CoinManager> wallet;

    // Reads the stored balance and not the wallet object, so it also works in a menu built without
    // one, where it stays 0 if nothing was stored.
    int Coins() const { return engine::Prefs::GetInt(CoinManager::CoinsKey, 0); }
};

struct MenuOptions {
    bool popup = true;
    bool wallet = true;
    bool panelActive = true;  // the pop-up opened at once
};

// The daily reward's pop-up as the menu lays it out, and the menu button with its timer.
inline Menu BuildMenu(MenuOptions options = {}) {
    Menu m;
    if (options.wallet) m.wallet = GameObject::Create("CoinManager")->AddComponent<CoinManager>();
    auto* button = UiChild("Daily Reward Button", nullptr);
    auto* label = UiChild("Text", button->transform());
    m.timerText = label->AddComponent<engine::Text>();
    m.pulse = label->AddComponent<engine::TweenAnimation>();
    // Starts switched off, so a test that finds it on knows that the timer did it.
    m.pulse->enabled = false;
    m.timer = button->AddComponent<DailyRewardButtonTimer>();
    m.timer->timerText = m.timerText;

    auto* panel = UiChild("DailyReward", nullptr);
    // The panel is inactive while it is put together, so the reward component does not wake with
    // half its references missing. It is switched on in the last step, or left off for the test to
    // open.
    panel->SetActive(false);
    m.panel = panel;
    m.reward = panel->AddComponent<Check_Daily_Reward>();
    m.message = UiChild("Countdown", panel->transform())->AddComponent<engine::RichText>();
    m.alreadyClaimed = UiChild("Already Claimed", panel->transform());
    m.reward->message = m.message;
    m.reward->alreadyClaimedPanel = m.alreadyClaimed;
    // Day n sits at index n - 1 in both lists, so `days[0]` is day 1 and the icon for the same day
    // has the same index.
    for (int i = 0; i < Check_Daily_Reward::MaxRewardDays; ++i) {
        auto* day = UiChild("Day " + std::to_string(i + 1), panel->transform());
        m.days.push_back(day->AddComponent<engine::Button>());
        m.icons.push_back(UiChild("Received", day->transform()));
    }
    m.reward->dayWiseData.claimButtons = m.days;
    m.reward->dayWiseData.receivedIcons = m.icons;
    // Without this block the four pop-up references on the reward stay null, and so do the
    // matching ones in Menu.
    if (options.popup) {
        auto* popup = UiChild("Reward Popup", panel->transform());
        m.popup = popup;
        m.popupText = UiChild("Text", popup->transform())->AddComponent<engine::RichText>();
        m.claim = UiChild("Claim Button", popup->transform())->AddComponent<engine::Button>();
        m.claim2x = UiChild("Claim 2x Button", popup->transform())->AddComponent<engine::Button>();
        m.reward->rewardPopupPanel = m.popup;
        m.reward->rewardPopupText = m.popupText;
        m.reward->claimButton = m.claim;
        m.reward->claim2xButton = m.claim2x;
    }
    if (options.panelActive) panel->SetActive(true);
    return m;
}

}  // namespace daily_test
