#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"

class GameplaySequenceController;

// The in-match ad break: counts the time the match has run unpaused and, every `breakInterval`
// of it, pauses the match behind a panel whose button lets it go on and shows an interstitial.
// A label tells the seconds left. A full-screen ad shown while the match may have a break (the
// pause's interstitial, the hint's rewarded ad) holds the match too: on this desktop the ad does
// not suspend the game as a phone would.
class CommercialBreak final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(CommercialBreak, 0)
    CommercialBreak();

    void CloseCommercialBreak();

    // Set with the scene.
    engine::Ref<engine::RichText> adText;
    engine::Ref<engine::GameObject> iLikeAdsPanel;
    engine::Ref<engine::Button> iLikeAdsButton;

    // Read by tests.
    float BreakInterval() const { return breakInterval; }
    float ElapsedGameplayTime() const { return elapsedGameplayTime; }
    bool BreakVisible() const { return breakVisible; }
    bool HoldingForFullscreenAd() const { return holdingForFullscreenAd; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshLabel();
    void ShowBreak();
    void HideBreak();
    // Holds the commercial pause while someone else's full-screen ad is up; true while it does.
    bool HoldForFullscreenAd();
    void ReleaseFullscreenAdHold();

    float breakInterval;  // unpaused seconds of match time between breaks, read once
    engine::Ref<GameplaySequenceController> gameplaySequence;
    float elapsedGameplayTime = 0.0f;
    bool breakVisible = false;
    double nextCountdownRefreshTime = 0.0;  // real seconds since start-up
    bool holdingForFullscreenAd = false;
    double shownSeconds = -1.0;  // the number the label shows, so that it is written only on a change
    engine::ListenerHandle buttonListener;
};
