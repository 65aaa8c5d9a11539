/*
 * Runs the daily claim cycle from two stored prefs: the packed moment of the last claim and the
 * number of days claimed. CreationSteps works out whether a reward is open, FirstRunSteps wires
 * the day buttons, and Update counts down while the reward is closed. A tap goes through
 * ClaimReward, which records a pending claim, to ConfirmClaim, which pays it, stores the new state
 * and tells DailyRewardButtonTimer. The day number and the availability flag are static, so they
 * outlive a single menu object.
 */
#include "game/frontend/Check_Daily_Reward.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/ads/Ads_Manager.h"
#include "game/flow/AudioManager.h"
#include "game/flow/CoinManager.h"
#include "game/frontend/DailyRewardButtonTimer.h"
#include "game/frontend/DailyRewardClock.h"

using engine::Prefs;
using engine::WallClock;

namespace {

// Coins by 0-based day. A list shorter than MaxRewardDays would still compile and leave the last
// days paying 0.
constexpr int kRewards[Check_Daily_Reward::MaxRewardDays] = {10, 20, 30, 50, 60, 80, 100};

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void Check_Daily_Reward::ResetForNewRun() {
    instance = nullptr;
    rewardDayNo = 0;
    dailyRewardAvailable = true;
}

int Check_Daily_Reward::GetRewardAmount(int dayIndex) {
    if (dayIndex < 0 || dayIndex >= MaxRewardDays) return 0;
    return kRewards[dayIndex];
}

// The clamp keeps a damaged pref usable as a count: a stored 9 reads as 7 and a stored -2 as 0.
int Check_Daily_Reward::StoredDayNumber() {
    return std::clamp(Prefs::GetInt(DayNumberKey, 0), 0, MaxRewardDays);
}

// A claim stored at 10:00 on Monday gives 10:00 on Tuesday. Text that is no whole number gives
// none but leaves the key in place; only a number that fails to unpack or to move on by a day is
// deleted.
std::optional<int64_t> Check_Daily_Reward::ReadNextRewardTime() {
    if (!Prefs::HasKey(RewardTimeKey)) return std::nullopt;
    const std::optional<int64_t> packed = DailyRewardClock::ParseWhole(Prefs::GetString(RewardTimeKey));
    if (!packed) return std::nullopt;
    std::optional<int64_t> next;
    if (const std::optional<int64_t> claimed = DailyRewardClock::Unpack(*packed))
        next = DailyRewardClock::Add(*claimed, WallClock::TicksPerDay);
    // A number that names no moment is dropped, so that the next start writes a fresh one.
    if (!next) Prefs::DeleteKey(RewardTimeKey);
    return next;
}

// ---- lifecycle

void Check_Daily_Reward::Awake() {
    CreationSteps();
}

void Check_Daily_Reward::Start() {
    FirstRunSteps();
}

void Check_Daily_Reward::OnEnable() {
    EnableSteps();
}

void Check_Daily_Reward::OnDisable() {
    SetActive(alreadyClaimedPanel, false);
    StopButtonPulses();
}

void Check_Daily_Reward::Update() {
    if (dailyRewardAvailable) return;
    const double now = engine::Time::realtimeAsDouble();
    // The slack lets a frame that lands a hair early count as due; otherwise the refresh would
    // slip to the following frame.
    if (now + DailyRewardClock::RefreshSlackSeconds < nextCountdownRefreshTime) return;
    nextCountdownRefreshTime = now + 1.0;
    UpdateCountdown();
}

// Reads the stored time before judging availability, because the comparison uses the cached
// moment. With no stored time it writes one a day old; ReadNextRewardTime adds that day back, so
// the next reward falls due now.
void Check_Daily_Reward::CreationSteps() {
    instance = this;
    if (!Prefs::HasKey(RewardTimeKey)) {
        // A new player can claim the first day at once.
        const int64_t dayAgo = DailyRewardClock::NowLocalTicks() - WallClock::TicksPerDay;
        Prefs::SetString(RewardTimeKey, std::to_string(DailyRewardClock::Pack(dayAgo)));
    }
    CacheNextRewardTime();
    dailyRewardAvailable = DailyRewardClock::NowLocalTicks() >= nextRewardAvailableTime;
}

void Check_Daily_Reward::FirstRunSteps() {
    if (!Prefs::HasKey(DayNumberKey)) Prefs::SetInt(DayNumberKey, 0);
    rewardDayNo = StoredDayNumber();
    engine::Ref<Check_Daily_Reward> self(this);
    for (size_t i = 0; i < dayWiseData.claimButtons.size(); ++i) {
        const engine::Ref<engine::Button>& button = dayWiseData.claimButtons[i];
        if (!button) continue;
        // Listeners are cleared before one is added, so that a tap runs a single claim. The
        // listener holds a reference it checks, since the button may outlive this object.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, day = static_cast<int>(i)] {
            if (self) self->ClaimReward(day);
        });
    }
    RefreshIcons();
    RefreshButtons();
    SetActive(rewardPopupPanel, false);
}

// Shows the availability flag as it stands without working it out again. If the wait ended while
// the menu was off, the next Update finds that and opens the reward.
void Check_Daily_Reward::EnableSteps() {
    CacheNextRewardTime();
    rewardDayNo = StoredDayNumber();
    RefreshIcons();
    RefreshButtons();
    if (message) message->gameObject()->SetActive(!dailyRewardAvailable);
    SetActive(alreadyClaimedPanel, !dailyRewardAvailable);
}

void Check_Daily_Reward::CacheNextRewardTime() {
    // Without a usable stored time the present moment stands in, which makes the reward due at
    // once.
    nextRewardAvailableTime = ReadNextRewardTime().value_or(DailyRewardClock::NowLocalTicks());
    // Zero makes the next Update refresh the countdown without waiting out the second.
    nextCountdownRefreshTime = 0;
}

void Check_Daily_Reward::UpdateCountdown() {
    const int64_t remaining = nextRewardAvailableTime - DailyRewardClock::NowLocalTicks();
    if (remaining > 0) {
        if (message) message->SetText(DailyRewardClock::FormatRemaining(remaining));
        return;
    }
    // Setting the flag also stops the countdown, since Update returns early while a reward is
    // available. It has to be set before RefreshButtons, which reads it.
    dailyRewardAvailable = true;
    if (message) {
        message->SetText(AvailableText);
        message->gameObject()->SetActive(false);
    }
    SetActive(alreadyClaimedPanel, false);
    RefreshButtons();
}

// The count of claimed days is also the index of the next one: with 3 days claimed, icons 0, 1 and
// 2 show.
void Check_Daily_Reward::RefreshIcons() {
    for (size_t i = 0; i < dayWiseData.receivedIcons.size(); ++i)
        SetActive(dayWiseData.receivedIcons[i], static_cast<int>(i) < rewardDayNo);
}

// At most one button can be tapped: with 3 days claimed and a reward open, that is index 3. Old
// pulses are stopped first so that loops don't pile up on the same button.
void Check_Daily_Reward::RefreshButtons() {
    StopButtonPulses();
    for (size_t i = 0; i < dayWiseData.claimButtons.size(); ++i) {
        const engine::Ref<engine::Button>& button = dayWiseData.claimButtons[i];
        if (!button) continue;
        const bool current = static_cast<int>(i) == rewardDayNo && dailyRewardAvailable;
        button->SetInteractable(current);
        if (current) {
            engine::Tween::LocalScale(button->transform(), 1.05f, 0.5f)
                ->SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

// The scale is reset after the tween is killed, because a pulse cut off midway would leave the
// button slightly enlarged.
void Check_Daily_Reward::StopButtonPulses() {
    for (const engine::Ref<engine::Button>& button : dayWiseData.claimButtons) {
        if (!button) continue;
        engine::Tween::Kill(button->transform());
        button->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void Check_Daily_Reward::ShowAlreadyClaimed() {
    PlayPanelSound();
    SetActive(alreadyClaimedPanel, true);
}

void Check_Daily_Reward::PlayPanelSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
}

// ---- claims

void Check_Daily_Reward::ClaimReward(int buttonDayIndex) {
    // Refuses a tap while the wait runs, on a day out of turn, or once all the days are claimed;
    // each shows the same panel.
    if (!dailyRewardAvailable || buttonDayIndex != rewardDayNo || rewardDayNo >= MaxRewardDays) {
        ShowAlreadyClaimed();
        return;
    }
    // Nothing is paid or stored here. The day and amount wait in these fields until ConfirmClaim
    // uses them, for instance 50 coins for index 3.
    pendingDayIndex = buttonDayIndex;
    pendingRewardAmount = GetRewardAmount(buttonDayIndex);
    claimPending = true;
    if (!rewardPopupPanel) {
        ConfirmClaim(false);
        return;
    }
    PlayPanelSound();
    rewardPopupPanel->SetActive(true);
    if (rewardPopupText)
        rewardPopupText->SetText(fmt::format(PopupText, pendingRewardAmount, pendingRewardAmount * 2));
    engine::Ref<Check_Daily_Reward> self(this);
    if (claimButton) {
        // The popup is wired afresh each time it opens, so the earlier listeners have to go first.
        claimButton->onClick.RemoveAllListeners();
        claimButton->onClick.AddListener([self] {
            if (self) self->ConfirmClaim(false);
        });
    }
    if (claim2xButton) {
        claim2xButton->onClick.RemoveAllListeners();
        claim2xButton->onClick.AddListener([self] {
            if (self) self->watchVideoDoubleReward();
        });
    }
}

// Until the ad's callback runs, the claim stays pending and the popup open.
void Check_Daily_Reward::watchVideoDoubleReward() {
    Ads_Manager* ads = Ads_Manager::instance();
    if (!ads) {
        ConfirmClaim(false);
        return;
    }
    // The reward may arrive after the menu is gone; then it pays nothing.
    engine::Ref<Check_Daily_Reward> self(this);
    ads->ShowRewardedVideo([self] {
        if (self) self->ConfirmClaim(true);
    });
}

void Check_Daily_Reward::ConfirmClaim(bool doubleReward) {
    // Only a claim that a tap started pays, and only once.
    if (!claimPending) return;
    // Cleared before anything is paid, so that a plain claim followed by a late ad callback pays
    // once.
    claimPending = false;
    SetActive(rewardPopupPanel, false);
    dailyRewardAvailable = false;
    if (CoinManager* wallet = CoinManager::Instance())
        wallet->AddCoins(doubleReward ? pendingRewardAmount * 2 : pendingRewardAmount);
    if (pendingDayIndex >= 0 && pendingDayIndex < static_cast<int>(dayWiseData.receivedIcons.size()))
        SetActive(dayWiseData.receivedIcons[static_cast<size_t>(pendingDayIndex)], true);
    // The new claim moment has to be stored before CacheNextRewardTime and the button timer, which
    // both read it back from the prefs.
    Prefs::SetString(RewardTimeKey,
                     std::to_string(DailyRewardClock::Pack(DailyRewardClock::NowLocalTicks())));
    CacheNextRewardTime();
    // Claiming index 2 stores 3, the count of days claimed. RefreshButtons and RefreshIcons below
    // depend on the new value.
    rewardDayNo = pendingDayIndex + 1;
    Prefs::SetInt(DayNumberKey, rewardDayNo);
    Prefs::Save();
    SetActive(alreadyClaimedPanel, true);
    if (message) message->gameObject()->SetActive(true);
    RefreshButtons();
    RefreshIcons();
    if (DailyRewardButtonTimer* timer = DailyRewardButtonTimer::Instance()) timer->OnRewardClaimed();
}

// CreationSteps goes first because EnableSteps only displays the availability it sets.
void Check_Daily_Reward::ForceRefresh() {
    CreationSteps();
    EnableSteps();
}

void Check_Daily_Reward::SkipTimeForTesting() {
    // A claim 25 hours old puts the next reward one hour in the past, so it opens at once. The day
    // number is left alone.
    const int64_t earlier = DailyRewardClock::NowLocalTicks() - 25 * WallClock::TicksPerHour;
    Prefs::SetString(RewardTimeKey, std::to_string(DailyRewardClock::Pack(earlier)));
    Prefs::Save();
    CreationSteps();
    EnableSteps();
}
