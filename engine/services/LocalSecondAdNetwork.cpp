#include "engine/services/LocalSecondAdNetwork.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr const char* kNet = "second";
constexpr const char* kSourceName = "Local Second Network";
constexpr int kNoFillCode = 3;

bool Reachable() {
    return ApplicationServices::internetReachability() != NetworkReachability::NotReachable;
}

AdValue PaidValue() {
    AdValue value;
    value.precision = AdValue::Precision::Estimated;
    value.value = static_cast<int64_t>(std::llround(LocalServiceScript::Current().second.revenue * 1e6));
    value.currencyCode = LocalServiceScript::Current().second.currency;
    return value;
}

ResponseInfo Response() {
    ResponseInfo info;
    info.loadedAdapterResponseInfo = AdapterResponseInfo{kSourceName, "LocalAds.MobileAds"};
    info.responseId = "local";
    return info;
}

void TracePaid(AdFormat format, const std::string& unit, const AdValue& value) {
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "paid",
                                {{"revenue", value.value}, {"currency", value.currencyCode}});
}

class LocalSecondAd final : public SecondNetworkAd, public std::enable_shared_from_this<LocalSecondAd> {
public:
    LocalSecondAd(AdFormat format, std::string unit) : format(format), unit(std::move(unit)) {}

    bool CanShowAd() const override { return !shown && !destroyed; }

    void Show() override {
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "show", {{"placement", ""}});
        LocalServiceScript::Format& script = LocalServiceScript::Current().second[format];
        if (script.throwShows > 0) {
            --script.throwShows;
            throw std::runtime_error("The local second network failed inside its show call.");
        }
        if (!CanShowAd()) return Fail("The ad has already been shown or destroyed.");
        LocalAdScreen& screen = LocalAdScreen::Current();
        if (screen.IsUp()) return Fail("Another full-screen ad is on screen.");
        shown = true;
        if (script.failShows > 0) {
            --script.failShows;
            return Fail("The ad failed to show.");
        }
        std::weak_ptr<LocalSecondAd> weak = shared_from_this();
        screenId = screen.Open(kNet, format, unit, [weak] {
            Engine::Current().Post([weak] {
                auto self = weak.lock();
                if (!self || self->destroyed) return;
                self->screenId = 0;
                LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "closed");
                self->onAdFullScreenContentClosed.Invoke();
            });
        });
        Engine::Current().Post([weak] {
            auto self = weak.lock();
            if (!self || self->destroyed) return;
            LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "displayed");
            self->onAdFullScreenContentOpened.Invoke();
            if (!weak.lock() || self->destroyed) return;
            self->onAdImpressionRecorded.Invoke();
            const AdValue value = PaidValue();
            TracePaid(self->format, self->unit, value);
            self->onAdPaid.Invoke(value);
        });
    }

    void Destroy() override {
        if (destroyed) return;
        destroyed = true;
        if (screenId) LocalAdScreen::Current().TakeDown(screenId);
        screenId = 0;
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "destroyed");
    }

    ResponseInfo GetResponseInfo() const override { return Response(); }

private:
    void Fail(const std::string& message) {
        std::weak_ptr<LocalSecondAd> weak = shared_from_this();
        Engine::Current().Post([weak, message] {
            auto self = weak.lock();
            if (!self || self->destroyed) return;
            LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "display_failed",
                                        {{"error", message}});
            self->onAdFullScreenContentFailed.Invoke(AdError{0, message});
        });
    }

    AdFormat format;
    std::string unit;
    bool shown = false;
    bool destroyed = false;
    uint64_t screenId = 0;
};

Vector2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

class LocalBannerView final : public SecondNetworkBannerView,
                              public std::enable_shared_from_this<LocalBannerView> {
public:
    LocalBannerView(std::string unit, const AdSize& size, AdPosition position) : unit(std::move(unit)) {
        const float width = size.width > 0 ? static_cast<float>(size.width) : 1280.0f;
        rect = LocalAdScreen::Current().MakeView(kNet, AdFormat::Banner, this->unit, AnchorOf(position),
                                                 Vector2(width, static_cast<float>(size.height)));
    }

    void LoadAd(const AdRequest&) override {
        if (destroyed) return;
        const uint64_t generation = ++loadGeneration;
        Request(generation);
    }

    void Show() override {
        shown = true;
        Apply();
        CountImpression();
    }

    void Hide() override {
        shown = false;
        Apply();
    }

    void Destroy() override {
        if (destroyed) return;
        destroyed = true;
        ++loadGeneration;
        if (rect) engine::Destroy(rect);
        rect = nullptr;
        LocalServiceScript::TraceAd(kNet, "banner", unit, "destroyed");
    }

    void SetPosition(AdPosition position) override {
        if (!rect) return;
        if (auto* r = RectTransform::Of(rect->transform())) {
            r->SetAnchors(AnchorOf(position), AnchorOf(position));
            r->SetPivot(AnchorOf(position));
        }
    }

    ResponseInfo GetResponseInfo() const override { return Response(); }

private:
    void Apply() {
        if (rect) rect->SetActive(shown && loaded && !destroyed);
    }

    void Request(uint64_t generation) {
        LocalSecondAdNetwork& network = LocalSecondAdNetwork::Current();
        network.CountRequest(AdFormat::Banner);
        LocalServiceScript::TraceAd(kNet, "banner", unit, "request");
        const bool offline = !Reachable();
        std::weak_ptr<LocalBannerView> weak = shared_from_this();
        const double delay = LocalServiceScript::Current().second[AdFormat::Banner].loadSeconds;
        Engine::Current().PostAfterRealSeconds(delay, [weak, generation, offline] {
            auto self = weak.lock();
            if (!self || self->destroyed || self->loadGeneration != generation) return;
            const std::string error =
                LocalSecondAdNetwork::Current().LoadError(AdFormat::Banner, self->unit, offline);
            if (error.empty()) {
                self->loaded = true;
                self->impressionCounted = false;
                self->Apply();
                LocalServiceScript::TraceAd(kNet, "banner", self->unit, "loaded");
                self->onBannerAdLoaded.Invoke();
                if (!self->destroyed) self->CountImpression();
            } else {
                self->loaded = false;
                self->Apply();
                LocalServiceScript::TraceAd(kNet, "banner", self->unit, "load_failed", {{"error", error}});
                self->onBannerAdLoadFailed.Invoke(
                    AdError{kNoFillCode, "The ad could not be loaded: " + error});
            }
            // Shown or hidden, loaded or failed: the view asks again after its refresh time.
            Engine::Current().PostAfterRealSeconds(
                LocalSecondAdNetwork::kViewRefreshSeconds, [weak, generation] {
                    auto view = weak.lock();
                    if (view && !view->destroyed && view->loadGeneration == generation)
                        view->Request(generation);
                });
        });
    }

    void CountImpression() {
        if (impressionCounted || !loaded || !shown || destroyed) return;
        impressionCounted = true;
        std::weak_ptr<LocalBannerView> weak = shared_from_this();
        Engine::Current().Post([weak] {
            auto self = weak.lock();
            if (!self || self->destroyed) return;
            self->onAdImpressionRecorded.Invoke();
            const AdValue value = PaidValue();
            TracePaid(AdFormat::Banner, self->unit, value);
            self->onAdPaid.Invoke(value);
        });
    }

    std::string unit;
    Ref<GameObject> rect;
    bool shown = false;
    bool loaded = false;
    bool destroyed = false;
    bool impressionCounted = false;
    uint64_t loadGeneration = 0;
};

}  // namespace

SecondAdNetwork& SecondAdNetwork::Current() {
    return Engine::Current().Module<LocalSecondAdNetwork>();
}

LocalSecondAdNetwork::LocalSecondAdNetwork(Engine&) {}

LocalSecondAdNetwork& LocalSecondAdNetwork::Current() {
    return Engine::Current().Module<LocalSecondAdNetwork>();
}

void LocalSecondAdNetwork::Initialize(std::function<void(const InitializationStatus&)> completion) {
    LocalServiceScript::TraceAd(kNet, "", "", "init");
    if (initStarted) return;
    initStarted = true;
    const LocalServiceScript::Network& script = LocalServiceScript::Current().second;
    if (!script.answerStart) return;
    Engine::Current().PostAfterRealSeconds(script.initSeconds, [this, completion = std::move(completion)] {
        initialized = true;
        InitializationStatus status;
        for (const auto& [name, adapter] : LocalServiceScript::Current().second.adapters) {
            AdapterStatus s;
            s.initializationState =
                adapter.first ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
            s.description = adapter.second;
            status.adapterStatusMap[name] = s;
        }
        LocalServiceScript::TraceAd(kNet, "", "", "ready");
        if (completion) completion(status);
    });
}

std::string LocalSecondAdNetwork::LoadError(AdFormat format, const std::string& unit, bool offlineAtRequest) {
    LocalServiceScript::Format& script = LocalServiceScript::Current().second[format];
    if (offlineAtRequest || !Reachable()) return "NoNetwork";
    if (unit.empty()) return "InvalidAdUnitId";
    if (!initialized) return "NotInitialized";
    if (script.failLoads > 0) {
        --script.failLoads;
        return "NoFill";
    }
    if (!script.fill) return "NoFill";
    return "";
}

void LocalSecondAdNetwork::Load(AdFormat format, const std::string& unit, LoadCompletion completion) {
    CountRequest(format);
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "request");
    const bool offline = !Reachable();
    const double delay = LocalServiceScript::Current().second[format].loadSeconds;
    Engine::Current().PostAfterRealSeconds(delay, [this, format, unit, offline,
                                                   completion = std::move(completion)] {
        const std::string error = LoadError(format, unit, offline);
        if (!error.empty()) {
            LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "load_failed", {{"error", error}});
            if (completion) completion(nullptr, AdError{kNoFillCode, "The ad could not be loaded: " + error});
            return;
        }
        auto ad = std::make_shared<LocalSecondAd>(format, unit);
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "loaded");
        if (completion) completion(ad, std::nullopt);
    });
}

void LocalSecondAdNetwork::LoadInterstitial(const std::string& unit, const AdRequest&,
                                            LoadCompletion completion) {
    Load(AdFormat::Interstitial, unit, std::move(completion));
}

void LocalSecondAdNetwork::LoadAppOpen(const std::string& unit, const AdRequest&, LoadCompletion completion) {
    Load(AdFormat::AppOpen, unit, std::move(completion));
}

std::shared_ptr<SecondNetworkBannerView> LocalSecondAdNetwork::CreateBannerView(const std::string& unit,
                                                                                const AdSize& size,
                                                                                AdPosition position) {
    return std::make_shared<LocalBannerView>(unit, size, position);
}

}  // namespace engine
