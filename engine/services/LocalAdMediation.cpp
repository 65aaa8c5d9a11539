/*
 * Plays the part of an ad SDK, with delays, failures and revenue taken from LocalServiceScript. A
 * full-screen ad goes from LoadAd, which marks its unit ready, to ShowAd, which spends that mark
 * and opens LocalAdScreen. A banner or rectangle is an entry in views that keeps reloading itself
 * until it is destroyed. Events are raised from queued or delayed callbacks, so callers get
 * control back first. Those callbacks look their state up again when they run, because a view or
 * screen may have gone in the meantime.
 */
#include "engine/services/LocalAdMediation.h"

#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr const char* kNet = "mediation";
constexpr const char* kNetworkName = "Local Mediation";

bool Reachable() {
    return ApplicationServices::internetReachability() != NetworkReachability::NotReachable;
}

// Coordinates run from 0 at the left and bottom to 1 at the right and top. UpdateAdViewPosition
// uses the same point as anchor and pivot, so TopRight, {1, 1}, pins the view's own top right
// corner to that of its parent.
Vector2 AnchorOf(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::CenterRight:
            return {1, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
        case AdViewPosition::BottomRight:
            return {1, 0};
    }
    // Reached only by a value outside the enumeration, which lands at the top centre.
    return {0.5f, 1};
}

const char* FormatLabel(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
    }
    return "";
}

}  // namespace

LocalAdMediation::LocalAdMediation(Engine&) {}

LocalAdMediation& LocalAdMediation::Current() {
    return Engine::Current().Module<LocalAdMediation>();
}

void LocalAdMediation::SetHasUserConsent(bool consent) {
    userConsent = consent;
}

void LocalAdMediation::SetExtraParameter(const std::string& name, const std::string& value) {
    extras[name] = value;
}

// A parameter that was not set reads the same as one set to an empty string.
std::string LocalAdMediation::ExtraParameter(const std::string& name) const {
    auto it = extras.find(name);
    return it == extras.end() ? "" : it->second;
}

void LocalAdMediation::SetSdkKey(const std::string& sdkKey) {
    key = sdkKey;
}

void LocalAdMediation::InitializeSdk() {
    LocalServiceScript::TraceAd(kNet, "", "", "init", {{"consent", userConsent}});
    // Each call is traced, but only the first starts anything. The flag is set even when the
    // script gives no answer, so calling again does not retry.
    if (initStarted) return;
    initStarted = true;
    const LocalServiceScript::Network& script = LocalServiceScript::Current().mediation;
    if (!script.answerStart) return;
    Engine::Current().PostAfterRealSeconds(script.initSeconds, [this] {
        // Set before the event goes out, so that a handler which checks the state or starts
        // loading finds the SDK ready.
        initialized = true;
        LocalServiceScript::TraceAd(kNet, "", "", "ready");
        sdkInitialized.Invoke();
    });
}

// Revenue is read from the script at the time of the call; callers that capture the result before
// posting keep that figure even if the script changes before delivery.
MediationAdInfo LocalAdMediation::Info(AdFormat format, const std::string& unit,
                                       const std::string& placement) const {
    MediationAdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = FormatLabel(format);
    info.networkName = kNetworkName;
    info.placement = placement;
    info.revenue = LocalServiceScript::Current().mediation.revenue;
    return info;
}

// An empty result means the load succeeded. The connection must be up both at the request and now:
// a request made offline counts as offline even if the connection returns during the delay, and so
// does one that loses it on the way. Initialization is judged only now, so a load asked for too
// early can still find the SDK started.
std::string LocalAdMediation::LoadError(AdFormat format, const std::string& unit, bool offlineAtRequest) {
    return LocalServiceScript::Current().mediation[format].LoadError(!offlineAtRequest && Reachable(), unit,
                                                                     initialized);
}

void LocalAdMediation::LoadAd(AdFormat format, const std::string& unit) {
    ++requests[static_cast<int>(format)];
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "request");
    // Sampled at the request and carried into the callback, where LoadError combines it with the
    // state at that moment.
    const bool offline = !Reachable();
    const double delay = LocalServiceScript::Current().mediation[format].loadSeconds;
    Engine::Current().PostAfterRealSeconds(delay, [this, format, unit, offline] {
        const std::string error = LoadError(format, unit, offline);
        if (!error.empty()) {
            LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "load_failed", {{"error", error}});
            Events(format).loadFailed.Invoke(
                unit, MediationErrorInfo{error, "The ad could not be loaded: " + error});
            return;
        }
        // Marked before the event, so a handler that shows the ad straight from its loaded
        // notification passes the readiness check.
        ready[{static_cast<int>(format), unit}] = true;
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "loaded");
        Events(format).loaded.Invoke(unit, Info(format, unit));
    });
}

bool LocalAdMediation::IsAdReady(AdFormat format, const std::string& unit) const {
    auto it = ready.find({static_cast<int>(format), unit});
    // A spent ad stays in the map as false, which counts the same as no entry.
    return it != ready.end() && it->second;
}

// Posts the failure instead of raising it, so ShowAd returns before handlers run. The info is
// built without a placement, so that field is empty in these notifications.
void LocalAdMediation::FailDisplay(AdFormat format, const std::string& unit, const std::string& code,
                                   const std::string& message) {
    MediationAdInfo info = Info(format, unit);
    Engine::Current().Post([this, format, unit, code, message, info] {
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "display_failed", {{"error", code}});
        Events(format).displayFailed.Invoke(unit, MediationErrorInfo{code, message}, info);
    });
}

// The order of the checks decides what a failed show costs. A scripted throw, a missing ad or a
// screen already up leaves the ready mark as it was; only past those is the ad spent.
void LocalAdMediation::ShowAd(AdFormat format, const std::string& unit, const std::string& placement,
                              const std::string&) {
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "show", {{"placement", placement}});
    // Taken by reference because the countdowns below are written back to the script. With
    // throwShows at 2, the next two shows of this format throw, loaded or not, and the third goes
    // on to the other checks.
    LocalServiceScript::Format& script = LocalServiceScript::Current().mediation[format];
    if (script.throwShows > 0) {
        --script.throwShows;
        throw std::runtime_error("The local mediation SDK failed inside its show call.");
    }
    if (!IsAdReady(format, unit)) {
        FailDisplay(format, unit, "AdNotReady", "There is no loaded ad to show.");
        return;
    }
    if (LocalAdScreen::Current().IsUp()) {
        FailDisplay(format, unit, "AdAlreadyShowing", "Another full-screen ad is on screen.");
        return;
    }
    // Spent before the scripted failure is tried, so after "DisplayFailed" the unit needs a new
    // LoadAd, while after "AdAlreadyShowing" it can be shown again.
    ready[{static_cast<int>(format), unit}] = false;
    if (script.failShows > 0) {
        --script.failShows;
        FailDisplay(format, unit, "DisplayFailed", "The ad failed to display.");
        return;
    }
    Present(format, unit, placement);
}

// Opens the screen and queues what follows from it. Displayed and paid share one queued callback,
// which fixes their order; hidden is queued when the screen closes. A reward comes either a set
// time into the ad or after the close, as the script chooses, and not both.
void LocalAdMediation::Present(AdFormat format, const std::string& unit, const std::string& placement) {
    // The screen goes up at once, so that a second show in the same frame finds it; the
    // notifications follow through the queue.
    LocalAdScreen& screen = LocalAdScreen::Current();
    // Read once and captured, so a script change while the ad is up cannot make the reward come
    // twice or drop out between the two paths.
    const bool rewardAfterClose = LocalServiceScript::Current().fullscreen.rewardAfterClose;
    const uint64_t id = screen.Open(
        kNet, format, unit,
        [this, format, unit, rewardAfterClose] {
            // Sound resumes at the close itself, ahead of the queued hidden notification.
            AudioListener::SetPause(false);
            Engine::Current().Post([this, format, unit, rewardAfterClose] {
                LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "closed");
                Events(format).hidden.Invoke(unit, Info(format, unit));
                if (format == AdFormat::Rewarded && rewardAfterClose) {
                    // Posted again from inside the queued callback, so the reward is delivered as
                    // a separate step after the hidden handlers have returned.
                    Engine::Current().Post([this, format, unit] { Reward(format, unit); });
                }
            });
        },
        [this, format, unit] { Click(format, unit); });
    AudioListener::SetPause(true);
    // Built here because only this call knows the placement; the hidden, clicked and reward
    // notifications carry an empty one.
    MediationAdInfo info = Info(format, unit, placement);
    Engine::Current().Post([this, format, unit, info] {
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "displayed");
        Events(format).displayed.Invoke(unit, info);
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "paid",
                                    {{"revenue", info.revenue}, {"currency", "USD"}});
        Events(format).revenuePaid.Invoke(unit, info);
    });
    if (format == AdFormat::Rewarded && !rewardAfterClose) {
        const double after = LocalServiceScript::Current().fullscreen.rewardSeconds;
        Engine::Current().PostAfterRealSeconds(after, [this, format, unit, id] {
            // The id ties the reward to this showing. If the screen was closed before the time was
            // up, or a later ad has taken it, the ids differ and nothing is granted.
            if (LocalAdScreen::Current().ShownId() == id) Reward(format, unit);
        });
    }
}

// Shared by full-screen ads and views. The screen calls it directly, so the event is posted to
// keep handlers out of the input handling.
void LocalAdMediation::Click(AdFormat format, const std::string& unit) {
    Engine::Current().Post([this, format, unit] {
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "clicked");
        Events(format).clicked.Invoke(unit, Info(format, unit));
    });
}

// Raises the event at once, so it must be called from a callback that is already queued or
// delayed, as both of its callers are.
void LocalAdMediation::Reward(AdFormat format, const std::string& unit) {
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "reward");
    Events(format).receivedReward.Invoke(unit, MediationReward{"reward", 1}, Info(format, unit));
}

// Creating a view for a format and unit that already has one replaces it: the old object is
// destroyed and the new entry starts its own load cycle.
void LocalAdMediation::CreateAdView(AdFormat format, const std::string& unit, AdViewPosition position) {
    const Key k{static_cast<int>(format), unit};
    if (views.count(k)) DestroyAdView(format, unit);
    View& view = views[k];
    view.position = position;
    // Tells this view from an earlier one under the same key. If view 4 is destroyed and recreated
    // as 5, a load still waiting for 4 finds 5 in the map and stops, so two refresh cycles do not
    // run side by side.
    view.generation = nextGeneration++;
    // The rectangle has its own size; any other format passed in gets the banner's.
    const Vector2 size = format == AdFormat::MRec ? Vector2(300, 250) : Vector2(320, 50);
    view.rect = LocalAdScreen::Current().MakeView(kNet, format, unit, AnchorOf(position), size,
                                                  [this, format, unit] { Click(format, unit); });
    RequestViewLoad(k, view.generation);
}

// Runs one load and then schedules the next, keeping the same generation throughout. The cycle
// ends when the view is gone or replaced, which is checked both when a load finishes and when a
// refresh falls due.
void LocalAdMediation::RequestViewLoad(Key k, uint64_t generation) {
    const auto format = static_cast<AdFormat>(k.first);
    ++requests[k.first];
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), k.second, "request");
    const bool offline = !Reachable();
    const double delay = LocalServiceScript::Current().mediation[format].loadSeconds;
    Engine::Current().PostAfterRealSeconds(delay, [this, k, generation, offline, format] {
        auto it = views.find(k);
        if (it == views.end() || it->second.generation != generation) return;
        const std::string error = LoadError(format, k.second, offline);
        View& view = it->second;
        if (error.empty()) {
            view.loaded = true;
            // Each successful load is a new ad, so it may be paid for once more.
            view.impressionCounted = false;
            // The object becomes visible only if the game has asked for it; otherwise the loaded
            // ad waits for ShowAdView.
            if (view.rect) view.rect->SetActive(view.shown);
            LocalServiceScript::TraceAd(kNet, AdFormatName(format), k.second, "loaded");
            Events(format).loaded.Invoke(k.second, Info(format, k.second));
            // A loaded handler may hide, destroy or recreate the view, which can leave the
            // reference above dangling. The entry is therefore found again and its generation
            // compared before an impression is counted.
            auto again = views.find(k);
            if (again != views.end() && again->second.generation == generation && again->second.shown)
                CountViewImpression(format, k.second, again->second);
        } else {
            // A failed refresh also takes down the ad that was showing. The shown flag is left
            // alone, so the next load that succeeds brings the view back without another
            // ShowAdView.
            view.loaded = false;
            if (view.rect) view.rect->SetActive(false);
            LocalServiceScript::TraceAd(kNet, AdFormatName(format), k.second, "load_failed",
                                        {{"error", error}});
            Events(format).loadFailed.Invoke(
                k.second, MediationErrorInfo{error, "The ad could not be loaded: " + error});
        }
        // Shown or hidden, loaded or failed: the view asks again after its refresh time.
        Engine::Current().PostAfterRealSeconds(kViewRefreshSeconds, [this, k, generation] {
            auto still = views.find(k);
            // Without this check a destroyed view would go on adding to the request count and the
            // trace.
            if (still != views.end() && still->second.generation == generation)
                RequestViewLoad(k, generation);
        });
    });
}

// Called from both sides, since a view may be shown before or after its load finishes; whichever
// comes second completes the conditions. Hiding and showing the same ad again pays nothing more.
// For example, load, show, hide, show gives one payment, and a refresh that succeeds while shown
// gives a second.
void LocalAdMediation::CountViewImpression(AdFormat format, const std::string& unit, View& view) {
    if (view.impressionCounted || !view.loaded || !view.shown) return;
    view.impressionCounted = true;
    MediationAdInfo info = Info(format, unit);
    Engine::Current().Post([this, format, unit, info] {
        LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "paid",
                                    {{"revenue", info.revenue}, {"currency", "USD"}});
        Events(format).revenuePaid.Invoke(unit, info);
    });
}

void LocalAdMediation::ShowAdView(AdFormat format, const std::string& unit) {
    auto it = views.find({static_cast<int>(format), unit});
    if (it == views.end()) return;
    // Remembered even before an ad has loaded: the object stays inactive for now and the load
    // callback activates it.
    it->second.shown = true;
    if (it->second.rect) it->second.rect->SetActive(it->second.loaded);
    CountViewImpression(format, unit, it->second);
}

void LocalAdMediation::HideAdView(AdFormat format, const std::string& unit) {
    auto it = views.find({static_cast<int>(format), unit});
    if (it == views.end()) return;
    // Only visibility changes. The loaded ad and its counted impression are kept, and refreshes
    // carry on while hidden.
    it->second.shown = false;
    if (it->second.rect) it->second.rect->SetActive(false);
}

void LocalAdMediation::DestroyAdView(AdFormat format, const std::string& unit) {
    auto it = views.find({static_cast<int>(format), unit});
    if (it == views.end()) return;
    if (it->second.rect) Destroy(it->second.rect);
    // Removing the entry is what stops pending loads and refreshes, which look for it by key. The
    // object is destroyed first because its reference lives in the entry.
    views.erase(it);
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "destroyed");
}

void LocalAdMediation::SetAdViewBackgroundColor(AdFormat format, const std::string& unit, Color color) {
    auto it = views.find({static_cast<int>(format), unit});
    if (it == views.end() || !it->second.rect) return;
    // A view without an Image keeps its look, and the colour is not remembered for later.
    if (auto* image = it->second.rect->GetComponent<Image>()) image->SetColor(color);
}

void LocalAdMediation::UpdateAdViewPosition(AdFormat format, const std::string& unit,
                                            AdViewPosition position) {
    auto it = views.find({static_cast<int>(format), unit});
    if (it == views.end()) return;
    it->second.position = position;
    if (!it->second.rect) return;
    if (auto* rect = RectTransform::Of(it->second.rect->transform())) {
        // Anchors and pivot move together; with the pivot left at its old corner, a view sent from
        // top to bottom would hang outside its new edge.
        rect->SetAnchors(AnchorOf(position), AnchorOf(position));
        rect->SetPivot(AnchorOf(position));
    }
}

bool LocalAdMediation::IsAdViewShown(AdFormat format, const std::string& unit) const {
    auto it = views.find({static_cast<int>(format), unit});
    // Being asked for is not enough: a view whose ad is still loading or failed to load counts as
    // not shown.
    return it != views.end() && it->second.shown && it->second.loaded;
}

bool LocalAdMediation::HasAdView(AdFormat format, const std::string& unit) const {
    return views.count({static_cast<int>(format), unit}) > 0;
}

}  // namespace engine
