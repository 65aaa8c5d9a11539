#pragma once

#include "engine/core/Event.h"
#include "engine/services/SecondNetworkTypes.h"

namespace engine {

// A banner view of the second network: created for a unit, size and position, then loaded.
class SecondNetworkBannerView {
public:
    virtual ~SecondNetworkBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    Event<> onBannerAdLoaded;
    Event<const AdError&> onBannerAdLoadFailed;
    Event<> onAdImpressionRecorded;
    Event<> onAdClicked;
    Event<> onAdFullScreenContentOpened;
    Event<> onAdFullScreenContentClosed;
    Event<const AdValue&> onAdPaid;
};

}  // namespace engine
