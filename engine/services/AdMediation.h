#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/services/AdFormat.h"

namespace engine {

// What the mediation SDK tells about an ad: its unit, format, the network that filled it and, for
// a paid impression, the revenue in dollars.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

// A load or display error: the code's name ("NoFill", "NoNetwork", ...) and a message.
struct MediationErrorInfo {
    std::string code;
    std::string message;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

// The mediation SDK's nine anchors for banners and the medium rectangle.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// The notifications of one format. Full-screen formats use all but the view ones; banners and the
// medium rectangle use loaded, load failed, clicked and revenue paid; only rewarded ads reward.
struct MediationEvents {
    Event<const std::string&, const MediationAdInfo&> loaded;
    Event<const std::string&, const MediationErrorInfo&> loadFailed;
    Event<const std::string&, const MediationAdInfo&> displayed;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> displayFailed;
    Event<const std::string&, const MediationAdInfo&> hidden;
    Event<const std::string&, const MediationAdInfo&> clicked;
    Event<const std::string&, const MediationAdInfo&> revenuePaid;
    Event<const std::string&, const MediationReward&, const MediationAdInfo&> receivedReward;
};

// The ad mediation SDK: started with a key and the user's consent, it serves banners in slots, a
// medium rectangle, interstitial, rewarded and app-open ads. Every notification arrives later
// through the main-thread queue, never inside the call that caused it.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    // The current engine's SDK.
    static AdMediation& Current();

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats (interstitial, rewarded, app-open). A show may throw when the SDK fails
    // inside the call; otherwise its result arrives as displayed or display failed.
    virtual void LoadAd(AdFormat format, const std::string& unit) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& unit) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& unit, const std::string& placement = "",
                        const std::string& customData = "") = 0;

    // Banners and the medium rectangle: created hidden, loaded and refreshed by the SDK itself.
    virtual void CreateAdView(AdFormat format, const std::string& unit, AdViewPosition position) = 0;
    virtual void ShowAdView(AdFormat format, const std::string& unit) = 0;
    virtual void HideAdView(AdFormat format, const std::string& unit) = 0;
    virtual void DestroyAdView(AdFormat format, const std::string& unit) = 0;
    virtual void SetAdViewBackgroundColor(AdFormat format, const std::string& unit, Color color) = 0;
    virtual void UpdateAdViewPosition(AdFormat format, const std::string& unit, AdViewPosition position) = 0;

    Event<> sdkInitialized;
    MediationEvents& Events(AdFormat format) { return events[static_cast<int>(format)]; }

private:
    MediationEvents events[kAdFormatCount];
};

}  // namespace engine
