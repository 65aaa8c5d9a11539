#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

// The persistent ad service. Rewarded ads run their completion action once the reward is granted.
class Ads_Manager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Ads_Manager, 0)
    PLEXO_SINGLE_INSTANCE()

    static Ads_Manager* instance();

    // Shows a rewarded ad; `onReward` runs later, on the main thread, when the reward is granted.
    void ShowRewardedVideo(std::function<void()> onReward);

    float rewardDelaySeconds = 1.0f;  // real seconds the stand-in ad takes before it rewards

protected:
    void Awake() override;
    void OnDestroy() override;
};
