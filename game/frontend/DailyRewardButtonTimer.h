#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"

// The menu's daily reward button: the time left until the next day can be claimed, or
// "Reward Ready!" with its label pulsing. Once all seven days are claimed it never reads ready,
// since nothing is left to claim.
class DailyRewardButtonTimer final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(DailyRewardButtonTimer, 0)

    static constexpr const char* ReadyText = "Reward Ready!";

    // A claim moved the stored time: read it again and show it at once.
    void OnRewardClaimed();

    static DailyRewardButtonTimer* Instance() { return instance.get(); }
    static void ResetForNewRun() { instance = nullptr; }
    bool IsReadyState() const { return isReadyState; }

    // Set with the scene: the button's label; the pulse is the animation on its object, which
    // the scene leaves switched off.
    engine::Ref<engine::Text> timerText;

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshSavedRewardTime();
    void UpdateDisplay();
    void EnterReadyState();
    void EnterCountdownState(int64_t remaining);
    void EnterFinishedState();
    void SetAnimating(bool on);

    static inline engine::Ref<DailyRewardButtonTimer> instance;

    engine::Ref<engine::TweenAnimation> animator;
    bool isReadyState = false;
    int64_t nextAvailableTime = 0;  // local reading, ticks
    bool hasSavedRewardTime = false;
    bool started = false;
    double nextDisplayRefreshTime = 0;  // real seconds
};
