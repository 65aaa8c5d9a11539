#pragma once

#include "engine/core/Engine.h"
#include "engine/services/AdFormat.h"
#include "engine/services/SecondAdNetwork.h"

namespace engine {

// The second ad network as it behaves on this desktop: starts after a delay with the scripted
// adapters, loads after a delay with an ad or an error, shows its full-screen ads on the local ad
// screen and reports a paid impression (in micros) for each. Its banner views are labelled
// rectangles that reload every 30 s. Delays and failures follow LocalServiceScript.
class LocalSecondAdNetwork final : public SecondAdNetwork, public EngineModule {
public:
    explicit LocalSecondAdNetwork(Engine& engine);
    static LocalSecondAdNetwork& Current();

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { mainThread = onMainThread; }
    void Initialize(std::function<void(const InitializationStatus&)> completion) override;
    void LoadInterstitial(const std::string& unit, const AdRequest& request,
                          LoadCompletion completion) override;
    void LoadAppOpen(const std::string& unit, const AdRequest& request, LoadCompletion completion) override;
    std::shared_ptr<SecondNetworkBannerView> CreateBannerView(const std::string& unit, const AdSize& size,
                                                              AdPosition position) override;

    bool raisesEventsOnMainThread() const { return mainThread; }
    bool IsInitialized() const { return initialized; }
    int loadRequests(AdFormat format) const { return requests[static_cast<int>(format)]; }

    static constexpr double kViewRefreshSeconds = 30.0;
    static constexpr const char* kNet = "second";
    static constexpr const char* kSourceName = "Local Second Network";
    static constexpr int kNoFillCode = 3;

    // Used by the network's own ads and views.
    std::string LoadError(AdFormat format, const std::string& unit, bool offlineAtRequest);
    void CountRequest(AdFormat format) { ++requests[static_cast<int>(format)]; }
    static bool Reachable();
    // A paid impression at the scripted revenue, in micros.
    static AdValue PaidValue();
    static ResponseInfo Response();
    static void TracePaid(AdFormat format, const std::string& unit, const AdValue& value);

private:
    void Load(AdFormat format, const std::string& unit, LoadCompletion completion);

    bool mainThread = false;
    bool initStarted = false;
    bool initialized = false;
    int requests[kAdFormatCount] = {};
};

}  // namespace engine
