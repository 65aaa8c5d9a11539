#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/SecondNetworkBannerView.h"

namespace engine {

// A banner view of the local second network: a labelled rectangle at its position that loads when
// asked and again 30 s after every answer, shown or hidden, and pays for each impression.
class LocalSecondNetworkBannerView final : public SecondNetworkBannerView,
                                           public std::enable_shared_from_this<LocalSecondNetworkBannerView> {
public:
    // A view with its rectangle, hidden until loaded and shown.
    static std::shared_ptr<LocalSecondNetworkBannerView> Create(std::string unit, const AdSize& size,
                                                                AdPosition position);
    explicit LocalSecondNetworkBannerView(std::string unit) : unit(std::move(unit)) {}

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    void SetPosition(AdPosition position) override;
    ResponseInfo GetResponseInfo() const override;

private:
    void Apply();
    void Request(uint64_t generation);
    void CountImpression();

    std::string unit;
    Ref<GameObject> rect;
    bool shown = false;
    bool loaded = false;
    bool destroyed = false;
    bool impressionCounted = false;
    uint64_t loadGeneration = 0;
};

}  // namespace engine
