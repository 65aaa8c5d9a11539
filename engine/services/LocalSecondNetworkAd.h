#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/AdFormat.h"
#include "engine/services/SecondNetworkAd.h"

namespace engine {

// A full-screen ad of the local second network. Shown on the local ad screen, it opens, records an
// impression and pays, and closes when the player closes it. Shown again, after it was destroyed or
// while another ad is up, it fails to show. Destroyed while up, it takes the screen down silently.
class LocalSecondNetworkAd final : public SecondNetworkAd,
                                   public std::enable_shared_from_this<LocalSecondNetworkAd> {
public:
    LocalSecondNetworkAd(AdFormat format, std::string unit) : format(format), unit(std::move(unit)) {}

    bool CanShowAd() const override { return !shown && !destroyed; }
    void Show() override;
    void Destroy() override;
    ResponseInfo GetResponseInfo() const override;

private:
    void Fail(const std::string& message);

    AdFormat format;
    std::string unit;
    bool shown = false;
    bool destroyed = false;
    uint64_t screenId = 0;
};

}  // namespace engine
