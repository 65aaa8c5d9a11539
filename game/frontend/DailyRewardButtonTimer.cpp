/*
 * Keeps the reward button's label in step with the stored claim time, checking about once a
 * second. UpdateDisplay picks countdown, finished or ready, and isReadyState remembers whether the
 * ready look is already on. It reads the prefs through Check_Daily_Reward, which calls
 * OnRewardClaimed after storing a claim.
 */
#include "game/frontend/DailyRewardButtonTimer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frontend/Check_Daily_Reward.h"
#include "game/frontend/DailyRewardClock.h"

void DailyRewardButtonTimer::Start() {
    // Without a label the component turns itself off before it registers as the instance.
    if (!timerText) {
        engine::Log::Error("DailyRewardButtonTimer needs its timer text.", this);
        enabled = false;
        return;
    }
    instance = this;
    animator = timerText->GetComponent<engine::TweenAnimation>();
    isReadyState = false;
    started = true;
    RefreshSavedRewardTime();
    UpdateDisplay();
}

void DailyRewardButtonTimer::Update() {
    if (!started) return;
    const double now = engine::Time::realtimeAsDouble();
    if (now + DailyRewardClock::RefreshSlackSeconds < nextDisplayRefreshTime) return;
    nextDisplayRefreshTime = now + 1.0;
    UpdateDisplay();
}

void DailyRewardButtonTimer::OnRewardClaimed() {
    RefreshSavedRewardTime();
    // Makes the next Update redraw the label at once.
    nextDisplayRefreshTime = 0;
    SetAnimating(false);
    isReadyState = false;
}

// With no stored time the old nextAvailableTime stays, so hasSavedRewardTime has to be checked
// before it is used.
void DailyRewardButtonTimer::RefreshSavedRewardTime() {
    const std::optional<int64_t> next = Check_Daily_Reward::ReadNextRewardTime();
    hasSavedRewardTime = next.has_value();
    if (next) nextAvailableTime = *next;
}

// The countdown is tested first, so after the seventh claim the label still counts down a day
// before it goes blank.
void DailyRewardButtonTimer::UpdateDisplay() {
    const int64_t remaining = nextAvailableTime - DailyRewardClock::NowLocalTicks();
    if (hasSavedRewardTime && remaining > 0) {
        EnterCountdownState(remaining);
    } else if (Check_Daily_Reward::StoredDayNumber() >= Check_Daily_Reward::MaxRewardDays) {
        EnterFinishedState();
    } else {
        EnterReadyState();
    }
}

void DailyRewardButtonTimer::EnterReadyState() {
    // Text and pulse are set only on entering the state, not on each refresh.
    if (isReadyState) return;
    if (timerText) timerText->SetText(ReadyText);
    SetAnimating(true);
    isReadyState = true;
}

void DailyRewardButtonTimer::EnterCountdownState(int64_t remaining) {
    if (timerText) timerText->SetText(DailyRewardClock::FormatRemaining(remaining));
    if (isReadyState) {
        SetAnimating(false);
        isReadyState = false;
    }
}

void DailyRewardButtonTimer::EnterFinishedState() {
    if (timerText) timerText->SetText("");
    SetAnimating(false);
    isReadyState = false;
}

void DailyRewardButtonTimer::SetAnimating(bool on) {
    if (animator) animator->enabled = on;
}
