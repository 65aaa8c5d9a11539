#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"
#include "engine/services/SecondAdNetwork.h"
#include "engine/ui/Image.h"
#include "game/ads/AdLoadingStatus.h"
#include "game/ads/AdmobId.h"
#include "game/ads/BannerPos.h"
#include "game/ads/BannerSize.h"

// The one persistent component through which the game shows ads. It starts both ad SDKs one
// after the other once the app is settled and focused, loads every format as each SDK reports
// readiness, keeps full-screen ads apart with one lock (and 1.25 s of real time between them),
// reloads after each full-screen ad ends and reports display events and paid impressions.
class Ads_Manager final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Ads_Manager, 0)
    PLEXO_SINGLE_INSTANCE()

    enum class AppOpenProvider { None = 0, AdMob = 1, Max = 2 };

    // The live manager, or none.
    static Ads_Manager* instance();
    // Process-wide state back to a fresh run (tests).
    static void ResetForNewRun();

    bool IsFullscreenAdPresentationInProgress() const { return fullscreenAdShowing; }

    void InitializeMaxlovin();
    void LoadAllAds();

    // Interstitials: mediation first, or the second network first; each falls back to the other.
    void ShowInterstitial();
    void ShowAdmobInterstitial();
    void LoadInterstitial();
    void LoadAdmobInterstitial();
    void LoadInterAd(const std::string& ID);
    void DestroyInterstitialAd();
    bool CanAttemptInterstitial() const;
    bool IsInterstitialAdReady() const;
    bool IsInterstitialAdAvailable() const { return IsInterstitialAdReady(); }

    // Rewarded ads: the action runs when the reward is granted.
    void ShowRewardedVideo(std::function<void()> _delegate);
    bool ShowRewardedVideo();
    void LoadRewardedVideo();
    bool IsRewardedAdReady() const;

    // App-open ads, on the one provider chosen by the first query of the run.
    void ApplyAppOpenConfiguration();
    bool IsSelectedAppOpenAdAvailable();
    bool TryShowSelectedAppOpen();
    void ShowSelectedAppOpen() { TryShowSelectedAppOpen(); }
    void ShowAppOpenWithCount() { TryShowSelectedAppOpen(); }
    void ShowAppOpenWithCountForInter() { TryShowSelectedAppOpen(); }
    void LoadAppOpen();
    void ShowAppOpen() { TryShowMaxAppOpen(); }
    void LoadAdmobAppOpenAd();
    void LoadAdmobOpenAd(const std::string& ID);
    void DestroyAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void LoadAdmobAppOpenAd2() { LoadAdmobAppOpenAd(); }
    void LoadAdmobAppOpenAd3() { LoadAdmobAppOpenAd(); }
    void LoadAdmobOpenAd2(const std::string&) { LoadAdmobAppOpenAd(); }
    void LoadAdmobOpenAd3(const std::string&) { LoadAdmobAppOpenAd(); }
    void ShowAdmobAppOpenAd() { TryShowAdMobAppOpen(); }
    void ShowAdmobAppOpenAd2() { TryShowAdMobAppOpen(); }
    void ShowAdmobAppOpenAd3() { TryShowAdMobAppOpen(); }

    // Banners in two slots (1 on the right, 2 on the left) and the medium rectangle. Each slot is
    // served by the mediation SDK; the second network stands in while the slot's mediation banner
    // fails and steps back when it loads. A banner that keeps failing is made anew, at most once
    // a minute of game time.
    void ShowSmallBanner();
    void ShowSmallBanner2();
    void HideSmallBanner();
    void HideSmallBanner2();
    void ShowMediumBanner();
    void HideMRec();
    void ResetBannerPos(engine::AdViewPosition pos);
    void ResetBanner2Pos(engine::AdViewPosition pos);
    void ResetMediumBannerPos(engine::AdViewPosition pos);
    void SetBannerPos(BannerPos Pos);
    void SetBanner2Pos(BannerPos Pos);
    bool IsMaxSmallBanner1Loaded() const { return maxBanner1Ready; }
    bool IsMaxSmallBanner_2Loaded() const { return maxBanner2Ready; }
    bool IsBannerAdAvailable() const { return banner != nullptr; }
    bool IsBanner2AdAvailable() const { return banner2 != nullptr; }
    void ShowAdmobSmallBanner();
    void ShowAdmobSmallBanner2();

    // The load state of each slot's second-network view.
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallBanner_2Status = AdLoadingStatus::NotLoaded;
    static inline bool isSmallBannerLoaded = false;
    static inline bool isSmallBanner_2Loaded = false;

    // Paid impressions: analytics and attribution.
    void OnAdRevenuePaidEventBanner(const std::string& adUnitId,
                                    const engine::MediationAdInfo& impressionData);
    void OnAdRevenuePaidEventBannerMRec(const std::string& adUnitId,
                                        const engine::MediationAdInfo& impressionData);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& impressionData);
    void OnAdRevenuePaidEventAppOpen(const std::string& adUnitId,
                                     const engine::MediationAdInfo& impressionData);
    void OnAdRevenuePaidEventRewarded(const std::string& adUnitId,
                                      const engine::MediationAdInfo& impressionData);
    void OnAdmobAdRevenuePaidEvent(const std::optional<engine::AdValue>& adValue,
                                   const std::optional<engine::AdapterResponseInfo>& adapterInfo,
                                   const std::string& adUnitId, const std::string& AdName);

    engine::Event<> InterstitialDisplayed;
    engine::Event<> InterstitialClosed;
    engine::Event<> AppOpenDisplayed;
    engine::Event<> AppOpenPresentationEnded;

    // Set with the scene.
    engine::Ref<engine::GameObject> panelDelay;  // the pre-ad loading panel
    engine::Ref<engine::Image> fillImage;        // its fill bar
    std::string MaxSdkKey;
    std::string LovinBanner;
    std::string LovinBanner2;
    std::string LovinMRec;
    std::string LovinInterstitial;
    std::string LovinRewarded;
    std::string LovinAppOpen;
    engine::AdViewPosition _BannerPosition = engine::AdViewPosition::TopRight;
    engine::AdViewPosition _BannerPosition2 = engine::AdViewPosition::TopLeft;
    engine::AdViewPosition _MRecPosition = engine::AdViewPosition::BottomLeft;
    BannerPos _AdmobBannerPos = BannerPos::TopRight;
    BannerPos _AdmobBanner2Pos = BannerPos::TopLeft;
    BannerSize _AdmobBannerSize = BannerSize::Small;
    BannerSize _AdmobBanner2Size = BannerSize::Small;
    AdmobId ADMOB_ID;

    static constexpr float AdSdkStartupDelaySeconds = 2.0f;           // real seconds
    static constexpr float FullscreenLifecycleSettleSeconds = 1.25f;  // real seconds
    static constexpr int MaxFailsBeforeFallback = 2;
    static constexpr int64_t APPOPEN_TIMEOUT_TICKS = 4LL * 3600 * 10'000'000;  // 4 hours

    // The load state of the second-network interstitial.
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    // No app-open ad has been reported loaded yet in this process.
    static inline bool firstOpen = true;

    // What tests read back.
    int interstitialRetries() const { return interstitialRetryAttempt; }
    int rewardedRetries() const { return rewardedRetryAttempt; }
    AppOpenProvider resolvedProvider() const { return selectedAppOpenProvider; }
    bool appOpenLoading() const { return appOpenLoadInProgress; }
    bool mediationReady() const { return maxSdkInitializationComplete; }
    bool secondNetworkReady() const { return isAdmobInitialized; }
    bool wantsBanner1() const { return wantBanner1Visible; }
    bool wantsBanner2() const { return wantBanner2Visible; }
    bool admobServesBanner1() const { return shouldShowAdmobBanner1; }
    bool admobServesBanner2() const { return shouldShowAdmobBanner2; }
    int banner1Retries() const { return banner1RetryAttempt; }
    int banner2Retries() const { return banner2RetryAttempt; }
    bool mrecLoaded() const { return isMRecShowing; }
    engine::AdPosition admobBannerPosition() const { return AdmobBannerPos; }
    engine::AdPosition admobBanner2Position() const { return AdmobBanner2Pos; }
    const engine::AdSize& admobBannerSize() const { return bannerSize; }
    const engine::AdSize& admobBanner2Size() const { return banner2Size; }
    // The multiplier the paid impressions are reported with, from the remote text.
    static double RevenueMultiplier();
    static bool HasRewardAction();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Start-up.
    void SendPercentageEvent();
    engine::Routine InitializeAdsWhenStable();
    engine::Routine InitializeAdmobWhenStable();
    engine::Routine WaitUntilSettledInForeground();
    void OnMaxSdkInitialized();
    void OnAdmobInitialized(const engine::InitializationStatus& status);
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void LoadAdMobAdsAfterInitialization();
    engine::AdRequest CreateAdRequest() const { return engine::AdRequest{}; }
    void MapAdmobBannerSettings();

    // The full-screen lock and deferred reloads.
    bool CanPresentFullscreenAd() const;
    bool TryBeginFullscreenPresentation();
    void EndFullscreenPresentation();
    void ScheduleAdLoad(void (Ads_Manager::*loadAction)());
    engine::Routine LoadAdAfterLifecycleSettles(void (Ads_Manager::*loadAction)());

    // Interstitials.
    void InitializeInterstitialAds();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId,
                                          const engine::MediationErrorInfo& errorInfo,
                                          const engine::MediationAdInfo& adInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAdmobInterstitialLoaded(const std::string& ID, std::shared_ptr<engine::SecondNetworkAd> ad,
                                   const std::optional<engine::AdError>& error);
    void AttachAdmobInterstitialHandlers(const std::string& ID);

    // Rewarded ads.
    void InitializeRewardedAds();
    bool ShowRewardedSteps(std::function<void()>* action);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const engine::MediationErrorInfo& errorInfo,
                                          const engine::MediationAdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::MediationReward& reward,
                                         const engine::MediationAdInfo& adInfo);

    // App-open ads.
    AppOpenProvider SelectedAppOpenProvider();
    bool UseAdMobAppOpen();
    bool UseMaxAppOpen();
    void InitializeAppOppen();
    bool TryShowMaxAppOpen();
    bool TryShowAdMobAppOpen();
    bool AdmobAppOpenLoadAllowed();
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAppOpenLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo);
    void OnAppOpenDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo,
                                     const engine::MediationAdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnAdmobAppOpenLoaded(const std::string& ID, std::shared_ptr<engine::SecondNetworkAd> ad,
                              const std::optional<engine::AdError>& error);

    // Banners and the medium rectangle.
    void InitializeSmallBanner();
    void LoadSmallBanner();
    void LoadSmallBanner2();
    void LoadAdmobSmallBanner();
    void LoadAdmobSmallBanner2();
    void InitializeMediumBanner();
    void LoadMediumBanner();
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& adInfo);

    // One slot's fields and texts, so that both slots run the same steps.
    struct BannerSlot {
        int number;
        const std::string& maxUnit;
        engine::AdViewPosition& maxPosition;
        const std::string& admobUnit;
        bool& wantVisible;
        bool& showing;
        bool& maxReady;
        bool& shouldShowAdmob;
        int& retryAttempt;
        double& lastRecreateTime;
        std::shared_ptr<engine::SecondNetworkBannerView>& view;
        AdLoadingStatus& status;
        bool& viewLoaded;
        const engine::AdSize& size;
        const engine::AdPosition& position;
        const char* suffix;      // "" or "2", after "Banner" in the mediation log lines
        const char* viewName;    // "smallBanner" or "smallBanner2"
        const char* shownEvent;  // the display event of a shown mediation banner
    };
    BannerSlot Slot(int number);
    void ShowSmallBanner(BannerSlot slot);
    void HideSmallBanner(BannerSlot slot);
    void CreateMaxBanner(BannerSlot slot);
    void ResetBannerPos(BannerSlot slot, engine::AdViewPosition pos);
    void OnMaxBannerLoaded(BannerSlot slot);
    void OnMaxBannerFailed(BannerSlot slot, const engine::MediationErrorInfo& errorInfo);
    void LoadAdmobSmallBanner(BannerSlot slot);
    void ShowAdmobSmallBanner(BannerSlot slot);
    void AttachAdmobBannerHandlers(int number, engine::SecondNetworkBannerView& view);
    void ShowAdmobBannerIfReadyElseRequest(BannerSlot slot);
    static bool SetAdmobPosition(BannerPos Pos, engine::AdPosition& code);

    void ReportMediationRevenue(const std::string& adUnitId, const engine::MediationAdInfo& impressionData,
                                bool logFormatLine, bool designEvent);
    void DesignEvent(const std::string& name) const;
    static bool Reachable();

    // Attaches a handler that reaches this manager only while it lives, replacing the one the
    // handle held, so that a repeated set-up never attaches twice.
    template <class... Args>
    void Attach(engine::Event<Args...>& event, engine::ListenerHandle& handle,
                void (Ads_Manager::*method)(Args...)) {
        event.Remove(handle);
        engine::Ref<Ads_Manager> self = this;
        handle = event.Add([self, method](Args... args) {
            if (Ads_Manager* m = self.get()) (m->*method)(args...);
        });
    }

    bool duplicate = false;

    // Full-screen lock.
    bool applicationPaused = false;
    bool fullscreenAdShowing = false;
    double lastFullscreenAdClosedRealtime = -999.0;

    // Start-up.
    bool maxInitializationStarted = false;
    bool maxSdkInitializationComplete = false;
    bool admobInitializationStarted = false;
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    bool admobLoadTriggered = false;

    // Interstitials.
    int interstitialRetryAttempt = 0;
    std::shared_ptr<engine::SecondNetworkAd> interstitialAd;
    bool admobInterstitialOnScreen = false;

    // Rewarded ads.
    int rewardedRetryAttempt = 0;

    // App-open ads.
    bool maxAppOpenCallbacksInitialized = false;
    bool appOpenProviderResolved = false;
    bool appOpenProviderConflictLogged = false;
    bool appOpenLoadInProgress = false;
    AppOpenProvider selectedAppOpenProvider = AppOpenProvider::None;
    std::shared_ptr<engine::SecondNetworkAd> appOpenAd;
    int64_t appOpenExpireTime = 0;  // the instant (UTC ticks) the held ad expires

    // Banners and the medium rectangle.
    bool wantBanner1Visible = false;
    bool wantBanner2Visible = false;
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool maxBanner1Ready = false;
    bool maxBanner2Ready = false;
    bool shouldShowAdmobBanner1 = false;
    bool shouldShowAdmobBanner2 = false;
    int banner1RetryAttempt = 0;
    int banner2RetryAttempt = 0;
    double lastMaxBanner1RecreateTime = -999.0;  // seconds of scaled time
    double lastMaxBanner2RecreateTime = -999.0;
    bool isMRecShowing = false;
    engine::AdSize bannerSize;
    engine::AdSize banner2Size;
    engine::AdPosition AdmobBannerPos = engine::AdPosition::Top;
    engine::AdPosition AdmobBanner2Pos = engine::AdPosition::Top;
    std::shared_ptr<engine::SecondNetworkBannerView> banner;
    std::shared_ptr<engine::SecondNetworkBannerView> banner2;

    // Handlers on the mediation SDK.
    struct Listeners {
        engine::ListenerHandle initialized;
        engine::ListenerHandle loaded, loadFailed, displayed, displayFailed, hidden, clicked, revenue, reward;
    };
    Listeners sdkListeners, interstitialListeners, rewardedListeners, appOpenListeners, bannerListeners,
        mrecListeners;
};
