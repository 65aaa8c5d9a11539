#pragma once

#include <functional>

#include "engine/core/Behaviour.h"

// Runs the short loading panel that announces every interstitial: shows the ad manager's panel
// with both banners, fills its bar over `loadingDuration`, runs the caller's action (the
// interstitial) when the bar is half full and hides the panel when it is full. The banners stay.
class AdsHelper final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(AdsHelper, 0)
    PLEXO_SINGLE_INSTANCE()

    // The helper most recently created, or none.
    static AdsHelper* instance();

    // Starts a run; its first step happens within the call. Real time when `useUnscaledTime`.
    void RunWithPanelDelay(std::function<void()> onMidComplete, bool useUnscaledTime);

    float loadingDuration = 2.0f;  // seconds over which the bar fills

    int runningPanels() const { return runs; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine PanelDelayRoutine(std::function<void()> onMidComplete, bool useUnscaledTime);
    static void HidePanel();

    int runs = 0;
};
