#pragma once

class GameplaySceneBinding;
class HiderTarget;
class MatchRoster;

// The hint the hunting player earns with a rewarded ad: an arrow at the edge of its bounds that
// points at the nearest AI hider still free, followed every frame until no such hider is left.
class HiderHintIndicator {
public:
    HiderHintIndicator(const GameplaySceneBinding& scene, const MatchRoster& roster);
    HiderHintIndicator(const HiderHintIndicator&) = delete;
    HiderHintIndicator& operator=(const HiderHintIndicator&) = delete;

    // Shows the arrow when there is a free hider to point at.
    void Show();
    // Follows the hider while the arrow is shown.
    void LateUpdate();

private:
    void UpdateHiderIndicator();
    HiderTarget* FindNearestActiveHider() const;

    const GameplaySceneBinding& scene;
    const MatchRoster& roster;
};
