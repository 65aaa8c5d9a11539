/*
 * Runs a banner whose rectangle is visible only while it is both loaded and shown. LoadAd starts a
 * chain of request, answer and timed refresh that goes on until a newer LoadAd or Destroy()
 * changes the load generation. Each successful load allows one paid impression, counted at once if
 * the view is shown and otherwise at the next Show(). Delayed tasks hold weak pointers, so a view
 * that its owner has released simply stops.
 */
#include "engine/services/LocalSecondNetworkBannerView.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr const char* kNet = LocalSecondAdNetwork::kNet;

// Gives the anchor in parent fractions, with x running from left to right and y from bottom to
// top, so Top is the middle of the upper edge.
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

}  // namespace

std::shared_ptr<LocalSecondNetworkBannerView> LocalSecondNetworkBannerView::Create(std::string unit,
                                                                                   const AdSize& size,
                                                                                   AdPosition position) {
    auto view = std::make_shared<LocalSecondNetworkBannerView>(std::move(unit));
    std::weak_ptr<LocalSecondNetworkBannerView> weak = view;
    // A width of 0 or less falls back to 1280, while the height is used as given.
    const float width = size.width > 0 ? static_cast<float>(size.width) : 1280.0f;
    // The unit is read from the view because the parameter has been moved from.
    view->rect = LocalAdScreen::Current().MakeView(kNet, AdFormat::Banner, view->unit, AnchorOf(position),
                                                   Vector2(width, static_cast<float>(size.height)), [weak] {
                                                       Engine::Current().Post([weak] {
                                                           auto self = weak.lock();
                                                           if (!self || self->destroyed) return;
                                                           LocalServiceScript::TraceAd(kNet, "banner",
                                                                                       self->unit, "clicked");
                                                           self->onAdClicked.Invoke();
                                                       });
                                                   });
    return view;
}

void LocalSecondNetworkBannerView::LoadAd(const AdRequest&) {
    if (destroyed) return;
    // A new generation retires the running chain. After two quick calls the first answer carries 1
    // while loadGeneration is 2, so only the second is handled.
    Request(++loadGeneration);
}

void LocalSecondNetworkBannerView::Show() {
    shown = true;
    Apply();
    CountImpression();
}

void LocalSecondNetworkBannerView::Hide() {
    shown = false;
    Apply();
}

void LocalSecondNetworkBannerView::Destroy() {
    if (destroyed) return;
    destroyed = true;
    // Retires pending answers and refreshes along with the destroyed flag.
    ++loadGeneration;
    if (rect) engine::Destroy(rect);
    // With the reference cleared, later calls to Apply() and SetPosition() do nothing.
    rect = nullptr;
    LocalServiceScript::TraceAd(kNet, "banner", unit, "destroyed");
}

void LocalSecondNetworkBannerView::SetPosition(AdPosition position) {
    if (!rect) return;
    if (auto* r = RectTransform::Of(rect->transform())) {
        r->SetAnchors(AnchorOf(position), AnchorOf(position));
        // The pivot matches the anchor so that the rectangle lies inside the edge or corner it is
        // attached to.
        r->SetPivot(AnchorOf(position));
    }
}

ResponseInfo LocalSecondNetworkBannerView::GetResponseInfo() const {
    return LocalSecondAdNetwork::Response();
}

void LocalSecondNetworkBannerView::Apply() {
    // Needs all three conditions, so showing a view before its load ends leaves it hidden until
    // the load succeeds.
    if (rect) rect->SetActive(shown && loaded && !destroyed);
}

void LocalSecondNetworkBannerView::Request(uint64_t generation) {
    LocalSecondAdNetwork::Current().CountRequest(AdFormat::Banner);
    LocalServiceScript::TraceAd(kNet, "banner", unit, "request");
    const bool offline = !LocalSecondAdNetwork::Reachable();
    std::weak_ptr<LocalSecondNetworkBannerView> weak = shared_from_this();
    const double delay = LocalServiceScript::Current().second[AdFormat::Banner].loadSeconds;
    Engine::Current().PostAfterRealSeconds(delay, [weak, generation, offline] {
        auto self = weak.lock();
        // Drops the answer of a superseded chain before it can change state or consume a scripted
        // failure.
        if (!self || self->destroyed || self->loadGeneration != generation) return;
        const std::string error =
            LocalSecondAdNetwork::Current().LoadError(AdFormat::Banner, self->unit, offline);
        if (error.empty()) {
            self->loaded = true;
            // Each successful load, including a refresh, makes the view eligible for one more
            // impression.
            self->impressionCounted = false;
            self->Apply();
            LocalServiceScript::TraceAd(kNet, "banner", self->unit, "loaded");
            self->onBannerAdLoaded.Invoke();
            // The loaded listener may have destroyed the view.
            if (!self->destroyed) self->CountImpression();
        } else {
            // A failed refresh also hides a banner that had loaded earlier.
            self->loaded = false;
            self->Apply();
            LocalServiceScript::TraceAd(kNet, "banner", self->unit, "load_failed", {{"error", error}});
            self->onBannerAdLoadFailed.Invoke(
                AdError{LocalSecondAdNetwork::kNoFillCode, "The ad could not be loaded: " + error});
        }
        // Shown or hidden, loaded or failed: the view asks again after its refresh time.
        Engine::Current().PostAfterRealSeconds(LocalSecondAdNetwork::kViewRefreshSeconds, [weak, generation] {
            auto view = weak.lock();
            // The refresh reuses its generation, which keeps a single chain running. If a listener
            // called LoadAd meanwhile, the generations differ and this timer ends without a
            // request.
            if (view && !view->destroyed && view->loadGeneration == generation) view->Request(generation);
        });
    });
}

void LocalSecondNetworkBannerView::CountImpression() {
    // Called from both Show() and a successful load, whichever comes last. Hiding and showing the
    // same loaded ad again adds nothing, because the flag is cleared only by the next load.
    if (impressionCounted || !loaded || !shown || destroyed) return;
    impressionCounted = true;
    std::weak_ptr<LocalSecondNetworkBannerView> weak = shared_from_this();
    Engine::Current().Post([weak] {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        self->onAdImpressionRecorded.Invoke();
        const AdValue value = LocalSecondAdNetwork::PaidValue();
        LocalSecondAdNetwork::TracePaid(AdFormat::Banner, self->unit, value);
        self->onAdPaid.Invoke(value);
    });
}

}  // namespace engine
