#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"

namespace engine {

class GameObject;

// The mediation SDK as it behaves on this desktop: starts after a delay, loads after a delay with
// an ad or an error, shows full-screen ads on the local ad screen (pausing the audio listener
// while up), grants rewards after a time on screen and reports a paid impression for each.
// Banners and the medium rectangle are labelled rectangles that reload every 30 s. Delays and
// failures follow LocalServiceScript; tests change it to script a run.
class LocalAdMediation final : public AdMediation, public EngineModule {
public:
    explicit LocalAdMediation(Engine& engine);
    static LocalAdMediation& Current();

    void SetHasUserConsent(bool consent) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }

    void LoadAd(AdFormat format, const std::string& unit) override;
    bool IsAdReady(AdFormat format, const std::string& unit) const override;
    void ShowAd(AdFormat format, const std::string& unit, const std::string& placement = "",
                const std::string& customData = "") override;

    void CreateAdView(AdFormat format, const std::string& unit, AdViewPosition position) override;
    void ShowAdView(AdFormat format, const std::string& unit) override;
    void HideAdView(AdFormat format, const std::string& unit) override;
    void DestroyAdView(AdFormat format, const std::string& unit) override;
    void SetAdViewBackgroundColor(AdFormat format, const std::string& unit, Color color) override;
    void UpdateAdViewPosition(AdFormat format, const std::string& unit, AdViewPosition position) override;

    // What a test reads back.
    bool consent() const { return userConsent; }
    const std::string& sdkKey() const { return key; }
    std::string ExtraParameter(const std::string& name) const;
    bool IsAdViewShown(AdFormat format, const std::string& unit) const;
    bool HasAdView(AdFormat format, const std::string& unit) const;
    // Load requests made so far, by format.
    int loadRequests(AdFormat format) const { return requests[static_cast<int>(format)]; }

    static constexpr double kViewRefreshSeconds = 30.0;

private:
    using Key = std::pair<int, std::string>;
    struct View {
        Ref<GameObject> rect;
        AdViewPosition position = AdViewPosition::TopCenter;
        bool shown = false;
        bool loaded = false;
        bool impressionCounted = false;
        uint64_t generation = 0;
    };

    MediationAdInfo Info(AdFormat format, const std::string& unit, const std::string& placement = "") const;
    // Decides a load's answer; empty when it fills.
    std::string LoadError(AdFormat format, const std::string& unit, bool offlineAtRequest);
    void RequestViewLoad(Key key, uint64_t generation);
    void CountViewImpression(AdFormat format, const std::string& unit, View& view);
    void FailDisplay(AdFormat format, const std::string& unit, const std::string& code,
                     const std::string& message);
    void Present(AdFormat format, const std::string& unit, const std::string& placement);
    void Reward(AdFormat format, const std::string& unit);
    void Click(AdFormat format, const std::string& unit);

    bool userConsent = false;
    bool initStarted = false;
    bool initialized = false;
    std::string key;
    std::map<std::string, std::string> extras;
    std::map<Key, bool> ready;
    std::map<Key, View> views;
    int requests[kAdFormatCount] = {};
    uint64_t nextGeneration = 1;
};

}  // namespace engine
