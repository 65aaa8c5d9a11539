#pragma once

#include "engine/core/Event.h"
#include "engine/services/SecondNetworkTypes.h"

namespace engine {

// A loaded full-screen ad of the second network (an interstitial or an app-open ad). Its
// notifications arrive through the main-thread queue.
class SecondNetworkAd {
public:
    virtual ~SecondNetworkAd() = default;
    virtual bool CanShowAd() const = 0;
    // May throw when the network fails inside the call.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    Event<> onAdFullScreenContentOpened;
    Event<> onAdFullScreenContentClosed;
    Event<> onAdImpressionRecorded;
    Event<> onAdClicked;
    Event<const AdError&> onAdFullScreenContentFailed;
    Event<const AdValue&> onAdPaid;
};

}  // namespace engine
