#pragma once

class GameplaySceneBinding;

// The match pause: two independent requests, one from the in-match menu and one from the ad
// break; the match is paused while either is set. Applying it stops or frees the hunters and the
// player's hider. The countdowns read their step through it, so that they stand still while paused.
class MatchPauseState {
public:
    explicit MatchPauseState(const GameplaySceneBinding& scene);
    MatchPauseState(const MatchPauseState&) = delete;
    MatchPauseState& operator=(const MatchPauseState&) = delete;

    void SetMenuPaused(bool paused) { menuPauseRequested = paused; }
    void SetCommercialPaused(bool paused) { commercialPauseRequested = paused; }
    bool IsGameplayPaused() const { return menuPauseRequested || commercialPauseRequested; }
    // 0 while paused, else the frame's scaled step.
    float GetGameplayDeltaTime() const;

    // `matchEnding`: once the end has begun, nothing comes back, whatever the requests say.
    void ApplyGameplayPauseState(bool matchEnding) const;
    // A pause already in force must hold over what the timeline switches on behind it.
    void ReapplyPauseWhilePaused(bool matchEnding) const;

private:
    const GameplaySceneBinding& scene;
    bool menuPauseRequested = false;
    bool commercialPauseRequested = false;
};
