#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/SecondNetworkAd.h"
#include "engine/services/SecondNetworkBannerView.h"
#include "engine/services/SecondNetworkTypes.h"

namespace engine {

// The second ad network's SDK: started once with a completion that gets the adapters' status, it
// loads interstitial and app-open ads (handed to the load's completion) and banner views. Every
// completion and notification arrives through the main-thread queue.
class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;
    static SecondAdNetwork& Current();

    using LoadCompletion = std::function<void(std::shared_ptr<SecondNetworkAd>, std::optional<AdError>)>;

    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> completion) = 0;
    virtual void LoadInterstitial(const std::string& unit, const AdRequest& request,
                                  LoadCompletion completion) = 0;
    virtual void LoadAppOpen(const std::string& unit, const AdRequest& request,
                             LoadCompletion completion) = 0;
    virtual std::shared_ptr<SecondNetworkBannerView> CreateBannerView(const std::string& unit,
                                                                      const AdSize& size,
                                                                      AdPosition position) = 0;
};

}  // namespace engine
