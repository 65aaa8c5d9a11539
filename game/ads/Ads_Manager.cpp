#include "game/ads/Ads_Manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"

namespace {
engine::Ref<Ads_Manager>& Instance() {
    static engine::Ref<Ads_Manager> ref;
    return ref;
}
}  // namespace

Ads_Manager* Ads_Manager::instance() {
    return Instance().get();
}

void Ads_Manager::Awake() {
    if (Instance() && Instance().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance() = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void Ads_Manager::OnDestroy() {
    if (Instance().get() == this) Instance() = nullptr;
}

void Ads_Manager::ShowRewardedVideo(std::function<void()> onReward) {
    if (!onReward) return;
    engine::Engine::Current().PostAfterRealSeconds(rewardDelaySeconds, std::move(onReward));
}
