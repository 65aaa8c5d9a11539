/*
 * Plays the part of an ad network by answering start and load calls after delays taken from the
 * "second" section of LocalServiceScript. Both full-screen load calls funnel into Load, which
 * counts and traces the request and later hands over either an ad or an error. Banner views run
 * their own loads but share the request counts, LoadError and the paid values kept here, so all
 * formats follow the same rules.
 */
#include "engine/services/LocalSecondAdNetwork.h"

#include <cmath>

#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalSecondNetworkAd.h"
#include "engine/services/LocalSecondNetworkBannerView.h"
#include "engine/services/LocalServiceScript.h"

namespace engine {

namespace {

bool IsReachable() {
    return ApplicationServices::internetReachability() != NetworkReachability::NotReachable;
}

}  // namespace

bool LocalSecondAdNetwork::Reachable() {
    return IsReachable();
}

AdValue LocalSecondAdNetwork::PaidValue() {
    AdValue value;
    value.precision = AdValue::Precision::Estimated;
    // Converts to whole micros; rounding matters because the product may land just below the
    // integer. A revenue of 0.0125 becomes 12500.
    value.value = static_cast<int64_t>(std::llround(LocalServiceScript::Current().second.revenue * 1e6));
    value.currencyCode = LocalServiceScript::Current().second.currency;
    return value;
}

ResponseInfo LocalSecondAdNetwork::Response() {
    ResponseInfo info;
    info.loadedAdapterResponseInfo = AdapterResponseInfo{kSourceName, "LocalAds.MobileAds"};
    info.responseId = "local";
    return info;
}

void LocalSecondAdNetwork::TracePaid(AdFormat format, const std::string& unit, const AdValue& value) {
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "paid",
                                {{"revenue", value.value}, {"currency", value.currencyCode}});
}

SecondAdNetwork& SecondAdNetwork::Current() {
    return Engine::Current().Module<LocalSecondAdNetwork>();
}

LocalSecondAdNetwork::LocalSecondAdNetwork(Engine&) {}

LocalSecondAdNetwork& LocalSecondAdNetwork::Current() {
    return Engine::Current().Module<LocalSecondAdNetwork>();
}

void LocalSecondAdNetwork::Initialize(std::function<void(const InitializationStatus&)> completion) {
    LocalServiceScript::TraceAd(kNet, "", "", "init");
    // The first call alone starts the network. A repeated call is traced, but its completion is
    // not kept or called.
    if (initStarted) return;
    initStarted = true;
    const LocalServiceScript::Network& script = LocalServiceScript::Current().second;
    // With answerStart off, the completion is never called and initialized stays false, so loads
    // that get as far as that check answer "NotInitialized".
    if (!script.answerStart) return;
    Engine::Current().PostAfterRealSeconds(script.initSeconds, [this, completion = std::move(completion)] {
        initialized = true;
        InitializationStatus status;
        // The adapters are read when the answer is due, so script changes made during the delay
        // are reported.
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
    // The network must be reachable both at the request and at the answer: going offline at either
    // end gives "NoNetwork". Call this once per answer, since it can use up one of the scripted
    // load failures.
    return LocalServiceScript::Current().second[format].LoadError(!offlineAtRequest && IsReachable(), unit,
                                                                  initialized);
}

void LocalSecondAdNetwork::Load(AdFormat format, const std::string& unit, LoadCompletion completion) {
    CountRequest(format);
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "request");
    // Reachability is sampled now and carried to the answer, whereas initialization is checked
    // only at the answer. A load requested before the network is ready can therefore succeed if
    // the start finishes during the delay.
    const bool offline = !IsReachable();
    const double delay = LocalServiceScript::Current().second[format].loadSeconds;
    Engine::Current().PostAfterRealSeconds(delay, [this, format, unit, offline,
                                                   completion = std::move(completion)] {
        const std::string error = LoadError(format, unit, offline);
        if (!error.empty()) {
            LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "load_failed", {{"error", error}});
            if (completion) completion(nullptr, AdError{kNoFillCode, "The ad could not be loaded: " + error});
            return;
        }
        auto ad = std::make_shared<LocalSecondNetworkAd>(format, unit);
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
    return LocalSecondNetworkBannerView::Create(unit, size, position);
}

}  // namespace engine
