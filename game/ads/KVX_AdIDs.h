#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// The ad and service settings of one run: every field starts at its built-in value; the remote
// configuration overwrites 31 of them once a fetch has been activated (KVX_FirebaseHandler).
// Nothing else writes them while the game runs. Never instantiated.
class KVX_AdIDs {
public:
    KVX_AdIDs() = delete;

    static inline bool IfUseSmallBanner = true;
    static inline bool IfUseMRec = true;
    static inline bool IfUseInetstitial = true;
    static inline bool ifUseAppOpen = true;
    static inline bool UseCrossPermotion = true;
    static inline bool IfUseInterbeforegameplay = true;
    static inline bool IfUseInterinsidegameplay = true;
    static inline bool IfUseMRecbeforegameplay = true;
    static inline bool IfUseMRecinsidegameplay = true;
    static inline bool IfMRecUseNewRequest = true;
    static inline bool CanUseCPonfailedtoloadInter = true;
    static inline bool CanUseCPonfailedtoloadMRec = true;
    static inline bool CanUseCPonfailedtoloadBanner = true;
    static inline bool ifUseStaticInterstitial = true;
    static inline bool UseCPIcon = true;
    static inline bool IfUseApplovinMax = true;
    static inline bool IfUseAdmobAds = true;
    static inline int64_t IntersitialCount = 5;
    static inline bool isFirstIntersitialMax = true;
    static inline bool isSecondIntersitialMax = true;
    static inline bool isThirdIntersitialMax = true;
    static inline bool isFourthIntersitialMax = true;
    static inline bool isFifthIntersitialMax = true;
    static inline bool isSixthIntersitialMax = true;
    static inline bool isSeventhIntersitialMax = true;
    static inline bool showAppOpenBeforeInter = false;
    static inline bool UseadmobAppOpen = true;
    static inline bool UseMaxAppOpen = false;
    static inline bool UseAppOpenOnSplash = true;
    static inline bool UseAdmobBanner = true;
    static inline bool UseAdmobInter = true;
    static inline int64_t AppOpenAfterRewardedOccurance = 1;
    static inline bool IfNeedAppOpen = true;
    static inline std::string revenue_multiplier = "1";
    static inline bool IfneedBanner = true;
    static inline int64_t idleAdTime = 120;
    static inline std::string notificationScheduleHours = "2,4,8,24";
    static inline std::string notificationTestMinutes = "0";
    static inline bool Ifsend_admob_duplicate_revenue = false;
    static inline bool Ifsend_max_duplicate_revenue = false;
    static inline int64_t App_open_percent = 40;
    static inline int64_t App_open_percent_For_Inter = 10;
    static inline int64_t App_open_count = 2;
    static inline int64_t App_open_count_For_InterCross = 1;
    static inline int64_t restartCount = 1;
    static inline bool isPreBuild = true;

    // Every field back to its built-in value (a new run of the app; tests).
    static void ResetToBuiltIns();
    // Every field by name, typed.
    static nlohmann::json Values();
};
