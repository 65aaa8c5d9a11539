/*
 * Counts unpaused match time, raises the break panel when the interval is used up, and asks for an
 * interstitial once the panel's button is pressed. Update drives this in a fixed order: whether a
 * break is allowed, then the hold for a full-screen ad, then the clock. The panel and the hold
 * share one commercial pause on the gameplay sequence, so they must not overlap: a hold does not
 * begin while the panel is up, and the clock is not reached while a hold lasts.
 */
#include "game/ads/CommercialBreak.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "game/ads/AdsHelper.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/flow/AudioManager.h"
#include "game/flow/GameplaySequenceController.h"

// The setting is copied here, so a remote value stored later does not change the interval of an
// existing component.
CommercialBreak::CommercialBreak() : breakInterval(static_cast<float>(KVX_AdIDs::idleAdTime)) {}

void CommercialBreak::Awake() {
    gameplaySequence = GetComponent<GameplaySequenceController>();
    if (!gameplaySequence) gameplaySequence = engine::FindObjectOfType<GameplaySequenceController>(true);
    if (iLikeAdsPanel) iLikeAdsPanel->SetActive(false);
    if (iLikeAdsButton)
        buttonListener = iLikeAdsButton->onClick.AddListener(this, &CommercialBreak::CloseCommercialBreak);
    RefreshLabel();
}

void CommercialBreak::OnDestroy() {
    if (iLikeAdsButton) iLikeAdsButton->onClick.RemoveListener(buttonListener);
}

void CommercialBreak::Update() {
    if (!gameplaySequence) return;
    if (!gameplaySequence->CanShowCommercialBreak()) {
        HideBreak();
        ReleaseFullscreenAdHold();
        return;
    }
    if (HoldForFullscreenAd()) return;
    if (breakVisible || gameplaySequence->IsGameplayPaused()) return;
    elapsedGameplayTime += engine::Time::deltaTime();
    const double now = engine::Time::realtimeAsDouble();
    if (now >= nextCountdownRefreshTime) {
        nextCountdownRefreshTime = now + 1.0;
        RefreshLabel();
    }
    if (elapsedGameplayTime >= breakInterval) ShowBreak();
}

bool CommercialBreak::HoldForFullscreenAd() {
    Ads_Manager* ads = Ads_Manager::instance();
    const bool adUp = ads && ads->IsFullscreenAdPresentationInProgress();
    if (adUp && !holdingForFullscreenAd && !breakVisible) {
        holdingForFullscreenAd = true;
        gameplaySequence->SetCommercialPaused(true);
    } else if (!adUp && holdingForFullscreenAd) {
        ReleaseFullscreenAdHold();
    }
    return holdingForFullscreenAd;
}

void CommercialBreak::ReleaseFullscreenAdHold() {
    if (!holdingForFullscreenAd) return;
    holdingForFullscreenAd = false;
    if (!breakVisible && gameplaySequence) gameplaySequence->SetCommercialPaused(false);
}

// Rounds up: with an interval of 120, 0.5 elapsed seconds still show 120 and 1.5 show 119.
void CommercialBreak::RefreshLabel() {
    if (!adText) return;
    // Whole seconds as a double: an interval of any length fits, and an infinite one shows 0.
    double left = std::max(0.0, std::ceil(static_cast<double>(breakInterval) - elapsedGameplayTime));
    if (!std::isfinite(left)) left = 0.0;
    if (left == shownSeconds) return;
    shownSeconds = left;
    adText->SetText(fmt::format("AD In: {0:.0f}s", left));
}

void CommercialBreak::ShowBreak() {
    breakVisible = true;
    gameplaySequence->SetCommercialPaused(true);
    if (iLikeAdsPanel) {
        iLikeAdsPanel->SetActive(true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
    }
}

// Takes the panel down when a break is no longer allowed. Unlike CloseCommercialBreak it keeps the
// elapsed time, so a break that was due comes up again once the sequence allows it and runs
// unpaused.
void CommercialBreak::HideBreak() {
    if (!breakVisible) return;
    breakVisible = false;
    if (iLikeAdsPanel) iLikeAdsPanel->SetActive(false);
    gameplaySequence->SetCommercialPaused(false);
}

void CommercialBreak::CloseCommercialBreak() {
    if (!breakVisible) return;
    // Cleared first, so that a second click returns at the check above and cannot ask for a second
    // interstitial.
    breakVisible = false;
    elapsedGameplayTime = 0.0f;
    if (iLikeAdsPanel) iLikeAdsPanel->SetActive(false);
    if (gameplaySequence) gameplaySequence->SetCommercialPaused(false);
    RefreshLabel();
    if (AdsHelper* helper = AdsHelper::instance()) {
        helper->RunWithPanelDelay(
            [] {
                if (Ads_Manager* ads = Ads_Manager::instance()) ads->ShowInterstitial();
            },
            false);
    }
}
