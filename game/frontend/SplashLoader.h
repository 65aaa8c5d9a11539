#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"

class Ads_Manager;

// The splash: a fake loading percentage over a fixed span of real time while the background
// pictures cross-fade, one chance per launch for an app-open ad once the load is far enough
// along, a wait while any full-screen ad is up, then the main menu.
class SplashLoader final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(SplashLoader, 0)

    // Start-up hook of the earliest stage: a new launch may show a splash app-open ad again.
    static void ResetSessionState();
    // Whether a splash of this launch has had an app-open ad accepted.
    static bool SessionAppOpenAccepted() { return splashAppOpenAttemptedThisSession; }

    bool ShouldAttemptSessionAppOpen() const;

    // The percentage shown for a progress of 0..1: halves round to the even neighbour.
    static int DisplayedPercentage(float progress);
    static constexpr const char* kLabelPrefix = "Loading Game in ";
    static constexpr const char* kBlendSuffix = "_Blend";

    // UI References, set with the scene.
    engine::Ref<engine::RichText> progressText;
    engine::Ref<engine::Image> mainBgImage;
    // Background Blend.
    std::vector<std::shared_ptr<engine::Sprite>> bgSprites;
    float bgChangeInterval = 1.25f;  // seconds between background changes
    float bgBlendDuration = 0.55f;   // seconds of one cross-fade
    bool randomizeBackgroundOrder = true;
    // Settings.
    float fakeLoadDuration = 12.0f;  // real seconds
    std::string sceneToLoad = "MainMenu";
    bool allowStartupAppOpen = true;
    float appOpenProgressThreshold = 0.3f;  // fraction of the load, 0..1
    float appOpenRetryInterval = 1.25f;     // real seconds, at least 0.5

    // Read by tests.
    engine::Image* BlendImage() const { return bgBlendImage.get(); }
    int CurrentBackgroundIndex() const { return currentBgIndex; }
    bool BlendRunning() const { return bgBlendSequence && bgBlendSequence->IsActive(); }
    bool AppOpenRequestAccepted() const { return appOpenRequestAccepted; }
    // Real times of the attempts that got past the spacing, in order.
    const std::vector<float>& AppOpenAttemptTimes() const { return attemptTimes; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetupBackgroundBlend();
    engine::Routine FakeLoad();
    void TryShowSplashAppOpen(bool forceAttempt);
    void BlendToNextBackground();
    int GetNextBackgroundIndex() const;
    void StopBlend();
    Ads_Manager* RefreshAdsManager();

    static inline bool splashAppOpenAttemptedThisSession = false;

    engine::Ref<engine::Image> bgBlendImage;
    engine::TweenHandle bgBlendSequence;
    int currentBgIndex = 0;
    bool appOpenRequestAccepted = false;
    float nextAppOpenAttemptTime = 0.0f;  // real time
    engine::Ref<Ads_Manager> subscribedAdsManager;
    std::vector<float> attemptTimes;
};
