/*
 * Boots the remote settings and then moves on to the splash scene, whether or not the settings
 * arrived. Two paths run side by side after Start: the SDK chain (dependencies, defaults, fetch,
 * activation, copying into KVX_AdIDs) and the wait in Launch, which ends on FetchDataComplete or
 * at a deadline. A chain step that fails logs and stops, so KVX_AdIDs keeps its earlier values and
 * the deadline brings the splash. The event methods build a name and pass it to Report, which
 * drops it until the dependencies have been found available.
 */
#include "game/ads/KVX_FirebaseHandler.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/PersistentSingleton.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_AdIDs.h"

using engine::Log;

namespace {

// Used for the log lines, where std::to_string would print a bool as 1 or 0.
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

KVX_FirebaseHandler* KVX_FirebaseHandler::Instance() {
    return PersistentSingleton<KVX_FirebaseHandler>::Instance();
}

// The flag both ends the wait in Launch and opens StoreRemoteValues. Left true from an earlier
// run, it would send Launch to the splash without waiting for the new fetch.
void KVX_FirebaseHandler::ResetForNewRun() {
    FetchDataComplete = false;
}

void KVX_FirebaseHandler::Awake() {
    // When the claim is refused, the flag makes Start return, so this object launches neither a
    // second SDK chain nor a second splash load.
    if (!PersistentSingleton<KVX_FirebaseHandler>::Claim(this)) {
        duplicate = true;
        return;
    }
    Log::Info("QV >> KVX_FirebaseHandler Awake, instance set.");
    TraceSettings();
}

void KVX_FirebaseHandler::OnDestroy() {
    PersistentSingleton<KVX_FirebaseHandler>::Release(this);
}

void KVX_FirebaseHandler::Start() {
    if (duplicate) return;
    StartRoutine(Launch());
}

// Starts the SDK chain, then polls once a frame until the values are in or the time is up.
// Reaching the deadline does not cancel the chain: if this handler still exists, a fetch that
// completes later still stores its values.
engine::Routine KVX_FirebaseHandler::Launch() {
    co_await engine::RealSeconds(0.25);
    InitializeFirebase();
    // The deadline is counted from after InitializeFirebase returns and is at least one second
    // away: a timeout of 0.3 gives 1.0, a timeout of 8 gives 8.
    const double deadline =
        engine::Time::realtimeAsDouble() + std::max(1.0, static_cast<double>(startupInitializationTimeout));
    while (true) {
        if (FetchDataComplete || engine::Time::realtimeAsDouble() >= deadline) {
            RestartScene();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// Loads the splash scene rather than reloading the current one. It does nothing when the splash is
// already active or its load has begun, so a repeated call cannot load it twice.
void KVX_FirebaseHandler::RestartScene() {
    if (splashLoadStarted || engine::SceneManager::GetActiveScene().name() == kSplashScene) return;
    splashLoadStarted = true;
    StartRoutine(LoadSplash());
}

engine::Routine KVX_FirebaseHandler::LoadSplash() {
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(kSplashScene);
    if (!load) {
        // Nothing is loading, so the mark is taken back; otherwise RestartScene would refuse a
        // later attempt.
        splashLoadStarted = false;
        Log::Error("Unable to start loading Splash scene.");
        co_return;
    }
    while (!load->isDone())
        co_await engine::NextFrame();
}

// ---- the SDK chain; every step after the first arrives through the main-thread queue

void KVX_FirebaseHandler::InitializeFirebase() {
    Log::Info("QV >> initializeFB: Checking Firebase dependencies...");
    // The answer can come after this handler has been destroyed, so the callback holds a Ref and
    // tests it instead of capturing a bare `this`. The later steps of the chain do the same.
    engine::Ref<KVX_FirebaseHandler> self = this;
    try {
        engine::AnalyticsService::Current().CheckAndFixDependencies([self](engine::DependencyStatus status) {
            if (self) self->OnDependencies(status);
        });
    } catch (const std::exception& e) {
        // An exception from the call is logged and goes no further, so it does not break off
        // Launch, which called this method and still has to bring up the splash at its deadline.
        Log::Error(std::string("QV >> initializeFB Exception: ") + e.what());
    }
}

// Any status but Available ends the chain here: firebaseInitialized stays false, so Report drops
// its events, and no defaults are registered and nothing is fetched.
void KVX_FirebaseHandler::OnDependencies(engine::DependencyStatus status) {
    dependencyStatus = status;
    if (status != engine::DependencyStatus::Available) {
        Log::Info(std::string("QV >> Could not resolve all Firebase dependencies: ") +
                  engine::DependencyStatusName(status));
        return;
    }
    Log::Info("QV >> Firebase dependencies available. Initializing Firebase...");
    Log::Info("QV >> Enabling data collection Firebase Analytics.");
    engine::AnalyticsService::Current().SetAnalyticsCollectionEnabled(true);
    // Set before the remote configuration starts, so events are sent from here on even if the
    // fetch later fails.
    firebaseInitialized = true;
    Log::Info("QV >> Initializing Firebase RemoteConfig...");
    InitRemoteConfig();
}

// The fetch is started from the callback, not from here, so the defaults are in place before any
// value is read. A key the server does not send then reads as its default.
void KVX_FirebaseHandler::InitRemoteConfig() {
    Log::Info("QV >> InitRemoteConfig: Setting RemoteConfig defaults...");
    engine::Ref<KVX_FirebaseHandler> self = this;
    engine::AnalyticsService::Current().SetDefaults(RemoteDefaults(), [self] {
        if (self) self->OnDefaultsRegistered();
    });
}

// Does the work of the chain in one call, without the dependency check, the fetch or the splash.
// The order matters: defaults first, then `activate` (which may be empty) to put served values
// over them, then both flags, without which StoreRemoteValues would refuse to copy.
void KVX_FirebaseHandler::ApplyServedValuesWithoutBoot(const std::function<void()>& activate) {
    KVX_FirebaseHandler keys;  // the key names as a handler has them by default
    engine::AnalyticsService::Current().SetDefaults(keys.RemoteDefaults(), nullptr);
    if (activate) activate();
    keys.isFirebaseRemoteConfigInit = true;
    FetchDataComplete = true;
    keys.StoreRemoteValues();
}

// The keys are this handler's string members, and StoreRemoteValues reads the same 31, so a new
// setting has to be added in both places. These defaults are not the built-in values of KVX_AdIDs:
// idle time is 60 here and 120 there, App_open_percent 100 against 40, IntersitialCount 3 against
// 5. The built-in value therefore holds until a fetch is activated, and after that a key the
// server leaves out takes the value given here.
std::vector<std::pair<std::string, engine::RemoteValue>> KVX_FirebaseHandler::RemoteDefaults() const {
    using V = engine::RemoteValue;
    return {
        {AppOpenAfterRewardedOccurance, V(int64_t{1})},
        {idle_ad_time, V(int64_t{60})},
        {App_open_percent, V(int64_t{100})},
        {App_open_percent_For_Inter, V(int64_t{100})},
        {App_open_count, V(int64_t{1})},
        {App_open_count_For_InterCross, V(int64_t{1})},
        {restart_Count, V(int64_t{1})},
        {IfNeedAppOpen, V(true)},
        {IfneedBanner, V(true)},
        {Ifsend_admob_duplicate_revenue, V(false)},
        {Ifsend_max_duplicate_revenue, V(false)},
        {UseSmallBannerFullGame, V(true)},
        {UseMRecFullGame, V(true)},
        {UseInetstitialFullGame, V(true)},
        {UseAppOpenFullGame, V(true)},
        {IntersitialCount, V(int64_t{3})},
        {isFirstIntersitialMax, V(true)},
        {isSecondIntersitialMax, V(true)},
        {isThirdIntersitialMax, V(true)},
        {isFourthIntersitialMax, V(true)},
        {isFifthIntersitialMax, V(true)},
        {isSixthIntersitialMax, V(true)},
        {isSeventhIntersitialMax, V(true)},
        {showAppOpenBeforeInter, V(false)},
        {UseadmobAppOpen, V(true)},
        {UseMaxAppOpen, V(false)},
        {UseAppOpenOnSplash, V(true)},
        {UseAdmobBanner, V(true)},
        {UseAdmobInter, V(true)},
        {isPreBuild, V(true)},
        {revenue_multiplier, V(std::string("1"))},
    };
}

void KVX_FirebaseHandler::OnDefaultsRegistered() {
    Log::Info("QV >> RemoteConfig defaults applied.");
    // The first of the two flags StoreRemoteValues asks for; OnActivated sets the second.
    isFirebaseRemoteConfigInit = true;
    Log::Info("QV >> Entering FetchRemoteData coroutine...");
    FetchDataAsync();
}

void KVX_FirebaseHandler::FetchDataAsync() {
    Log::Info("QV >> FetchDataAsync: starting FirebaseRemoteConfig.FetchAsync...");
    engine::Ref<KVX_FirebaseHandler> self = this;
    // No cache: every launch asks the server.
    engine::AnalyticsService::Current().Fetch(0.0, [self](engine::FetchTaskResult result) {
        if (self) self->OnFetched(result);
    });
}

// Checks twice: first how the task ended, then the status the service recorded for the fetch. A
// task that completed can still carry a Failure or Pending status, and just Success goes on to
// activation. On the other ways out FetchDataComplete is not set, so Launch waits for its
// deadline.
void KVX_FirebaseHandler::OnFetched(engine::FetchTaskResult result) {
    if (result == engine::FetchTaskResult::Cancelled) {
        Log::Info("QV >> Fetch canceled.");
        return;
    }
    if (result == engine::FetchTaskResult::Faulted) {
        Log::Info("QV >> Fetch encountered an error.");
        return;
    }
    Log::Info("QV >> Fetch completed successfully!");
    engine::AnalyticsService& sdk = engine::AnalyticsService::Current();
    const engine::RemoteConfigInfo info = sdk.Info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Success: {
            Log::Info(fmt::format("QV >> LastFetchStatus.Success (FetchTime: {0})", info.fetchTime));
            engine::Ref<KVX_FirebaseHandler> self = this;
            // The callback's bool is ignored: the active values are copied whichever answer comes.
            sdk.Activate([self](bool) {
                if (self) self->OnActivated();
            });
            break;
        }
        case engine::LastFetchStatus::Failure:
            Log::Info(std::string("QV >> LastFetchStatus.Failure: ") +
                      engine::FetchFailureReasonName(info.lastFetchFailureReason));
            break;
        case engine::LastFetchStatus::Pending:
            Log::Info("QV >> LastFetchStatus.Pending: Fetch still pending.");
            break;
    }
}

void KVX_FirebaseHandler::OnActivated() {
    Log::Info("QV >> RemoteConfig ActivateAsync completed.");
    // Must come before the call, since StoreRemoteValues returns early while the flag is false.
    // Launch cannot see the flag ahead of the values, because its routine and this callback both
    // run on the main thread.
    FetchDataComplete = true;
    StoreRemoteValues();
}

// Copies the active remote values into KVX_AdIDs, where the ad code reads them, then logs and
// traces the result. If either flag is missing it changes nothing and leaves a warning.
void KVX_FirebaseHandler::StoreRemoteValues() {
    Log::Info(fmt::format("QV >> StoreRemoteValues() called. Init={0}, Fetch={1}",
                          TrueFalse(isFirebaseRemoteConfigInit), TrueFalse(FetchDataComplete)));
    if (!isFirebaseRemoteConfigInit || !FetchDataComplete) {
        Log::Warning("QV >> Either Firebase isn't initialized or FetchDataComplete is false.");
        return;
    }
    engine::AnalyticsService& sdk = engine::AnalyticsService::Current();
    // On the right, the unqualified name is this handler's key string; on the left, the KVX_AdIDs
    // field of the same name is the setting.
    KVX_AdIDs::AppOpenAfterRewardedOccurance = sdk.GetLong(AppOpenAfterRewardedOccurance);
    KVX_AdIDs::idleAdTime = sdk.GetLong(idle_ad_time);
    KVX_AdIDs::App_open_percent = sdk.GetLong(App_open_percent);
    KVX_AdIDs::App_open_percent_For_Inter = sdk.GetLong(App_open_percent_For_Inter);
    KVX_AdIDs::App_open_count = sdk.GetLong(App_open_count);
    KVX_AdIDs::App_open_count_For_InterCross = sdk.GetLong(App_open_count_For_InterCross);
    KVX_AdIDs::restartCount = sdk.GetLong(restart_Count);
    KVX_AdIDs::IfNeedAppOpen = sdk.GetBool(IfNeedAppOpen);
    KVX_AdIDs::IfneedBanner = sdk.GetBool(IfneedBanner);
    KVX_AdIDs::Ifsend_admob_duplicate_revenue = sdk.GetBool(Ifsend_admob_duplicate_revenue);
    KVX_AdIDs::Ifsend_max_duplicate_revenue = sdk.GetBool(Ifsend_max_duplicate_revenue);
    // For these four the key and the field have different names: UseSmallBannerFullGame, for
    // instance, fills IfUseSmallBanner.
    KVX_AdIDs::IfUseSmallBanner = sdk.GetBool(UseSmallBannerFullGame);
    KVX_AdIDs::IfUseMRec = sdk.GetBool(UseMRecFullGame);
    KVX_AdIDs::IfUseInetstitial = sdk.GetBool(UseInetstitialFullGame);
    KVX_AdIDs::ifUseAppOpen = sdk.GetBool(UseAppOpenFullGame);
    KVX_AdIDs::isPreBuild = sdk.GetBool(isPreBuild);
    KVX_AdIDs::IntersitialCount = sdk.GetLong(IntersitialCount);
    KVX_AdIDs::isFirstIntersitialMax = sdk.GetBool(isFirstIntersitialMax);
    KVX_AdIDs::isSecondIntersitialMax = sdk.GetBool(isSecondIntersitialMax);
    KVX_AdIDs::isThirdIntersitialMax = sdk.GetBool(isThirdIntersitialMax);
    KVX_AdIDs::isFourthIntersitialMax = sdk.GetBool(isFourthIntersitialMax);
    KVX_AdIDs::isFifthIntersitialMax = sdk.GetBool(isFifthIntersitialMax);
    KVX_AdIDs::isSixthIntersitialMax = sdk.GetBool(isSixthIntersitialMax);
    KVX_AdIDs::isSeventhIntersitialMax = sdk.GetBool(isSeventhIntersitialMax);
    KVX_AdIDs::showAppOpenBeforeInter = sdk.GetBool(showAppOpenBeforeInter);
    KVX_AdIDs::UseadmobAppOpen = sdk.GetBool(UseadmobAppOpen);
    KVX_AdIDs::UseMaxAppOpen = sdk.GetBool(UseMaxAppOpen);
    KVX_AdIDs::UseAppOpenOnSplash = sdk.GetBool(UseAppOpenOnSplash);
    KVX_AdIDs::UseAdmobBanner = sdk.GetBool(UseAdmobBanner);
    KVX_AdIDs::UseAdmobInter = sdk.GetBool(UseAdmobInter);
    // The app-open provider and loads follow the new switches, also after the hand-off.
    if (Ads_Manager* ads = Ads_Manager::instance()) ads->ApplyAppOpenConfiguration();
    // Stored after the call above, so ApplyAppOpenConfiguration runs with the previous multiplier.
    // A setting which that call depends on belongs before it.
    KVX_AdIDs::revenue_multiplier = sdk.GetString(revenue_multiplier);

    Log::Info("QV >> RemoteConfig Values Loaded:");
    // Picks the text form by type at compile time. The decay strips const and the reference, so
    // that a `const bool&` matches bool. The bool branch has to precede the last one, which would
    // also accept a bool and print 1; the string branch is needed because std::to_string takes no
    // string.
    auto line = [](const char* label, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
            Log::Info(std::string(label) + TrueFalse(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Log::Info(std::string(label) + value);
        } else {
            Log::Info(std::string(label) + std::to_string(value));
        }
    };
    line("  AppOpenAfterRewardedOccurance = ", KVX_AdIDs::AppOpenAfterRewardedOccurance);
    line("  idleAdTime                    = ", KVX_AdIDs::idleAdTime);
    // This setting and the next are not among the values read above, so the log shows what
    // KVX_AdIDs already held.
    line("  notificationScheduleHours    = ", KVX_AdIDs::notificationScheduleHours);
    line("  notificationTestMinutes      = ", KVX_AdIDs::notificationTestMinutes);
    line("  App_open_percent              = ", KVX_AdIDs::App_open_percent);
    line("  App_open_percent_For_Inter    = ", KVX_AdIDs::App_open_percent_For_Inter);
    line("  App_open_count                = ", KVX_AdIDs::App_open_count);
    line("  App_open_count_For_InterCross = ", KVX_AdIDs::App_open_count_For_InterCross);
    line("  restartCount                  = ", KVX_AdIDs::restartCount);
    line("  IfNeedAppOpen                 = ", KVX_AdIDs::IfNeedAppOpen);
    line("  IfneedBanner                  = ", KVX_AdIDs::IfneedBanner);
    line("  Ifsend_admob_duplicate_rev    = ", KVX_AdIDs::Ifsend_admob_duplicate_revenue);
    line("  Ifsend_max_duplicate_rev      = ", KVX_AdIDs::Ifsend_max_duplicate_revenue);
    line("  IfUseSmallBanner              = ", KVX_AdIDs::IfUseSmallBanner);
    line("  IfUseMRec                     = ", KVX_AdIDs::IfUseMRec);
    line("  IfUseInetstitial              = ", KVX_AdIDs::IfUseInetstitial);
    line("  ifUseAppOpen                  = ", KVX_AdIDs::ifUseAppOpen);
    line("  revenue_multiplier            = ", KVX_AdIDs::revenue_multiplier);
    line("  IntersitialCount            = ", KVX_AdIDs::IntersitialCount);
    line("  isFirstIntersitialMax      = ", KVX_AdIDs::isFirstIntersitialMax);
    line("  isSecondIntersitialMax      = ", KVX_AdIDs::isSecondIntersitialMax);
    line("  isThirdIntersitialMax      = ", KVX_AdIDs::isThirdIntersitialMax);
    line("  isFourthIntersitialMax      = ", KVX_AdIDs::isFourthIntersitialMax);
    line("  isFifthIntersitialMax      = ", KVX_AdIDs::isFifthIntersitialMax);
    line("  isSixthIntersitialMax      = ", KVX_AdIDs::isSixthIntersitialMax);
    line("  isSeventhIntersitialMax      = ", KVX_AdIDs::isSeventhIntersitialMax);
    line("  showAppOpenBeforeInter      = ", KVX_AdIDs::showAppOpenBeforeInter);
    line("  UseadmobAppOpen      = ", KVX_AdIDs::UseadmobAppOpen);
    line("  UseMaxAppOpen      = ", KVX_AdIDs::UseMaxAppOpen);
    line("  UseAppOpenOnSplash      = ", KVX_AdIDs::UseAppOpenOnSplash);
    line("  UseAdmobBanner      = ", KVX_AdIDs::UseAdmobBanner);
    line("  UseAdmobInter      = ", KVX_AdIDs::UseAdmobInter);
    line("  isPreBuild      = ", KVX_AdIDs::isPreBuild);
    // Awake traced the settings as they stood at start, so a trace holds them before and after the
    // remote values.
    TraceSettings();
}

void KVX_FirebaseHandler::TraceSettings() {
    // The check comes first so that the JSON of all settings is not built when tracing is off.
    if (engine::Trace::On()) engine::Trace::Emit("settings", {{"values", KVX_AdIDs::Values()}});
}

// ---- event methods

void KVX_FirebaseHandler::Report(const std::string& eventName, const std::string& line) {
    // An event reported before the dependencies are available is dropped: it is neither queued for
    // later nor logged.
    if (!firebaseInitialized) return;
    engine::AnalyticsService::Current().LogEvent(eventName);
    Log::Info(line);
}

// The event is sent under the bare word and the prefix goes into the log line alone: "Shop" sends
// "Shop" and logs "FB_Design_Shop".
void KVX_FirebaseHandler::DesignEvent(const std::string& world) {
    Report(world, "FB_Design_" + world);
}

// Sends the same event name as DesignEvent would for the same word; just the log line differs.
void KVX_FirebaseHandler::LogEventPlay(const std::string& world) {
    Report(world, "FB_Play_" + world);
}

// Here the prefix is part of the event name itself, so "Shop" is sent as "FB_Shop", a different
// event from the one DesignEvent sends. The progression methods below follow this form, with one
// string both sent and logged.
void KVX_FirebaseHandler::Analytics_DesignEvent(const std::string& _event) {
    const std::string name = "FB_" + _event;
    Report(name, name);
}

// Nothing separates the word from the number: "Mode" and 3 give "FB_Mode3". A word that ends in a
// digit can therefore collide: "A1" with 2 and "A" with 12 both give "FB_A12".
void KVX_FirebaseHandler::Analytics_ProgressionEvent_Mode(const std::string& world, int mode) {
    const std::string name = "FB_" + world + std::to_string(mode);
    Report(name, name);
}

// Mode 2, level 5 gives "FB__Mode_2_Level_5". The double underscore is where the methods with a
// word put it, so these names stay apart from theirs unless the word is empty.
void KVX_FirebaseHandler::Analytics_ProgressionEvent_Level(int mode, int level) {
    const std::string name = "FB__Mode_" + std::to_string(mode) + "_Level_" + std::to_string(level);
    Report(name, name);
}

// In the name, `mode` follows "Character" and `level` follows "Skin": "Play", 1, 4 gives
// "FB_PlayCharacter1Skin4".
void KVX_FirebaseHandler::Analytics_ProgressionEvent_GamePlay(const std::string& word, int mode, int level) {
    const std::string name =
        "FB_" + word + "Character" + std::to_string(mode) + "Skin" + std::to_string(level);
    Report(name, name);
}

// "Begin", 1, 4 gives "FB_Begin_Mode_1_Level_4".
void KVX_FirebaseHandler::Analytics_ProgressionEvent_StartWorking(const std::string& word, int mode,
                                                                  int level) {
    const std::string name =
        "FB_" + word + "_Mode_" + std::to_string(mode) + "_Level_" + std::to_string(level);
    Report(name, name);
}

// Uses one-letter marks in place of the full words: "Reach", 1, 4, 2, 3 gives
// "FB_Reach_M_1_L_4_W_2_C_3". Each combination of numbers is an event name of its own, not a
// parameter of a shared event.
void KVX_FirebaseHandler::Analytics_ProgressionEvent_CheckPoint(const std::string& word, int mode, int level,
                                                                int wayPoint, int checkPoint) {
    const std::string name = "FB_" + word + "_M_" + std::to_string(mode) + "_L_" + std::to_string(level) +
                             "_W_" + std::to_string(wayPoint) + "_C_" + std::to_string(checkPoint);
    Report(name, name);
}
