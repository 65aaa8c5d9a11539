/*
 * Drives the game's ads on two networks. MAX mediation is asked first for interstitials and
 * banners and AdMob stands in when it has none; app-open ads use one chosen network, rewarded ads
 * and the medium rectangle use MAX. Start leads, after a settling wait, to InitializeMaxlovin and
 * then to AdMob's own initialization, and their completion callbacks begin the loads. Full-screen
 * ads share one lock, taken by TryBeginFullscreenPresentation and given back by
 * EndFullscreenPresentation when the ad closes or fails. Network events update that state, notify
 * listeners and schedule the next load. Paid impressions are scaled by a multiplier and passed to
 * analytics and attribution.
 */
#include "game/ads/Ads_Manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/AttributionService.h"
#include "engine/ui/Screen.h"
#include "game/PersistentSingleton.h"
#include "game/ads/KVX_AdIDs.h"
#include "game/ads/KVX_FirebaseHandler.h"

using engine::AdFormat;
using engine::AdMediation;
using engine::Log;
using engine::SecondAdNetwork;

namespace {

// The action of the last rewarded ad whose show call was made.
std::function<void()>& NotifyReward() {
    // The static belongs to the process and not to a manager, so a stored action outlives the
    // component until it is run, cleared or replaced. One place is enough because the full-screen
    // lock admits a single ad at a time.
    static std::function<void()> action;
    return action;
}

constexpr const char* kUserConsentKey = "Ads.UserConsent";

// The back-off after consecutive load failures: 2, 4, 8, 16, 32, then 64 seconds.
double RetryDelay(int attempt) {
    // Callers raise their counter before asking, so the first failure passes 1 and waits 2
    // seconds. The ninth gives min(6, 9) = 6 and still waits 64.
    return std::pow(2.0, std::min(6, attempt));
}

// Sets the time scale to exactly 1 and does not bring back an earlier value, so a caller that
// wants the game slowed or stopped after an ad has to set that again.
void ResumeAfterAd() {
    engine::AudioListener::SetPause(false);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace

Ads_Manager* Ads_Manager::instance() {
    return PersistentSingleton<Ads_Manager>::Instance();
}

// Clears state that could otherwise carry over into another run in the same process. A leftover
// Loading in iAdStatus, for example, would make LoadAdmobInterstitial refuse its requests, and a
// leftover reward action would belong to a player session that is over.
void Ads_Manager::ResetForNewRun() {
    NotifyReward() = nullptr;
    iAdStatus = AdLoadingStatus::NotLoaded;
    firstOpen = true;
    smallBannerStatus = smallBanner_2Status = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = isSmallBanner_2Loaded = false;
}

bool Ads_Manager::HasRewardAction() {
    return static_cast<bool>(NotifyReward());
}

// Tells that some connection exists, not that an ad server answers, so a request made after a true
// result can still fail and is then handled by the load-failed events.
bool Ads_Manager::Reachable() {
    return engine::ApplicationServices::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Without a handler the event is dropped silently, so callers need no check of their own.
void Ads_Manager::DesignEvent(const std::string& name) const {
    if (KVX_FirebaseHandler* handler = KVX_FirebaseHandler::Instance()) handler->DesignEvent(name);
}

// ---- creation and first run

void Ads_Manager::Awake() {
    // This and the sleep setting come before the claim, so they are applied even by a copy that is
    // about to be destroyed.
    engine::Time::SetTimeScale(1.0f);
    engine::ApplicationServices::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (!PersistentSingleton<Ads_Manager>::Claim(this)) {
        // Claim has already asked for this object's destruction. The flag stops Start, should it
        // still run, from launching a second initialization beside the real instance's.
        duplicate = true;
        return;
    }
    if (engine::ApplicationServices::systemMemorySize() <= 1024)
        engine::ApplicationServices::SetQualityLevel(0);
    // Has to precede banner creation: Slot hands out the sizes and positions that this call
    // converts from the scene's settings.
    MapAdmobBannerSettings();
    if (!panelDelay)
        Log::Warning("Ads_Manager has no pre-ad panel (panelDelay); interstitials run without it.", this);
}

void Ads_Manager::OnDestroy() {
    PersistentSingleton<Ads_Manager>::Release(this);
}

void Ads_Manager::Start() {
    if (duplicate) return;
    // The open count is read when the event is sent, not now. A count of 3 gives
    // "first_app_open_called_times_3_dw".
    Invoke([this] { SendPercentageEvent(); }, 4.0f);
    StartRoutine(InitializeAdsWhenStable());
}

void Ads_Manager::SendPercentageEvent() {
    DesignEvent("first_app_open_called_times_" + std::to_string(KVX_AdIDs::App_open_count) + "_dw");
}

// The flag is read by the full-screen lock, by the app-open load checks and by the waiting
// routines. On return to the foreground sound and time are set going again, whether or not an ad
// caused the pause.
void Ads_Manager::OnApplicationPause(bool paused) {
    applicationPaused = paused;
    if (!paused) ResumeAfterAd();
}

// First lets the start-up delay pass, then polls once a frame until the application is both
// unpaused and focused. Both network initializations wait through here, so neither SDK is started
// while the player is away from the game.
engine::Routine Ads_Manager::WaitUntilSettledInForeground() {
    co_await engine::RealSeconds(AdSdkStartupDelaySeconds);
    while (applicationPaused || !engine::Application::isFocused())
        co_await engine::NextFrame();
}

engine::Routine Ads_Manager::InitializeAdsWhenStable() {
    co_await WaitUntilSettledInForeground();
    InitializeMaxlovin();
}

// Begins with a full settling wait of its own, counted from the moment MAX initialization was
// requested, which keeps the two SDK start-ups apart.
engine::Routine Ads_Manager::InitializeAdmobWhenStable() {
    co_await WaitUntilSettledInForeground();
    LoadAllAds();
}

void Ads_Manager::InitializeMaxlovin() {
    // The flag is set before any SDK call and is not cleared here, so a repeated call neither
    // attaches the listener twice nor starts the SDK again.
    if (maxInitializationStarted) return;
    maxInitializationStarted = true;
    AdMediation& sdk = AdMediation::Current();
    // The player's consent is a stored setting; without one the game asks with consent given.
    const bool consent =
        !engine::Prefs::HasKey(kUserConsentKey) || engine::Prefs::GetInt(kUserConsentKey) != 0;
    // Consent is handed over before InitializeSdk, so that the SDK already knows it when it
    // starts. A stored 0 means refused, another stored number means given, and no stored key
    // counts as given.
    sdk.SetHasUserConsent(consent);
    sdk.SetExtraParameter("pisw", "true");
    Log::Info("Initial Max AppLovin");
    // Attached ahead of InitializeSdk so that the completion event cannot be missed, however soon
    // it comes.
    Attach(sdk.sdkInitialized, sdkListeners.initialized, &Ads_Manager::OnMaxSdkInitialized);
    sdk.SetSdkKey(MaxSdkKey);
    sdk.InitializeSdk();
    // AdMob does not wait for MAX to report success; it starts after its own delay even if MAX
    // never finishes initializing.
    StartRoutine(InitializeAdmobWhenStable());
}

// Requests no ad itself: it initializes the AdMob SDK once, and the loads follow from
// OnAdmobInitialized.
void Ads_Manager::LoadAllAds() {
    Log::Info("QV >> Admob:LoadAllAds");
    if (admobInitializationStarted) return;
    admobInitializationStarted = true;
    Log::Info("QV >> Admob:InitializeAdmob");
    SecondAdNetwork& network = SecondAdNetwork::Current();
    // The ad handlers change plain members and call engine objects without locks, so they must run
    // on the main thread. The setting is made before initialization so that it covers the events
    // from the start.
    network.SetRaiseAdEventsOnMainThread(true);
    // The callback can arrive after this component is gone; the reference then tests false and the
    // result is ignored.
    engine::Ref<Ads_Manager> self = this;
    network.Initialize([self](const engine::InitializationStatus& status) {
        if (self) self->OnAdmobInitialized(status);
    });
}

void Ads_Manager::OnMaxSdkInitialized() {
    // Set first, because LoadAppOpen below returns without a request while this is false.
    maxSdkInitializationComplete = true;
    Log::Info("InitSuccess");
    // For each format the listeners are attached before its first load, so no result is lost.
    // InitializeSmallBanner and InitializeRewardedAds start their loads themselves; the other
    // formats have a separate load call further down.
    InitializeSmallBanner();
    if (UseMaxAppOpen()) InitializeAppOppen();
    InitializeMediumBanner();
    InitializeInterstitialAds();
    if (UseMaxAppOpen()) LoadAppOpen();
    LoadMediumBanner();
    LoadInterstitial();
    InitializeRewardedAds();
}

// The flags are set before the adapters are looked at, so AdMob counts as usable even when some or
// all adapters are not ready. Adapter states decide only what is logged and whether
// MediationAdapterConsent is called.
void Ads_Manager::OnAdmobInitialized(const engine::InitializationStatus& status) {
    Log::Info("QV >> Admob:Initialized");
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    for (const auto& [className, adapter] : status.adapterStatusMap) {
        if (adapter.initializationState != engine::AdapterStatus::State::Ready) {
            Log::Info("QV >> Adapter: " + adapter.description + " not ready.Name=" + className);
        } else {
            Log::Info("QV >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        }
    }
    LoadAdMobAdsAfterInitialization();
}

// Acts only on a class name containing "MobileAds"; others are logged and left alone. A match
// starts the loads from inside the adapter loop, and OnAdmobInitialized asks for them again
// afterwards, which LoadAdMobAdsAfterInitialization is built to absorb.
void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
    Log::Info("QV >> AdapterClassname = " + AdapterClassname);
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    Log::Info("QV >> Matched MobileAds");
    Log::Info("QV >> Admob consent is send");
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    LoadAdMobAdsAfterInitialization();
}

// May be called several times. The banner part is run on each call and relies on
// LoadAdmobSmallBanner to refuse a slot that is loading or loaded, while the app-open and
// interstitial part runs once behind admobLoadTriggered.
void Ads_Manager::LoadAdMobAdsAfterInitialization() {
    if (!isAdmobInitialized) return;
    if (KVX_AdIDs::IfUseSmallBanner && KVX_AdIDs::UseAdmobBanner) {
        // Requests an AdMob banner only where it would be shown now: the slot is wanted, AdMob is
        // to stand in for it, and MAX has no banner ready.
        if (wantBanner1Visible && shouldShowAdmobBanner1 && !maxBanner1Ready) LoadAdmobSmallBanner();
        if (wantBanner2Visible && shouldShowAdmobBanner2 && !maxBanner2Ready) LoadAdmobSmallBanner2();
    }
    if (admobLoadTriggered) return;
    admobLoadTriggered = true;
    if (UseAdMobAppOpen()) LoadAdmobAppOpenAd();
    if (KVX_AdIDs::UseAdmobInter) LoadAdmobInterstitial();
}

// Turns the scene's own size and position values into the network's types. A value with no
// matching case leaves the target as it was.
void Ads_Manager::MapAdmobBannerSettings() {
    auto sizeOf = [](BannerSize s, engine::AdSize& out) {
        switch (s) {
            case BannerSize::Small:
                out = engine::AdSize::Banner();
                break;
            case BannerSize::Smart:
                out = engine::AdSize::SmartBanner();
                break;
            case BannerSize::LeaderBoard:
                out = engine::AdSize::Leaderboard();
                break;
            case BannerSize::Adaptive:
                // The adaptive size is computed from the screen width at this moment, in Awake; a
                // later change of width does not alter it.
                out = engine::AdSize::AnchoredAdaptive(engine::Screen::width());
                break;
        }
    };
    sizeOf(_AdmobBannerSize, bannerSize);
    sizeOf(_AdmobBanner2Size, banner2Size);
    SetAdmobPosition(_AdmobBannerPos, AdmobBannerPos);
    SetAdmobPosition(_AdmobBanner2Pos, AdmobBanner2Pos);
}

// ---- the full-screen lock and deferred reloads

bool Ads_Manager::CanPresentFullscreenAd() const {
    // The settling time after the last close keeps a second ad from following at once, while the
    // application may still be changing between ad and game. Real time is used, so a stopped time
    // scale does not lengthen the wait.
    return !applicationPaused && engine::Application::isFocused() && !fullscreenAdShowing &&
           engine::Time::realtimeAsDouble() - lastFullscreenAdClosedRealtime >=
               FullscreenLifecycleSettleSeconds;
}

// Takes the lock when it is free. A caller that gets true must see to it that
// EndFullscreenPresentation follows, from the close or failure event or from its own catch block;
// otherwise no further full-screen ad can start.
bool Ads_Manager::TryBeginFullscreenPresentation() {
    if (!CanPresentFullscreenAd()) return false;
    fullscreenAdShowing = true;
    return true;
}

// Besides freeing the lock, stamps the time from which CanPresentFullscreenAd counts. A show that
// failed therefore delays the next attempt just as a closed ad does.
void Ads_Manager::EndFullscreenPresentation() {
    fullscreenAdShowing = false;
    lastFullscreenAdClosedRealtime = engine::Time::realtimeAsDouble();
}

// Takes a pointer to one of the parameterless load methods. The request is dropped when the
// component is disabled, since the waiting is done in a routine of this component.
void Ads_Manager::ScheduleAdLoad(void (Ads_Manager::*loadAction)()) {
    if (!loadAction || !isActiveAndEnabled()) return;
    StartRoutine(LoadAdAfterLifecycleSettles(loadAction));
}

// Loads are postponed after a full-screen ad so that they do not fall into the return to the game.
// The wait runs in real time and then goes on while the application is paused or unfocused.
engine::Routine Ads_Manager::LoadAdAfterLifecycleSettles(void (Ads_Manager::*loadAction)()) {
    co_await engine::RealSeconds(FullscreenLifecycleSettleSeconds);
    while (applicationPaused || !engine::Application::isFocused())
        co_await engine::NextFrame();
    // One more frame lets the work of the frame in which focus returned finish before the load
    // begins.
    co_await engine::NextFrame();
    (this->*loadAction)();
}

// ---- interstitials

void Ads_Manager::InitializeInterstitialAds() {
    Log::Info("Initial Inters AppLovin");
    engine::MediationEvents& e = AdMediation::Current().Events(AdFormat::Interstitial);
    Listeners& l = interstitialListeners;
    // Listeners are kept in one set per format, so each subscription has its own place and the
    // formats do not overwrite each other's.
    Attach(e.loaded, l.loaded, &Ads_Manager::OnInterstitialLoadedEvent);
    Attach(e.loadFailed, l.loadFailed, &Ads_Manager::OnInterstitialFailedEvent);
    Attach(e.displayFailed, l.displayFailed, &Ads_Manager::InterstitialFailedToDisplayEvent);
    Attach(e.displayed, l.displayed, &Ads_Manager::OnInterstitialDisplayedEvent);
    Attach(e.hidden, l.hidden, &Ads_Manager::OnInterstitialDismissedEvent);
    Attach(e.revenuePaid, l.revenue, &Ads_Manager::OnAdRevenuePaidEvent);
    Attach(e.clicked, l.clicked, &Ads_Manager::OnInterstitialAdClickedEvent);
}

// When offline it returns without a request, so no failure event follows and no new retry timer is
// set from here; ShowInterstitial asks again when it finds nothing ready.
void Ads_Manager::LoadInterstitial() {
    if (!Reachable()) return;
    Log::Info("Load Inters AppLovin");
    AdMediation::Current().LoadAd(AdFormat::Interstitial, LovinInterstitial);
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Interstitial loaded");
    // Starts the back-off afresh: after a success the next failure waits 2 seconds again, however
    // long the earlier series was.
    interstitialRetryAttempt = 0;
}

// The counter goes up before the delay is computed, so the third failure in a row waits 2^3 = 8
// seconds.
void Ads_Manager::OnInterstitialFailedEvent(const std::string&, const engine::MediationErrorInfo& errorInfo) {
    ++interstitialRetryAttempt;
    const double delay = RetryDelay(interstitialRetryAttempt);
    Log::Info("Interstitial failed to load with error code: " + errorInfo.code);
    Invoke([this] { LoadInterstitial(); }, static_cast<float>(delay));
}

// The lock was taken before the show call and no dismissal is to be expected for an ad that never
// appeared, so it is released here. The replacement goes through the settling wait and not through
// the back-off, because showing failed and not loading.
void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string&,
                                                   const engine::MediationErrorInfo& errorInfo,
                                                   const engine::MediationAdInfo&) {
    Log::Info("Interstitial failed to display with error code: " + errorInfo.code);
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadInterstitial);
}

void Ads_Manager::OnInterstitialDisplayedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Interstitial displayed");
    InterstitialDisplayed.Invoke();
}

// The lock is released before listeners hear of the close, so they see a manager with no ad
// showing. A new full-screen ad is still refused until the settling time has passed.
void Ads_Manager::OnInterstitialDismissedEvent(const std::string&, const engine::MediationAdInfo&) {
    DesignEvent("interstitial_shown_max_dw");
    Log::Info("Interstitial dismissed");
    ResumeAfterAd();
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadInterstitial);
    InterstitialClosed.Invoke();
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Interstitial Ad is Clicked");
}

// Tries MAX first, then a loaded AdMob ad. With neither at hand it requests both, so this call
// shows nothing but the next one may.
void Ads_Manager::ShowInterstitial() {
    if (!KVX_AdIDs::IfUseInetstitial || !Reachable()) return;
    Log::Info("Inters AppLovin Show Call");
    AdMediation& sdk = AdMediation::Current();
    if (sdk.IsAdReady(AdFormat::Interstitial, LovinInterstitial)) {
        // The lock is refused while another ad is up, too soon after one, or in the background.
        // The loaded ad is then left untouched for a later call, and AdMob is not tried in its
        // place.
        if (!TryBeginFullscreenPresentation()) return;
        Log::Info("Inters AppLovin Will Display");
        try {
            sdk.ShowAd(AdFormat::Interstitial, LovinInterstitial);
        } catch (const std::exception& e) {
            Log::Exception(e.what(), this);
            // No event can be counted on after an exception, so the lock is given back here; left
            // held, it would block the later full-screen ads of both networks.
            EndFullscreenPresentation();
            ScheduleAdLoad(&Ads_Manager::LoadInterstitial);
        }
        return;
    }
    if (IsInterstitialAdReady()) {
        ShowAdmobInterstitial();
    } else {
        LoadAdmobInterstitial();
    }
    Log::Info("Inters AppLovin Not Loaded");
    // Reached whether or not an AdMob ad has just been shown, because in both cases MAX had none
    // ready and should have one for the next call.
    LoadInterstitial();
}

void Ads_Manager::ShowAdmobInterstitial() {
    if (engine::Prefs::GetInt("Hack", 0) == 1 || !KVX_AdIDs::IfUseInetstitial || !isAdmobInitialized) return;
    Log::Info(Reachable() ? "QV >> Admob:iad:ShowCall" : "QV >> Admob:iad:ShowCall:Offline");
    if (IsInterstitialAdReady()) {
        if (!TryBeginFullscreenPresentation()) return;
        Log::Info("QV >> Admob:iad:WillDisplay");
        // Sent ahead of the show call, so it counts attempts to show, including one that then
        // throws.
        DesignEvent("interstitial_shown_admob_dw");
        try {
            // Set before Show, so that a close or failure event raised within the call clears the
            // flag for good and is not overwritten afterwards.
            admobInterstitialOnScreen = true;
            interstitialAd->Show();
        } catch (const std::exception& e) {
            admobInterstitialOnScreen = false;
            Log::Exception(e.what(), this);
            EndFullscreenPresentation();
            ScheduleAdLoad(&Ads_Manager::LoadAdmobInterstitial);
        }
        return;
    }
    // Hands over to MAX. The two methods do not call each other in circles: ShowInterstitial comes
    // back here only when IsInterstitialAdReady is true, and this point is reached when it is
    // false.
    ShowInterstitial();
    Log::Info("QV >> Admob:Interstitial Ad No Inventory.");
}

bool Ads_Manager::IsInterstitialAdReady() const {
    return interstitialAd && interstitialAd->CanShowAd();
}

// A test without side effects: it neither takes the lock nor asks whether an ad is loaded, so true
// means that an attempt makes sense, not that an ad will appear.
bool Ads_Manager::CanAttemptInterstitial() const {
    return engine::Prefs::GetInt("Hack", 0) != 1 && KVX_AdIDs::IfUseInetstitial && Reachable() &&
           CanPresentFullscreenAd();
}

void Ads_Manager::LoadAdmobInterstitial() {
    if (!isAdmobInitialized) return;
    // A usable ad is kept. Going on would reach LoadInterAd, which destroys the held ad before it
    // asks for another.
    if (IsInterstitialAdReady()) return;
    // Loading is the one status that blocks a request; after NoInventory or NotLoaded a new one
    // may go out. The status is set before the call so that a second call in the meantime is
    // refused.
    if (iAdStatus != AdLoadingStatus::Loading && KVX_AdIDs::UseAdmobInter && Reachable()) {
        Log::Info("QV >> Admob: inter ad :LoadRequest");
        iAdStatus = AdLoadingStatus::Loading;
        LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
    }
}

void Ads_Manager::LoadInterAd(const std::string& ID) {
    // An ad held here can no longer be shown, or LoadAdmobInterstitial would have returned. It is
    // released first so that the manager owns at most one.
    DestroyInterstitialAd();
    engine::Ref<Ads_Manager> self = this;
    SecondAdNetwork::Current().LoadInterstitial(
        ID, CreateAdRequest(),
        [self, ID](std::shared_ptr<engine::SecondNetworkAd> ad, std::optional<engine::AdError> error) {
            if (self) self->OnAdmobInterstitialLoaded(ID, std::move(ad), error);
        });
}

// Does nothing without an ad. This can be reached while an ad is on screen, when a load is
// requested then: a shown ad no longer counts as ready, so LoadAdmobInterstitial does not keep it.
void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    Log::Info("QV >> Admob:Interstitial Ad Destroyed.");
    interstitialAd->Destroy();
    interstitialAd = nullptr;
    // An ad destroyed while on screen will never report its close: its presentation ends here.
    if (admobInterstitialOnScreen) {
        admobInterstitialOnScreen = false;
        EndFullscreenPresentation();
        InterstitialClosed.Invoke();
    }
}

// Both an error and a result with neither ad nor error end as NoInventory. Leaving Loading on
// those paths matters, since a status stuck there would block later requests.
void Ads_Manager::OnAdmobInterstitialLoaded(const std::string& ID,
                                            std::shared_ptr<engine::SecondNetworkAd> ad,
                                            const std::optional<engine::AdError>& error) {
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Log::Info("QV >> Admob:Interstitial Ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Log::Info("QV >> Admob:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    Log::Info("QV >> Admob:Interstitial Ad loaded.");
    // The ad is stored before the handlers are attached, because AttachAdmobInterstitialHandlers
    // works on the member.
    interstitialAd = std::move(ad);
    AttachAdmobInterstitialHandlers(ID);
}

// Each handler holds a reference to the manager and tests it first, because the ad object may
// report after the manager is gone. The unit identifier is copied into the paid handler for the
// same reason.
void Ads_Manager::AttachAdmobInterstitialHandlers(const std::string& ID) {
    engine::Ref<Ads_Manager> self = this;
    engine::SecondNetworkAd& ad = *interstitialAd;
    // The paid handler is stored inside the ad, so a shared pointer there would make the ad keep
    // itself alive. The weak one lets it go.
    std::weak_ptr<engine::SecondNetworkAd> weak = interstitialAd;
    ad.onAdFullScreenContentOpened.Add([self] {
        if (!self) return;
        // A shown ad is used up, so the status returns to NotLoaded as soon as it opens and not
        // only when it closes.
        iAdStatus = AdLoadingStatus::NotLoaded;
        Log::Info("QV >> Admob:Interstitial Ad open.");
        self->InterstitialDisplayed.Invoke();
    });
    ad.onAdFullScreenContentClosed.Add([self] {
        if (!self) return;
        // Lock, flag and status are settled before InterstitialClosed is raised, so a listener
        // that looks at the manager finds the ad finished and its replacement already scheduled.
        iAdStatus = AdLoadingStatus::NotLoaded;
        self->admobInterstitialOnScreen = false;
        self->EndFullscreenPresentation();
        self->ScheduleAdLoad(&Ads_Manager::LoadAdmobInterstitial);
        Log::Info("QV >> Admob: Interstitial Ad closed.");
        self->InterstitialClosed.Invoke();
    });
    ad.onAdImpressionRecorded.Add([self] {
        if (self) Log::Info("QV >> Admob:Interstitial Ad recorded an impression.");
    });
    ad.onAdClicked.Add([self] {
        if (self) Log::Info("QV >> Admob:Interstitial Ad recorded a click.");
    });
    // Ends the presentation as the close handler does, but raises no InterstitialClosed: the ad
    // did not open.
    ad.onAdFullScreenContentFailed.Add([self](const engine::AdError& error) {
        if (!self) return;
        iAdStatus = AdLoadingStatus::NotLoaded;
        self->admobInterstitialOnScreen = false;
        self->EndFullscreenPresentation();
        self->ScheduleAdLoad(&Ads_Manager::LoadAdmobInterstitial);
        Log::Info("QV >> Admob:Interstitial Ad failed to show with error: " + error.message);
    });
    ad.onAdPaid.Add([self, weak, ID](const engine::AdValue& value) {
        if (!self) return;
        Log::Info(fmt::format("{0} (currency: {1}, value: {2}", "Interstitial ad received a paid event.",
                              value.currencyCode, value.value));
        // If the ad has been released meanwhile, the adapter details stay empty and
        // OnAdmobAdRevenuePaidEvent reports nothing for this payment.
        auto held = weak.lock();
        std::optional<engine::AdapterResponseInfo> adapter;
        if (held) adapter = held->GetResponseInfo().loadedAdapterResponseInfo;
        self->OnAdmobAdRevenuePaidEvent(value, adapter, ID, "Interstitial");
    });
}

// ---- rewarded ads

void Ads_Manager::InitializeRewardedAds() {
    Log::Info("Initial Reward AppLovin");
    engine::MediationEvents& e = AdMediation::Current().Events(AdFormat::Rewarded);
    Listeners& l = rewardedListeners;
    Attach(e.loaded, l.loaded, &Ads_Manager::OnRewardedAdLoadedEvent);
    Attach(e.loadFailed, l.loadFailed, &Ads_Manager::OnRewardedAdFailedEvent);
    Attach(e.displayFailed, l.displayFailed, &Ads_Manager::OnRewardedAdFailedToDisplayEvent);
    Attach(e.clicked, l.clicked, &Ads_Manager::OnRewardedAdClickedEvent);
    Attach(e.hidden, l.hidden, &Ads_Manager::OnRewardedAdDismissedEvent);
    Attach(e.receivedReward, l.reward, &Ads_Manager::OnRewardedAdReceivedRewardEvent);
    Attach(e.revenuePaid, l.revenue, &Ads_Manager::OnAdRevenuePaidEventRewarded);
    // Comes last, when the listeners are in place, so the result of this first load is heard.
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    if (!Reachable()) return;
    Log::Info("Load Reward AppLovin");
    AdMediation::Current().LoadAd(AdFormat::Rewarded, LovinRewarded);
}

bool Ads_Manager::IsRewardedAdReady() const {
    return AdMediation::Current().IsAdReady(AdFormat::Rewarded, LovinRewarded);
}

// Shared by both ShowRewardedVideo forms; a null action means a show whose reward triggers no
// callback. Returns true only when the show call was made and did not throw. That says nothing yet
// about a reward, which arrives later as an event.
bool Ads_Manager::ShowRewardedSteps(std::function<void()>* action) {
    if (!Reachable()) return false;
    Log::Info("Reward AppLovin Show Call");
    if (!IsRewardedAdReady()) {
        Log::Info("Reward AppLovin Not Loaded");
        // Nothing was ready, so a load is started for the player's next try; this call does not
        // wait for it.
        LoadRewardedVideo();
        return false;
    }
    // The lock comes before the action is stored. A refused call therefore leaves the action of an
    // ad that is still on screen untouched.
    if (!TryBeginFullscreenPresentation()) return false;
    Log::Info("Reward AppLovin Will Display");
    // Kept until it has run or its ad failed to display; a show without an action clears it, so
    // that an earlier ad's reward never runs for this one.
    NotifyReward() = action ? std::move(*action) : nullptr;
    try {
        AdMediation::Current().ShowAd(AdFormat::Rewarded, LovinRewarded);
    } catch (const std::exception& e) {
        Log::Exception(e.what(), this);
        // The ad did not come up, so its action is dropped before the lock is released; it must
        // not be paid out by a later event.
        NotifyReward() = nullptr;
        EndFullscreenPresentation();
        ScheduleAdLoad(&Ads_Manager::LoadRewardedVideo);
        return false;
    }
    return true;
}

// Passes on the address of its own copy, from which ShowRewardedSteps moves the action once the
// lock is held. If no ad can be shown the action is simply not run, and this form does not tell
// the caller.
void Ads_Manager::ShowRewardedVideo(std::function<void()> _delegate) {
    ShowRewardedSteps(&_delegate);
}

bool Ads_Manager::ShowRewardedVideo() {
    return ShowRewardedSteps(nullptr);
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

// Follows the same back-off as interstitials but with its own counter, so trouble with one format
// does not slow the other.
void Ads_Manager::OnRewardedAdFailedEvent(const std::string&, const engine::MediationErrorInfo& errorInfo) {
    ++rewardedRetryAttempt;
    const double delay = RetryDelay(rewardedRetryAttempt);
    Log::Info("Rewarded ad failed to load with error code: " + errorInfo.code);
    ResumeAfterAd();
    Invoke([this] { LoadRewardedVideo(); }, static_cast<float>(delay));
}

// The player saw no ad, so the stored action is cleared without being run. Only then are the lock
// released and a fresh ad scheduled.
void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&,
                                                   const engine::MediationErrorInfo& errorInfo,
                                                   const engine::MediationAdInfo&) {
    Log::Info("Rewarded ad failed to display with error code: " + errorInfo.code);
    NotifyReward() = nullptr;
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadRewardedVideo);
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Rewarded ad clicked");
    ResumeAfterAd();
}

// Leaves the reward action in place. If the reward event comes after the dismissal, the action is
// still there to be run; if it never comes, the next show replaces it.
void Ads_Manager::OnRewardedAdDismissedEvent(const std::string&, const engine::MediationAdInfo&) {
    DesignEvent("rewarded_video_shown_dw");
    Log::Info("Rewarded ad dismissed");
    ResumeAfterAd();
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadRewardedVideo);
}

// The stored action is taken out before it runs, so a second reward event, or one raised while the
// action is running, finds an empty place and pays nothing more. The event is logged even when the
// ad was shown without an action.
void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::MediationReward&,
                                                  const engine::MediationAdInfo&) {
    // At most once per shown ad.
    if (std::function<void()> action = std::exchange(NotifyReward(), nullptr)) action();
    DesignEvent("rewarded_video_completed_dw");
    Log::Info("Rewarded ad received reward");
    ResumeAfterAd();
}

// ---- app-open ads

Ads_Manager::AppOpenProvider Ads_Manager::SelectedAppOpenProvider() {
    // The choice is made once and then kept, so both networks cannot take turns within a run when
    // the flags change. With both flags on, AdMob is chosen.
    if (appOpenProviderResolved) return selectedAppOpenProvider;
    appOpenProviderResolved = true;
    AppOpenProvider provider = AppOpenProvider::None;
    if (KVX_AdIDs::ifUseAppOpen) {
        const bool admob = KVX_AdIDs::UseadmobAppOpen, max = KVX_AdIDs::UseMaxAppOpen;
        if (admob && max && !appOpenProviderConflictLogged) {
            appOpenProviderConflictLogged = true;
            Log::Warning(
                "Both AdMob and MAX app-open flags are enabled. AdMob was selected and MAX app-open was "
                "suppressed.");
        }
        // None results when the master flag is on but neither network's flag is.
        provider = admob ? AppOpenProvider::AdMob : max ? AppOpenProvider::Max : AppOpenProvider::None;
    }
    selectedAppOpenProvider = provider;
    return provider;
}

// The flags are tested before the selection is asked for, so the choice is not fixed as None from
// here while app-open ads are still turned off. They are also read anew each time: turning a flag
// off later disables its network even though the stored choice remains.
bool Ads_Manager::UseAdMobAppOpen() {
    return KVX_AdIDs::ifUseAppOpen && KVX_AdIDs::UseadmobAppOpen &&
           SelectedAppOpenProvider() == AppOpenProvider::AdMob;
}

bool Ads_Manager::UseMaxAppOpen() {
    return KVX_AdIDs::ifUseAppOpen && KVX_AdIDs::UseMaxAppOpen &&
           SelectedAppOpenProvider() == AppOpenProvider::Max;
}

// Applies flags that are set after the SDKs have started. It may be repeated: the MAX listeners
// are attached once, and both load methods refuse while a load is running or an ad is available.
// Before the chosen SDK is ready it does nothing, as that SDK's completion handler starts the
// load.
void Ads_Manager::ApplyAppOpenConfiguration() {
    if (!KVX_AdIDs::ifUseAppOpen) return;
    if (UseAdMobAppOpen()) {
        if (isAdmobInitialized) LoadAdmobAppOpenAd();
    } else if (UseMaxAppOpen() && maxSdkInitializationComplete) {
        InitializeAppOppen();
        LoadAppOpen();
    }
}

// Asks only the chosen network; an ad that the other one might hold does not count.
bool Ads_Manager::IsSelectedAppOpenAdAvailable() {
    if (UseAdMobAppOpen()) return IsAppOpenAdAvailable();
    if (UseMaxAppOpen() && maxSdkInitializationComplete)
        return AdMediation::Current().IsAdReady(AdFormat::AppOpen, LovinAppOpen);
    return false;
}

// True means that the show call went through. The end of the ad is reported separately by
// AppOpenPresentationEnded, which is raised for a close and for a display failure.
bool Ads_Manager::TryShowSelectedAppOpen() {
    if (!KVX_AdIDs::ifUseAppOpen) return false;
    if (UseAdMobAppOpen()) return TryShowAdMobAppOpen();
    if (UseMaxAppOpen()) return TryShowMaxAppOpen();
    return false;
}

void Ads_Manager::InitializeAppOppen() {
    // Called from SDK completion, from ApplyAppOpenConfiguration and from LoadAppOpen; the flag
    // keeps the listeners from being attached more than once.
    if (maxAppOpenCallbacksInitialized) return;
    maxAppOpenCallbacksInitialized = true;
    Log::Info("Initial AppOpen AppLovin");
    engine::MediationEvents& e = AdMediation::Current().Events(AdFormat::AppOpen);
    Listeners& l = appOpenListeners;
    Attach(e.hidden, l.hidden, &Ads_Manager::OnAppOpenDismissedEvent);
    Attach(e.clicked, l.clicked, &Ads_Manager::OnAppOpenClickedEvent);
    Attach(e.revenuePaid, l.revenue, &Ads_Manager::OnAdRevenuePaidEventAppOpen);
    Attach(e.loaded, l.loaded, &Ads_Manager::OnAppOpenLoadedEvent);
    Attach(e.loadFailed, l.loadFailed, &Ads_Manager::OnAppOpenLoadFailedEvent);
    Attach(e.displayed, l.displayed, &Ads_Manager::OnAppOpenDisplayedEvent);
    Attach(e.displayFailed, l.displayFailed, &Ads_Manager::OnAppOpenDisplayFailedEvent);
}

// Refuses in the background, while a full-screen ad is up, while a load is running and when an ad
// is ready, so callers can ask freely. The refusals are silent and nothing is queued for later.
void Ads_Manager::LoadAppOpen() {
    if (!KVX_AdIDs::ifUseAppOpen || !UseMaxAppOpen() || !maxSdkInitializationComplete ||
        appOpenLoadInProgress || fullscreenAdShowing || applicationPaused ||
        !engine::Application::isFocused() ||
        AdMediation::Current().IsAdReady(AdFormat::AppOpen, LovinAppOpen))
        return;
    InitializeAppOppen();
    if (!Reachable()) return;
    Log::Info("Load AppOpen AppLovin");
    // Set before the request and cleared by the loaded and load-failed events; until one of them
    // arrives, further requests are refused.
    appOpenLoadInProgress = true;
    AdMediation::Current().LoadAd(AdFormat::AppOpen, LovinAppOpen);
}

// An ad that is not ready costs the caller only a load request: the lock has not been taken at
// that point, so there is nothing to undo.
bool Ads_Manager::TryShowMaxAppOpen() {
    if (!KVX_AdIDs::ifUseAppOpen || !UseMaxAppOpen() || !Reachable()) return false;
    Log::Info("AppOpen AppLovin Show Call");
    AdMediation& sdk = AdMediation::Current();
    if (!sdk.IsAdReady(AdFormat::AppOpen, LovinAppOpen)) {
        LoadAppOpen();
        return false;
    }
    if (!TryBeginFullscreenPresentation()) return false;
    // Readiness is tested again now that the lock is held. If the ad is no longer ready, control
    // drops to the common clean-up below, the same way as after an exception.
    if (sdk.IsAdReady(AdFormat::AppOpen, LovinAppOpen)) {
        Log::Info("Ready To Show AppOpen AppLovin");
        try {
            sdk.ShowAd(AdFormat::AppOpen, LovinAppOpen);
            return true;
        } catch (const std::exception& e) {
            Log::Exception(e.what(), this);
        }
    }
    // No ad is on screen here, so the lock taken above is returned and a new load is scheduled
    // behind the settling wait.
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadAppOpen);
    return false;
}

// Events for other units are ignored, so they cannot clear the load flag of this one. The
// firstOpen flag is shared with AdMob and here only decides on a log line; no ad is shown from
// this handler.
void Ads_Manager::OnAppOpenLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (adUnitId != LovinAppOpen) return;
    appOpenLoadInProgress = false;
    if (firstOpen && KVX_AdIDs::UseAppOpenOnSplash && UseMaxAppOpen()) {
        firstOpen = false;
        Log::Info("FirstOpen AppOpen Ad");
    }
}

// Clears the load flag so that requests are possible again. No retry timer is set; the next show
// attempt asks for an ad through LoadAppOpen.
void Ads_Manager::OnAppOpenLoadFailedEvent(const std::string& adUnitId,
                                           const engine::MediationErrorInfo& errorInfo) {
    if (adUnitId != LovinAppOpen) return;
    appOpenLoadInProgress = false;
    Log::Warning("MAX app-open failed to load: " + errorInfo.message);
}

void Ads_Manager::OnAppOpenDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (adUnitId != LovinAppOpen) return;
    Log::Info("MAX app-open displayed.");
    AppOpenDisplayed.Invoke();
}

// The lock is released before AppOpenPresentationEnded is raised, so a listener that continues the
// game at this signal finds no ad showing.
void Ads_Manager::OnAppOpenDismissedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (adUnitId != LovinAppOpen) return;
    ResumeAfterAd();
    EndFullscreenPresentation();
    AppOpenPresentationEnded.Invoke();
    ScheduleAdLoad(&Ads_Manager::LoadAppOpen);
}

// Raises the same end signal as a normal close, so code that waits for the ad to finish is not
// left waiting when it could not be displayed.
void Ads_Manager::OnAppOpenDisplayFailedEvent(const std::string& adUnitId,
                                              const engine::MediationErrorInfo& errorInfo,
                                              const engine::MediationAdInfo&) {
    if (adUnitId != LovinAppOpen) return;
    Log::Warning("MAX app-open failed to display: " + errorInfo.message);
    EndFullscreenPresentation();
    AppOpenPresentationEnded.Invoke();
    ScheduleAdLoad(&Ads_Manager::LoadAppOpen);
}

void Ads_Manager::OnAppOpenClickedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("AppOpen AD is Clicked");
}

bool Ads_Manager::IsAppOpenAdAvailable() const {
    // Instants, not wall readings, so that a change of the clocks never stretches the 4 hours.
    return appOpenAd && appOpenAd->CanShowAd() && engine::WallClock::NowUtcTicks() < appOpenExpireTime;
}

// Gathers the conditions for a request. An ad that has expired does not count as available, so it
// no longer stands in the way of a new one.
bool Ads_Manager::AdmobAppOpenLoadAllowed() {
    return KVX_AdIDs::ifUseAppOpen && UseAdMobAppOpen() && isAdmobInitialized && !IsAppOpenAdAvailable() &&
           !appOpenLoadInProgress && !fullscreenAdShowing && !applicationPaused &&
           engine::Application::isFocused();
}

void Ads_Manager::LoadAdmobAppOpenAd() {
    if (!AdmobAppOpenLoadAllowed() || !Reachable()) return;
    Log::Info("QV >> Admob: AppOpen Ad : LoadRequest");
    LoadAdmobOpenAd(ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

// Repeats the checks of LoadAdmobAppOpenAd because it can also be called directly with another
// unit identifier. Skipping them would let it destroy a good ad.
void Ads_Manager::LoadAdmobOpenAd(const std::string& ID) {
    if (!AdmobAppOpenLoadAllowed() || !Reachable()) return;
    appOpenLoadInProgress = true;
    // What is left here has expired or cannot be shown; it is released before its successor is
    // requested.
    DestroyAppOpenAd();
    engine::Ref<Ads_Manager> self = this;
    SecondAdNetwork::Current().LoadAppOpen(
        ID, CreateAdRequest(),
        [self, ID](std::shared_ptr<engine::SecondNetworkAd> ad, std::optional<engine::AdError> error) {
            if (self) self->OnAdmobAppOpenLoaded(ID, std::move(ad), error);
        });
}

void Ads_Manager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd = nullptr;
}

// Called once the request has ended, in success or not. The load flag is cleared first, so none of
// the early returns leaves it set.
void Ads_Manager::OnAdmobAppOpenLoaded(const std::string& ID, std::shared_ptr<engine::SecondNetworkAd> ad,
                                       const std::optional<engine::AdError>& error) {
    appOpenLoadInProgress = false;
    if (error) {
        Log::Info("QV >> Admob: AppOpen Ad : failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        Log::Info("QV >> Admob: AppOpen Ad : failed to load : ");
        return;
    }
    // The flags may have changed while the ad was loading. An ad that is no longer wanted is
    // destroyed at once and not kept.
    if (!UseAdMobAppOpen()) {
        ad->Destroy();
        return;
    }
    Log::Info("QV >> Admob: AppOpen Ad : loaded. Please background the app and return.");
    appOpenAd = std::move(ad);
    // The lifetime counts from the arrival of the ad, not from its request, so a slow load does
    // not use up part of it.
    appOpenExpireTime = engine::WallClock::NowUtcTicks() + APPOPEN_TIMEOUT_TICKS;
    engine::Ref<Ads_Manager> self = this;
    // As with interstitials, the paid handler must not own the ad that stores it.
    std::weak_ptr<engine::SecondNetworkAd> weak = appOpenAd;
    engine::SecondNetworkAd& held = *appOpenAd;
    held.onAdFullScreenContentOpened.Add([self] {
        if (!self) return;
        Log::Info("QV >> Admob: AppOpen Ad : opened : ");
        self->AppOpenDisplayed.Invoke();
    });
    held.onAdFullScreenContentClosed.Add([self] {
        if (!self) return;
        Log::Info("QV >> Admob: AppOpen Ad : closed : ");
        self->EndFullscreenPresentation();
        self->AppOpenPresentationEnded.Invoke();
        // Dropping the used ad makes IsAppOpenAdAvailable false, so the load scheduled next is not
        // refused on its account.
        self->DestroyAppOpenAd();
        self->ScheduleAdLoad(&Ads_Manager::LoadAdmobAppOpenAd);
    });
    held.onAdImpressionRecorded.Add([self] {
        if (self) Log::Info("QV >> Admob: App open ad recorded an impression : ");
    });
    held.onAdClicked.Add([self] {
        if (self) Log::Info("QV >> Admob: App open ad recorded a click : ");
    });
    // Does the same as closing: lock released, end signalled, ad dropped, load scheduled. Code
    // waiting for AppOpenPresentationEnded therefore goes on in both cases.
    held.onAdFullScreenContentFailed.Add([self](const engine::AdError& e) {
        if (!self) return;
        Log::Info("QV >> Admob: App open ad failed to show with error: " + e.message);
        self->EndFullscreenPresentation();
        self->AppOpenPresentationEnded.Invoke();
        self->DestroyAppOpenAd();
        self->ScheduleAdLoad(&Ads_Manager::LoadAdmobAppOpenAd);
    });
    held.onAdPaid.Add([self, weak, ID](const engine::AdValue& value) {
        if (!self) return;
        Log::Info(fmt::format("{0} (currency: {1}, value: {2}", "App open ad received a paid event.",
                              value.currencyCode, value.value));
        auto ad = weak.lock();
        std::optional<engine::AdapterResponseInfo> adapter;
        if (ad) adapter = ad->GetResponseInfo().loadedAdapterResponseInfo;
        self->OnAdmobAdRevenuePaidEvent(value, adapter, ID, "AppOpen");
    });
    if (firstOpen && IsAppOpenAdAvailable()) {
        firstOpen = false;
        Log::Info("FirstOpen AppOpen Ad");
    }
}

bool Ads_Manager::TryShowAdMobAppOpen() {
    if (!KVX_AdIDs::ifUseAppOpen || !UseAdMobAppOpen() || !isAdmobInitialized || !Reachable()) return false;
    Log::Info("QV >> Admob: AppOpen Ad:ShowCall");
    // Covers an ad that is missing, not showable or expired. The load is requested before the lock
    // is taken, since LoadAdmobAppOpenAd refuses while a full-screen ad is marked as showing.
    if (!IsAppOpenAdAvailable()) {
        Log::Info("QV >> Admob: AppOpen Ad: No Ad Loaded");
        LoadAdmobAppOpenAd();
        return false;
    }
    if (!TryBeginFullscreenPresentation()) return false;
    // Tested again under the lock, because the ad can expire between the two tests; the code after
    // the block then gives the lock back.
    if (IsAppOpenAdAvailable()) {
        Log::Info("QV >> Admob: AppOpen Ad:WillDisplay");
        DesignEvent("appOpen_shown_admob_dw");
        try {
            appOpenAd->Show();
            return true;
        } catch (const std::exception& e) {
            Log::Exception(e.what(), this);
            EndFullscreenPresentation();
            // An ad whose show call threw is not offered again; it is dropped so that the
            // scheduled load can fetch another.
            DestroyAppOpenAd();
            ScheduleAdLoad(&Ads_Manager::LoadAdmobAppOpenAd);
            return false;
        }
    }
    EndFullscreenPresentation();
    ScheduleAdLoad(&Ads_Manager::LoadAdmobAppOpenAd);
    return false;
}

// ---- banners and the medium rectangle

Ads_Manager::BannerSlot Ads_Manager::Slot(int number) {
    // Builds a view onto one banner's members, so that a single set of methods serves both
    // banners. What those methods write through the slot has to reach the manager, since the next
    // event builds a new one. The values stand in the order of BannerSlot's fields, so a field
    // added there needs its place in both lists. A number other than 1 gives the second banner.
    if (number == 1) {
        return {1,
                LovinBanner,
                _BannerPosition,
                ADMOB_ID.ADMOB_BANNER_AD_ID,
                wantBanner1Visible,
                isBannerShowing,
                maxBanner1Ready,
                shouldShowAdmobBanner1,
                banner1RetryAttempt,
                lastMaxBanner1RecreateTime,
                banner,
                smallBannerStatus,
                isSmallBannerLoaded,
                bannerSize,
                AdmobBannerPos,
                "",
                "smallBanner",
                "banner_shown_right_dw"};
    }
    return {2,
            LovinBanner2,
            _BannerPosition2,
            ADMOB_ID.ADMOB_BANNER2_AD_ID,
            wantBanner2Visible,
            isBanner2Showing,
            maxBanner2Ready,
            shouldShowAdmobBanner2,
            banner2RetryAttempt,
            lastMaxBanner2RecreateTime,
            banner2,
            smallBanner_2Status,
            isSmallBanner_2Loaded,
            banner2Size,
            AdmobBanner2Pos,
            "2",
            "smallBanner2",
            "banner_shown_left_dw"};
}

// One set of listeners serves both banners; the handlers tell them apart by unit identifier.
// Attached first, so the loads started at the end are heard.
void Ads_Manager::InitializeSmallBanner() {
    engine::MediationEvents& e = AdMediation::Current().Events(AdFormat::Banner);
    Attach(e.loaded, bannerListeners.loaded, &Ads_Manager::OnBannerAdLoadedEvent);
    Attach(e.loadFailed, bannerListeners.loadFailed, &Ads_Manager::OnBannerAdLoadFailedEvent);
    Attach(e.clicked, bannerListeners.clicked, &Ads_Manager::OnBannerAdClickedEvent);
    Attach(e.revenuePaid, bannerListeners.revenue, &Ads_Manager::OnAdRevenuePaidEventBanner);
    LoadSmallBanner();
    LoadSmallBanner2();
}

void Ads_Manager::LoadSmallBanner() {
    if (!KVX_AdIDs::IfUseSmallBanner) return;
    Log::Info("Initialized Banner");
    CreateMaxBanner(Slot(1));
}

void Ads_Manager::LoadSmallBanner2() {
    if (!KVX_AdIDs::IfUseSmallBanner) return;
    Log::Info("Initialized Banner2");
    CreateMaxBanner(Slot(2));
}

// Hidden until it loads; the SDK loads and refreshes it by itself.
void Ads_Manager::CreateMaxBanner(BannerSlot slot) {
    AdMediation& sdk = AdMediation::Current();
    // Used for the first creation, for a banner that keeps failing and for a change of position.
    // It uses the slot's current position, and the two callers that replace a banner destroy the
    // old one beforehand.
    sdk.CreateAdView(AdFormat::Banner, slot.maxUnit, slot.maxPosition);
    sdk.HideAdView(AdFormat::Banner, slot.maxUnit);
    sdk.SetAdViewBackgroundColor(AdFormat::Banner, slot.maxUnit, engine::Color(0, 0, 0, 1));
}

void Ads_Manager::ShowSmallBanner() {
    ShowSmallBanner(Slot(1));
}

void Ads_Manager::ShowSmallBanner2() {
    ShowSmallBanner(Slot(2));
}

// The wish is recorded even when nothing can be shown yet; a banner that finishes loading later
// reads it and appears by itself. Callers therefore need not repeat the call.
void Ads_Manager::ShowSmallBanner(BannerSlot slot) {
    if (!KVX_AdIDs::IfUseSmallBanner) return;
    slot.wantVisible = true;
    // AdMob steps in only while MAX has no banner and has been marked as failing. MAX's own banner
    // is shown further down and only if it is ready, so one slot does not show both.
    if (!slot.maxReady && slot.shouldShowAdmob) ShowAdmobBannerIfReadyElseRequest(slot);
    if (!Reachable() || !slot.maxReady) return;
    AdMediation::Current().ShowAdView(AdFormat::Banner, slot.maxUnit);
    Log::Info(std::string("Show Banner") + slot.suffix);
}

void Ads_Manager::ShowAdmobBannerIfReadyElseRequest(BannerSlot slot) {
    if (slot.viewLoaded && slot.view)
        ShowAdmobSmallBanner(slot);
    else
        LoadAdmobSmallBanner(slot);
}

void Ads_Manager::HideSmallBanner() {
    HideSmallBanner(Slot(1));
}

void Ads_Manager::HideSmallBanner2() {
    HideSmallBanner(Slot(2));
}

// Clears the wish first, so a load that ends later stays hidden. Both networks' banners are
// hidden, as either may be the one on screen; neither is destroyed, so showing again needs no new
// load.
void Ads_Manager::HideSmallBanner(BannerSlot slot) {
    slot.wantVisible = false;
    AdMediation::Current().HideAdView(AdFormat::Banner, slot.maxUnit);
    if (slot.view) slot.view->Hide();
    Log::Info(std::string("Hide Banner") + slot.suffix);
}

// Slot 1 is tested first, so with equal unit identifiers every event is slot 1's.
void Ads_Manager::OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (adUnitId == LovinBanner)
        OnMaxBannerLoaded(Slot(1));
    else if (adUnitId == LovinBanner2)
        OnMaxBannerLoaded(Slot(2));
}

// MAX has priority: as soon as its banner loads, the AdMob view in the same slot is hidden and no
// longer offered. That view is kept for the next time MAX fails.
void Ads_Manager::OnMaxBannerLoaded(BannerSlot slot) {
    Log::Info(fmt::format("MaxBanner{} ad loaded", slot.number));
    slot.retryAttempt = 0;
    // The `showing` flag follows the load and not what is on screen: it becomes true here even if
    // the banner is hidden a few lines below.
    slot.showing = slot.maxReady = true;
    slot.shouldShowAdmob = false;
    if (slot.view) {
        Log::Info(fmt::format("QV >> Admob:{}:Hide", slot.viewName));
        slot.view->Hide();
    }
    AdMediation& sdk = AdMediation::Current();
    // The slot may have been hidden while the load was running, so the wish decides. The shown
    // event is sent only for a load that finds the banner wanted.
    if (slot.wantVisible) {
        sdk.ShowAdView(AdFormat::Banner, slot.maxUnit);
        DesignEvent(slot.shownEvent);
    } else {
        sdk.HideAdView(AdFormat::Banner, slot.maxUnit);
    }
}

void Ads_Manager::OnBannerAdLoadFailedEvent(const std::string& adUnitId,
                                            const engine::MediationErrorInfo& errorInfo) {
    if (adUnitId == LovinBanner)
        OnMaxBannerFailed(Slot(1), errorInfo);
    else if (adUnitId == LovinBanner2)
        OnMaxBannerFailed(Slot(2), errorInfo);
}

// A failure does two things: it brings in AdMob for this slot at once, if that is allowed, and it
// counts towards making the MAX banner anew.
void Ads_Manager::OnMaxBannerFailed(BannerSlot slot, const engine::MediationErrorInfo& errorInfo) {
    Log::Info(fmt::format("MaxBanner{} failed: {}", slot.number, errorInfo.code));
    slot.showing = slot.maxReady = false;
    ++slot.retryAttempt;
    if (KVX_AdIDs::UseAdmobBanner) {
        // Marked even when the banner is hidden at the moment, so that a later ShowSmallBanner
        // goes to AdMob directly.
        slot.shouldShowAdmob = true;
        if (slot.wantVisible) ShowAdmobBannerIfReadyElseRequest(slot);
    } else {
        slot.shouldShowAdmob = false;
    }
    // A banner that keeps failing is made anew, but at most once a minute.
    const double now = engine::Time::timeAsDouble();
    // If the last rebuild was at 100 seconds, a failure at 130 gives 30 and is only counted. The
    // count is not reset by that, so the first failure after 160 rebuilds the banner if the count
    // is still high enough.
    if (slot.retryAttempt >= MaxFailsBeforeFallback && now - slot.lastRecreateTime > 60.0) {
        Log::Info(fmt::format("Recreating MAX Banner{} (rate-limited)", slot.number));
        slot.retryAttempt = 0;
        // Stamp and counter are set before the rebuild, so a failure reported during it does not
        // start another.
        slot.lastRecreateTime = now;
        if (KVX_AdIDs::IfUseSmallBanner) {
            Log::Info(fmt::format("Force retry MAX Banner{}...", slot.number));
            AdMediation& sdk = AdMediation::Current();
            sdk.HideAdView(AdFormat::Banner, slot.maxUnit);
            sdk.DestroyAdView(AdFormat::Banner, slot.maxUnit);
            // The new banner starts hidden; OnMaxBannerLoaded shows it if the slot is still
            // wanted.
            CreateMaxBanner(slot);
        }
    }
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("Banner ad clicked");
}

void Ads_Manager::LoadAdmobSmallBanner() {
    LoadAdmobSmallBanner(Slot(1));
}

void Ads_Manager::LoadAdmobSmallBanner2() {
    LoadAdmobSmallBanner(Slot(2));
}

// A view that exists but has not loaded, such as one whose request failed, does not stop a new
// request; a loaded one or a running request does. The refusal is logged as "No Request
// Generated".
void Ads_Manager::LoadAdmobSmallBanner(BannerSlot slot) {
    const bool readyView = slot.view && slot.viewLoaded;
    if (!isAdmobInitialized || readyView || slot.status == AdLoadingStatus::Loading ||
        !KVX_AdIDs::IfUseSmallBanner || !KVX_AdIDs::UseAdmobBanner) {
        Log::Info(fmt::format("QV >> Admob:{}: No Request Generated", slot.viewName));
        return;
    }
    if (!Reachable()) return;
    Log::Info(fmt::format("QV >> Admob:{}:LoadRequest", slot.viewName));
    slot.status = AdLoadingStatus::Loading;
    // The new view replaces the old one, so a slot never has two.
    if (slot.view) {
        Log::Info(fmt::format("QV >> Admob:{} : Destroyed", slot.viewName));
        slot.view->Destroy();
        slot.view = nullptr;
        slot.viewLoaded = false;
        slot.status = AdLoadingStatus::NotLoaded;
    }
    slot.view = SecondAdNetwork::Current().CreateBannerView(slot.admobUnit, slot.size, slot.position);
    // Handlers are attached between creation and LoadAd, so even a result that comes at once is
    // heard.
    AttachAdmobBannerHandlers(slot.number, *slot.view);
    slot.view->LoadAd(CreateAdRequest());
}

// Takes the slot's number and not the slot itself: the handlers outlive this call and look up the
// slot's state afresh for each event.
void Ads_Manager::AttachAdmobBannerHandlers(int number, engine::SecondNetworkBannerView& view) {
    engine::Ref<Ads_Manager> self = this;
    // Kept only to compare addresses and never dereferenced, so it does no harm after the view has
    // been destroyed.
    const engine::SecondNetworkBannerView* which = &view;
    // Events reach the manager only while it lives and only for the slot's current view.
    auto current = [self, number, which]() -> Ads_Manager* {
        Ads_Manager* m = self.get();
        if (!m) return nullptr;
        return m->Slot(number).view.get() == which ? m : nullptr;
    };
    const std::string name = number == 1 ? "smallBanner" : "smallBanner2";
    view.onBannerAdLoaded.Add([current, number, name] {
        Ads_Manager* m = current();
        if (!m) return;
        BannerSlot slot = m->Slot(number);
        Log::Info("QV >> Admob:" + name + ":Loaded.");
        slot.status = AdLoadingStatus::Loaded;
        slot.viewLoaded = true;
        // The situation may have changed during the load: the slot may have been hidden or MAX may
        // have delivered. Unless AdMob is still needed, the view is hidden but kept as loaded for
        // later use.
        if (slot.wantVisible && slot.shouldShowAdmob && !slot.maxReady)
            slot.view->Show();
        else
            slot.view->Hide();
    });
    view.onBannerAdLoadFailed.Add([current, number, name](const engine::AdError& error) {
        Ads_Manager* m = current();
        if (!m) return;
        BannerSlot slot = m->Slot(number);
        Log::Info("QV >> Admob:" + name + ":NoInventory :: " + error.message);
        // With viewLoaded false and a status other than Loading, the next request is let through
        // and replaces this view.
        slot.status = AdLoadingStatus::NoInventory;
        slot.viewLoaded = false;
    });
    view.onAdImpressionRecorded.Add([current, name] {
        if (!current()) return;
        Log::Info("QV >> Admob:" + name + ":Displayed");
        Log::Info("QV >> Admob:" + name + ":Displayed recorded an impression");
    });
    view.onAdClicked.Add([current, name] {
        if (current()) Log::Info("QV >> Admob:" + name + " : Click.");
    });
    view.onAdFullScreenContentOpened.Add([current, name] {
        if (current()) Log::Info("QV >> Admob:" + name + " : Opening.");
    });
    view.onAdFullScreenContentClosed.Add([current, name] {
        if (current()) Log::Info("QV >> Admob:" + name + " : Closed.");
    });
    view.onAdPaid.Add([current, number](const engine::AdValue& value) {
        Ads_Manager* m = current();
        if (!m) return;
        BannerSlot slot = m->Slot(number);
        Log::Info(fmt::format(
            "{0} (currency: {1}, value: {2}",
            number == 1 ? "Banner ad received a paid event." : "Banner2 ad received a paid event.",
            value.currencyCode, value.value));
        // The view can be used without a null test, since current() has just confirmed that the
        // slot still holds this very view.
        const engine::ResponseInfo response = slot.view->GetResponseInfo();
        m->OnAdmobAdRevenuePaidEvent(value, response.loadedAdapterResponseInfo, slot.admobUnit, "Banner");
    });
}

void Ads_Manager::ShowAdmobSmallBanner() {
    ShowAdmobSmallBanner(Slot(1));
}

void Ads_Manager::ShowAdmobSmallBanner2() {
    ShowAdmobSmallBanner(Slot(2));
}

// Does nothing while MAX has a banner ready, even on a direct call, so that the two networks'
// banners do not lie over each other.
void Ads_Manager::ShowAdmobSmallBanner(BannerSlot slot) {
    if (slot.maxReady || !KVX_AdIDs::IfUseSmallBanner || !KVX_AdIDs::UseAdmobBanner ||
        !(isAdmobBannerInitialized && isAdmobInitialized) || !Reachable())
        return;
    Log::Info(fmt::format("QV >> Admob:{}:ShowCall", slot.viewName));
    if (slot.view) {
        Log::Info(fmt::format("QV >> Admob:{}:Hide Previous", slot.viewName));
        slot.view->Hide();
        Log::Info(fmt::format("QV >> Admob:{}:WillDisplay", slot.viewName));
        slot.view->Show();
        // Applies a place chosen through SetBannerPos or SetBanner2Pos after the view was made.
        slot.view->SetPosition(slot.position);
    } else {
        Log::Info(fmt::format("QV >> Admob:{}: No Ad Loaded", slot.viewName));
        LoadAdmobSmallBanner(slot);
    }
}

void Ads_Manager::ResetBannerPos(engine::AdViewPosition pos) {
    ResetBannerPos(Slot(1), pos);
}

void Ads_Manager::ResetBanner2Pos(engine::AdViewPosition pos) {
    ResetBannerPos(Slot(2), pos);
}

// Moves a MAX banner by destroying it and making it again at the new place. It comes back hidden,
// and the next load event shows it if the slot is wanted.
void Ads_Manager::ResetBannerPos(BannerSlot slot, engine::AdViewPosition pos) {
    // Stored in the slot first, because CreateMaxBanner reads the position from there, now and at
    // any later rebuild.
    slot.maxPosition = pos;
    AdMediation& sdk = AdMediation::Current();
    sdk.HideAdView(AdFormat::Banner, slot.maxUnit);
    sdk.DestroyAdView(AdFormat::Banner, slot.maxUnit);
    CreateMaxBanner(slot);
    Log::Info(std::string("Show Banner") + slot.suffix + " on New Position");
}

bool Ads_Manager::SetAdmobPosition(BannerPos Pos, engine::AdPosition& code) {
    // The network numbers its positions top, bottom, top left, top right, bottom left, bottom right.
    static constexpr engine::AdPosition kCodes[] = {
        engine::AdPosition::Top,    engine::AdPosition::TopLeft,    engine::AdPosition::TopRight,
        engine::AdPosition::Bottom, engine::AdPosition::BottomLeft, engine::AdPosition::BottomRight};
    // The table is indexed by the number of the game's own value, whose order differs from the
    // network's. Index 3 gives Bottom, which the network lists second, so a plain cast would pick
    // the wrong place.
    const int index = static_cast<int>(Pos);
    // A number outside the six entries returns false and leaves `code` as it was, so the earlier
    // position stays in force.
    if (index < 0 || index > 5) return false;
    code = kCodes[index];
    return true;
}

// Changes only the stored position. A view already on screen stays where it is until it is next
// shown through ShowAdmobSmallBanner.
void Ads_Manager::SetBannerPos(BannerPos Pos) {
    SetAdmobPosition(Pos, AdmobBannerPos);
}

void Ads_Manager::SetBanner2Pos(BannerPos Pos) {
    SetAdmobPosition(Pos, AdmobBanner2Pos);
}

void Ads_Manager::InitializeMediumBanner() {
    engine::MediationEvents& e = AdMediation::Current().Events(AdFormat::MRec);
    Attach(e.loaded, mrecListeners.loaded, &Ads_Manager::OnMRecAdLoadedEvent);
    Attach(e.loadFailed, mrecListeners.loadFailed, &Ads_Manager::OnMRecAdLoadFailedEvent);
    Attach(e.clicked, mrecListeners.clicked, &Ads_Manager::OnMRecAdClickedEvent);
    Attach(e.revenuePaid, mrecListeners.revenue, &Ads_Manager::OnAdRevenuePaidEventBannerMRec);
}

void Ads_Manager::LoadMediumBanner() {
    Log::Info("Initial MRec AppLovin");
    AdMediation::Current().CreateAdView(AdFormat::MRec, LovinMRec, _MRecPosition);
}

// Recorded only: a load after an early ShowMediumBanner does not show it.
void Ads_Manager::OnMRecAdLoadedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("MRec ad loaded");
    // Means that a rectangle is loaded, not that it is visible: ShowMediumBanner requires it
    // before showing, and HideMRec does not clear it.
    isMRecShowing = true;
    DesignEvent("medium_banner_shown_dw");
}

void Ads_Manager::OnMRecAdLoadFailedEvent(const std::string&, const engine::MediationErrorInfo& errorInfo) {
    Log::Info("MRec ad failed to load with error code: " + errorInfo.code);
    isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {
    Log::Info("MRec ad clicked");
}

// A call before the rectangle has loaded has no effect and is not remembered, unlike with the
// small banners; the caller has to ask again.
void Ads_Manager::ShowMediumBanner() {
    if (!KVX_AdIDs::IfUseMRec || !Reachable() || !isMRecShowing) return;
    Log::Info("Show MRec AppLovin");
    AdMediation::Current().ShowAdView(AdFormat::MRec, LovinMRec);
}

void Ads_Manager::HideMRec() {
    Log::Info("Hide MRec AppLovin");
    AdMediation::Current().HideAdView(AdFormat::MRec, LovinMRec);
}

// Moves the existing view in place, with no new load. It ends with the rectangle shown, even if it
// was hidden before the call.
void Ads_Manager::ResetMediumBannerPos(engine::AdViewPosition pos) {
    AdMediation& sdk = AdMediation::Current();
    sdk.HideAdView(AdFormat::MRec, LovinMRec);
    _MRecPosition = pos;
    sdk.UpdateAdViewPosition(AdFormat::MRec, LovinMRec, pos);
    sdk.ShowAdView(AdFormat::MRec, LovinMRec);
    Log::Info("Show MRec on New Position");
}

// ---- paid impressions

// The remote multiplier, read as a 32-bit number in the invariant style: blanks around it, an
// optional sign, a decimal point and an exponent, nothing else ("1,5" and "1,000" are not numbers).
// Text that is no number, and a number that is not finite in 32 bits ("nan", "Infinity", "1e39"),
// count as 1.
double Ads_Manager::RevenueMultiplier() {
    const std::string& text = KVX_AdIDs::revenue_multiplier;
    constexpr const char* kBlanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kBlanks);
    // Empty text or nothing but blanks leaves the revenue unchanged.
    if (first == std::string::npos) return 1.0;
    const auto last = text.find_last_not_of(kBlanks);
    // `last` is the index of the final character itself, hence the 1: for " 2 " both indices are 1
    // and the length is 1. The view points into the configured string, which is not changed while
    // it is read.
    std::string_view number(text.data() + first, last - first + 1);
    // std::from_chars does not accept a leading plus sign, so it is removed here: "+1.5" is read
    // as "1.5". A second sign is refused, since "+-2" would otherwise pass as -2.
    if (number.front() == '+') {
        number.remove_prefix(1);
        if (number.empty() || number.front() == '+' || number.front() == '-') return 1.0;
    }
    float value = 0;
    const char* end = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    // The pointer test demands that the whole text was used: "1,5" stops at the comma after
    // reading 1 and yields 1.0 for that reason. "1e39" sets the error code, and "nan" parses but
    // is not finite. Zero and negative numbers are accepted as written.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 1.0;
    // The value keeps its 32-bit precision when widened, so "0.1" becomes about 0.1000000015.
    return static_cast<double>(value);
}

namespace {

// A network that reports a revenue that is not a number: nothing goes to either service.
bool ReportableRevenue(double value, const std::string& format, const std::string& network) {
    if (std::isfinite(value)) return true;
    Log::Warning("Ad revenue of " + format + " from " + network +
                 " is not a finite number; the impression is not reported.");
    return false;
}

}  // namespace

// Common path for the five MAX revenue listeners, which differ only in the two switches: whether a
// line with the raw figures is logged and whether a design event naming the unit is sent.
void Ads_Manager::ReportMediationRevenue(const std::string& adUnitId,
                                         const engine::MediationAdInfo& impressionData, bool logFormatLine,
                                         bool designEvent) {
    const double multiplier = RevenueMultiplier();
    // Both services receive the scaled figure: a revenue of 0.002 with a multiplier of 1.5 is
    // reported as 0.003. The log line shows the unscaled 0.002.
    const double value = multiplier * impressionData.revenue;
    const std::vector<engine::AnalyticsParameter> params{{"ad_platform", std::string("AppLovin")},
                                                         {"ad_source", impressionData.networkName},
                                                         {"ad_unit_name", impressionData.adUnitIdentifier},
                                                         {"ad_format", impressionData.adFormat},
                                                         {"value", value},
                                                         {"currency", std::string("USD")}};
    if (logFormatLine) {
        Log::Error("Format:" + impressionData.adFormat + " Netwok:" + impressionData.networkName + " rev:" +
                   fmt::format("{}", impressionData.revenue) + " ID:" + impressionData.adUnitIdentifier);
    }
    // Placed ahead of the first send, so an impression goes either to both services or to neither.
    if (!ReportableRevenue(value, impressionData.adFormat, impressionData.networkName)) return;
    engine::AnalyticsService::Current().LogEvent("ad_impression", params);
    if (designEvent) DesignEvent("Max:" + adUnitId);
    engine::AdRevenueRecord record;
    record.monetizationNetwork = impressionData.networkName;
    record.mediationNetwork = engine::AttributionMediationNetwork::MediationSdk;
    record.revenue = value;
    record.currency = "USD";
    record.additionalParameters = {{"ad_unit", impressionData.adUnitIdentifier},
                                   {"ad_type", impressionData.adFormat}};
    engine::AttributionService::Current().LogAdRevenue(record);
}

void Ads_Manager::OnAdRevenuePaidEventBanner(const std::string& adUnitId,
                                             const engine::MediationAdInfo& data) {
    ReportMediationRevenue(adUnitId, data, false, false);
}

void Ads_Manager::OnAdRevenuePaidEventBannerMRec(const std::string& adUnitId,
                                                 const engine::MediationAdInfo& data) {
    ReportMediationRevenue(adUnitId, data, true, false);
}

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& data) {
    ReportMediationRevenue(adUnitId, data, false, true);
}

void Ads_Manager::OnAdRevenuePaidEventAppOpen(const std::string& adUnitId,
                                              const engine::MediationAdInfo& data) {
    ReportMediationRevenue(adUnitId, data, true, false);
}

void Ads_Manager::OnAdRevenuePaidEventRewarded(const std::string& adUnitId,
                                               const engine::MediationAdInfo& data) {
    ReportMediationRevenue(adUnitId, data, false, false);
}

// Counterpart for AdMob, whose interstitial, app-open and banner handlers all report here. Without
// a value, adapter details or a unit identifier nothing is sent.
void Ads_Manager::OnAdmobAdRevenuePaidEvent(const std::optional<engine::AdValue>& adValue,
                                            const std::optional<engine::AdapterResponseInfo>& adapterInfo,
                                            const std::string& adUnitId, const std::string& AdName) {
    if (!adValue || !adapterInfo || adUnitId.empty()) {
        Log::Info("AdValue or AdapterResponseInfo is null");
        return;
    }
    const double multiplier = RevenueMultiplier();
    // The network's figure is divided by a million: 2500 with a multiplier of 1 gives 0.0025. It
    // is converted to double first, because dividing as an integer would lose the fraction.
    const double value = multiplier * (static_cast<double>(adValue->value) / 1000000.0);
    if (!ReportableRevenue(value, AdName, adapterInfo->adSourceName)) return;
    // The flag governs the analytics event alone; the attribution record below is sent either way.
    if (KVX_AdIDs::Ifsend_admob_duplicate_revenue) {
        engine::AnalyticsService::Current().LogEvent("ad_impression",
                                                     {{"ad_platform", std::string("AdMob")},
                                                      {"ad_source", adapterInfo->adSourceName},
                                                      {"ad_unit_name", adUnitId},
                                                      {"ad_format", AdName},
                                                      {"value", value},
                                                      {"currency", adValue->currencyCode}});
    }
    engine::AdRevenueRecord record;
    record.monetizationNetwork = adapterInfo->adSourceName;
    record.mediationNetwork = engine::AttributionMediationNetwork::SecondNetwork;
    record.revenue = value;
    // The record is in the paid value's own currency; "USD" only when the network names none.
    record.currency = adValue->currencyCode.empty() ? "USD" : adValue->currencyCode;
    record.additionalParameters = {{"ad_unit", adUnitId}, {"ad_type", AdName}};
    engine::AttributionService::Current().LogAdRevenue(record);
}
