/*
 * Runs a timed loading panel as a coroutine around a caller's action. RunWithPanelDelay starts the
 * routine, which borrows the panel, fill bar and banners from Ads_Manager and does nothing without
 * a manager. The `runs` counter links the routine with OnDisable, which clears up after runs that
 * were cut short.
 */
#include "game/ads/AdsHelper.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/ads/Ads_Manager.h"

namespace {

engine::Ref<AdsHelper>& InstanceRef() {
    static engine::Ref<AdsHelper> ref;
    return ref;
}

}  // namespace

AdsHelper* AdsHelper::instance() {
    return InstanceRef().get();
}

void AdsHelper::Awake() {
    InstanceRef() = this;
}

void AdsHelper::OnDestroy() {
    // A newer helper may have taken the reference in its own Awake; it must not be cleared then.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void AdsHelper::OnDisable() {
    // Runs stop with the object; a panel they left up would stay over the next scene.
    if (runs > 0 && (!gameObject()->activeInHierarchy() || gameObject()->IsDestroying())) {
        runs = 0;
        HidePanel();
    }
}

void AdsHelper::HidePanel() {
    if (Ads_Manager* ads = Ads_Manager::instance()) {
        if (ads->panelDelay) ads->panelDelay->SetActive(false);
    }
}

void AdsHelper::RunWithPanelDelay(std::function<void()> onMidComplete, bool useUnscaledTime) {
    StartRoutine(PanelDelayRoutine(std::move(onMidComplete), useUnscaledTime));
}

engine::Routine AdsHelper::PanelDelayRoutine(std::function<void()> onMidComplete, bool useUnscaledTime) {
    Ads_Manager* ads = Ads_Manager::instance();
    if (!ads) co_return;
    // The manager can be destroyed between frames, so the reference is tested again after the loop
    // resumes.
    engine::Ref<Ads_Manager> manager = ads;
    ++runs;
    if (ads->panelDelay) ads->panelDelay->SetActive(true);
    ads->ShowSmallBanner();
    ads->ShowSmallBanner2();
    engine::Ref<engine::Image> fill = ads->fillImage;
    if (fill) fill->SetFillAmount(0.0f);
    float elapsed = 0.0f;
    bool actionRan = false;
    while (true) {
        if (elapsed >= loadingDuration) {
            if (fill) fill->SetFillAmount(1.0f);
            if (manager && manager->panelDelay) manager->panelDelay->SetActive(false);
            // OnDisable may already have set the count to 0, hence the floor.
            runs = std::max(0, runs - 1);
            co_return;
        }
        elapsed += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        const float fraction = std::clamp(elapsed / loadingDuration, 0.0f, 1.0f);
        if (fill) fill->SetFillAmount(fraction);
        // With a duration of 2, the action runs once elapsed reaches 1. A single long frame that
        // jumps past the end still runs it, because the end is tested on the next pass.
        if (fraction >= 0.5f && !actionRan) {
            actionRan = true;
            if (onMidComplete) onMidComplete();
        }
        co_await engine::NextFrame();
    }
}
