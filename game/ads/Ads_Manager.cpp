#include "game/ads/Ads_Manager.h"

#include "engine/core/Engine.h"
#include "game/PersistentSingleton.h"

Ads_Manager* Ads_Manager::instance() {
    return PersistentSingleton<Ads_Manager>::Instance();
}

void Ads_Manager::Awake() {
    PersistentSingleton<Ads_Manager>::Claim(this);
}

void Ads_Manager::OnDestroy() {
    PersistentSingleton<Ads_Manager>::Release(this);
}

void Ads_Manager::ShowRewardedVideo(std::function<void()> onReward) {
    if (!onReward) return;
    engine::Engine::Current().PostAfterRealSeconds(rewardDelaySeconds, std::move(onReward));
}
