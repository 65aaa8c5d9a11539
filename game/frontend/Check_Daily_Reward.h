#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/frontend/DailyRewardData.h"

// The menu's seven-day coin reward: the days are claimed in order, one every 24 hours of local
// clock time after the last claim, each paying its amount or twice that after a rewarded ad.
class Check_Daily_Reward final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Check_Daily_Reward, 0)

    static constexpr const char* RewardTimeKey = "MyDailyRewardTime";
    static constexpr const char* DayNumberKey = "DAY_NO";
    static constexpr int MaxRewardDays = 7;
    static constexpr const char* PopupText = "You can claim {0} coins or double to {1} coins!";
    static constexpr const char* AvailableText = "<color=green>Reward is available!</color>";

    // A tap on day button `buttonDayIndex` (0-based).
    void ClaimReward(int buttonDayIndex);
    // Completes the pending claim, if there is one; a second call pays nothing.
    void ConfirmClaim(bool doubleReward);
    // The doubled claim: through a rewarded ad, or the plain amount when there is no ad manager.
    void watchVideoDoubleReward();
    static int GetRewardAmount(int dayIndex);
    // What the scene may bind for trying the reward out.
    void ForceRefresh();
    void SkipTimeForTesting();

    static Check_Daily_Reward* Instance() { return instance.get(); }
    static int RewardDayNo() { return rewardDayNo; }
    static bool DailyRewardAvailable() { return dailyRewardAvailable; }
    // One run of the app: nothing read yet and the reward taken as available.
    static void ResetForNewRun();
    // "DAY_NO" as stored, read as the nearer of 0 and 7 when outside them.
    static int StoredDayNumber();
    // The stored claim moment plus a day, as a local reading in ticks; none without a usable
    // stored time. A stored number that cannot be unpacked (or moved on by a day) is deleted.
    static std::optional<int64_t> ReadNextRewardTime();

    // UI Elements
    engine::Ref<engine::RichText> message;  // the countdown
    engine::Ref<engine::GameObject> alreadyClaimedPanel;
    // Reward Icons & Buttons
    DailyRewardData dayWiseData;
    // Reward Popup
    engine::Ref<engine::GameObject> rewardPopupPanel;  // may be empty: a claim then pays at once
    engine::Ref<engine::RichText> rewardPopupText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> claim2xButton;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CreationSteps();
    void FirstRunSteps();
    void EnableSteps();
    void CacheNextRewardTime();
    void UpdateCountdown();
    void RefreshIcons();
    void RefreshButtons();
    void StopButtonPulses();
    void ShowAlreadyClaimed();
    static void PlayPanelSound();

    static inline engine::Ref<Check_Daily_Reward> instance;
    static inline int rewardDayNo = 0;
    static inline bool dailyRewardAvailable = true;

    int pendingRewardAmount = 0;
    int pendingDayIndex = 0;
    bool claimPending = false;
    int64_t nextRewardAvailableTime = 0;  // local reading, ticks
    double nextCountdownRefreshTime = 0;  // real seconds
};
