#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class GameplaySceneBinding;
class HiderTarget;
class MatchRoster;

// The header over the match: the clock line, the hunter's portrait and one card for each hider,
// which turns red when that hider is knocked down.
class MatchHeader {
public:
    MatchHeader(const GameplaySceneBinding& scene, const MatchRoster& roster);
    MatchHeader(const MatchHeader&) = delete;
    MatchHeader& operator=(const MatchHeader&) = delete;

    // Fills the portrait with the chosen hunter and a card (three at most) with each other figure.
    void ConfigureHeader(engine::Transform* selectedHunter);
    void SetTimerText(const std::string& text);
    void SetKnockedDownHeaderAvatarRed(HiderTarget* knockedDownHider, const std::string& hiderName);

    const std::vector<engine::Ref<engine::GameObject>>& HiderCards() const { return hiderCards; }

private:
    void SetCard(engine::GameObject* card, engine::Transform* actor);

    const GameplaySceneBinding& scene;
    const MatchRoster& roster;
    std::vector<engine::Ref<engine::GameObject>> hiderCards;
};
