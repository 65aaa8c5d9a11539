#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/services/AnalyticsService.h"

// The boot scene's handler: starts analytics and remote configuration, registers the remote
// defaults, fetches and activates them, copies them into KVX_AdIDs and hands the app over to
// "Splash" (as soon as the values are in, or when the start-up time-out runs out). Its event
// methods are how the game reports analytics events. One persistent instance.
class KVX_FirebaseHandler final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(KVX_FirebaseHandler, 0)
    PLEXO_SINGLE_INSTANCE()

    static KVX_FirebaseHandler* Instance();
    // Remote values have been fetched and activated; set once per run.
    static inline bool FetchDataComplete = false;
    // Process-wide state back to a fresh run (tests).
    static void ResetForNewRun();

    // Analytics collection has been enabled; the event methods do nothing until then.
    bool firebaseInitialized = false;

    // The hand-off to "Splash"; safe to call more than once.
    void RestartScene();
    // Copies the activated values into KVX_AdIDs.
    void StoreRemoteValues();
    // A run that starts past the boot scene with values its server serves: registers the remote
    // defaults under the default key names, lets `activate` activate what the server serves, and
    // copies the values into KVX_AdIDs as an activated fetch would.
    static void ApplyServedValuesWithoutBoot(const std::function<void()>& activate);

    void DesignEvent(const std::string& world);
    void LogEventPlay(const std::string& world);
    void Analytics_DesignEvent(const std::string& _event);
    void Analytics_ProgressionEvent_Mode(const std::string& world, int mode);
    void Analytics_ProgressionEvent_Level(int mode, int level);
    void Analytics_ProgressionEvent_GamePlay(const std::string& word, int mode, int level);
    void Analytics_ProgressionEvent_StartWorking(const std::string& word, int mode, int level);
    void Analytics_ProgressionEvent_CheckPoint(const std::string& word, int mode, int level, int wayPoint,
                                               int checkPoint);
    void RewardedVideoComppleteEvent() {}
    void OnRewardedVideoDisplayEvent() {}

    engine::DependencyStatus dependencyStatusValue() const { return dependencyStatus; }
    bool remoteConfigInitialized() const { return isFirebaseRemoteConfigInit; }

    // Set with the scene: real seconds after the SDK start before "Splash" loads without remote
    // values (at least 1).
    float startupInitializationTimeout = 3.0f;

    // Remote Config Keys: the key names, set with the scene. Registering, fetching and copying
    // all go through them.
    std::string AppOpenAfterRewardedOccurance = "AppOpenAfterRewardedOccurance";
    std::string IfNeedAppOpen = "IfNeedAppOpen";
    std::string revenue_multiplier = "revenue_multiplier";
    std::string IfneedBanner = "IfneedBanner";
    std::string idle_ad_time = "idle_ad_time";
    std::string Ifsend_admob_duplicate_revenue = "Ifsend_admob_duplicate_revenue";
    std::string Ifsend_max_duplicate_revenue = "Ifsend_max_duplicate_revenue";
    std::string App_open_percent = "App_open_percent";
    std::string App_open_count = "App_open_count";
    std::string App_open_percent_For_Inter = "percent_For_Inter";
    std::string App_open_count_For_InterCross = "App_open_count_For_InterCross";
    std::string UseSmallBannerFullGame = "banner";
    std::string UseMRecFullGame = "MRec";
    std::string UseInetstitialFullGame = "Interstitial";
    std::string UseAppOpenFullGame = "UseOppenAppAds";
    std::string restart_Count = "restart_count";
    std::string IntersitialCount = "IntersitialCount";
    std::string isFirstIntersitialMax = "isFirstIntersitialMax";
    std::string isSecondIntersitialMax = "isSecondIntersitialMax";
    std::string isThirdIntersitialMax = "isThirdIntersitialMax";
    std::string isFourthIntersitialMax = "isFourthIntersitialMax";
    std::string isFifthIntersitialMax = "isFifthIntersitialMax";
    std::string isSixthIntersitialMax = "isSixthIntersitialMax";
    std::string isSeventhIntersitialMax = "isSeventhIntersitialMax";
    std::string showAppOpenBeforeInter = "showAppOpenBeforeInter";
    std::string UseadmobAppOpen = "UseadmobAppOpen";
    std::string UseMaxAppOpen = "UseMaxAppOpen";
    std::string UseAppOpenOnSplash = "UseAppOpenOnSplash";
    std::string UseAdmobBanner = "UseAdmobBanner";
    std::string UseAdmobInter = "UseAdmobInter";
    std::string isPreBuild = "isPreBuild";

    static constexpr const char* kSplashScene = "Splash";

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Launch();
    engine::Routine LoadSplash();
    void InitializeFirebase();
    void OnDependencies(engine::DependencyStatus status);
    void InitRemoteConfig();
    std::vector<std::pair<std::string, engine::RemoteValue>> RemoteDefaults() const;
    void OnDefaultsRegistered();
    void FetchDataAsync();
    void OnFetched(engine::FetchTaskResult result);
    void OnActivated();
    // The analytics event and log line of one event method, when collection is on.
    void Report(const std::string& eventName, const std::string& line);
    static void TraceSettings();

    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    bool isFirebaseRemoteConfigInit = false;
    bool splashLoadStarted = false;
    bool duplicate = false;
};
