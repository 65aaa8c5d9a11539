/*
 * Runs one full-screen ad through a single showing on the shared local ad screen, or reports why
 * it could not be shown. Apart from the scripted throw, outcomes reach listeners through posted
 * tasks, never from inside Show() itself. Those tasks hold weak pointers and check the destroyed
 * flag, so they neither keep the ad alive nor raise events after Destroy().
 */
#include "engine/services/LocalSecondNetworkAd.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/services/LocalAdScreen.h"
#include "engine/services/LocalSecondAdNetwork.h"
#include "engine/services/LocalServiceScript.h"

namespace engine {

namespace {
constexpr const char* kNet = LocalSecondAdNetwork::kNet;
}

void LocalSecondNetworkAd::Show() {
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "show", {{"placement", ""}});
    LocalServiceScript::Format& script = LocalServiceScript::Current().second[format];
    // The scripted throw comes before any change to the ad, so an ad that could be shown before
    // the call still can be afterwards.
    if (script.throwShows > 0) {
        --script.throwShows;
        throw std::runtime_error("The local second network failed inside its show call.");
    }
    if (!CanShowAd()) return Fail("The ad has already been shown or destroyed.");
    LocalAdScreen& screen = LocalAdScreen::Current();
    // A busy screen is checked before shown is set, so this ad is not spent and may be tried again
    // once the screen is free.
    if (screen.IsUp()) return Fail("Another full-screen ad is on screen.");
    shown = true;
    // Unlike a busy screen, a scripted failure spends the ad, because shown is already true.
    if (script.failShows > 0) {
        --script.failShows;
        return Fail("The ad failed to show.");
    }
    // shared_from_this() needs the ad to be owned by a shared_ptr, as the one made in
    // LocalSecondAdNetwork::Load is.
    std::weak_ptr<LocalSecondNetworkAd> weak = shared_from_this();
    screenId = screen.Open(
        kNet, format, unit,
        [weak] {
            Engine::Current().Post([weak] {
                auto self = weak.lock();
                if (!self || self->destroyed) return;
                // The screen is gone by now; clearing the id keeps a later Destroy() from taking
                // it down again.
                self->screenId = 0;
                LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "closed");
                self->onAdFullScreenContentClosed.Invoke();
            });
        },
        [weak] {
            Engine::Current().Post([weak] {
                auto self = weak.lock();
                if (!self || self->destroyed) return;
                LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "clicked");
                self->onAdClicked.Invoke();
            });
        });
    Engine::Current().Post([weak] {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "displayed");
        self->onAdFullScreenContentOpened.Invoke();
        // A listener of the opened event may have destroyed the ad, in which case no impression or
        // payment follows.
        if (self->destroyed) return;
        self->onAdImpressionRecorded.Invoke();
        const AdValue value = LocalSecondAdNetwork::PaidValue();
        LocalSecondAdNetwork::TracePaid(self->format, self->unit, value);
        self->onAdPaid.Invoke(value);
    });
}

void LocalSecondNetworkAd::Destroy() {
    if (destroyed) return;
    // Set before the screen is taken down, so close or click tasks that are queued or still to
    // come stay silent.
    destroyed = true;
    if (screenId) LocalAdScreen::Current().TakeDown(screenId);
    screenId = 0;
    LocalServiceScript::TraceAd(kNet, AdFormatName(format), unit, "destroyed");
}

ResponseInfo LocalSecondNetworkAd::GetResponseInfo() const {
    return LocalSecondAdNetwork::Response();
}

void LocalSecondNetworkAd::Fail(const std::string& message) {
    std::weak_ptr<LocalSecondNetworkAd> weak = shared_from_this();
    Engine::Current().Post([weak, message] {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        LocalServiceScript::TraceAd(kNet, AdFormatName(self->format), self->unit, "display_failed",
                                    {{"error", message}});
        self->onAdFullScreenContentFailed.Invoke(AdError{0, message});
    });
}

}  // namespace engine
