#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class HiderTarget;
class HunterBrain;

// Makes an AI hider whistle now and then while the AI hunter hunts near it, so that the hunter
// can hear where it hides: a first whistle soon after the hunter comes within `audibleDistance`,
// then one every `whistleInterval`. It runs on real time, so the time scale does not change its
// rhythm, and it keeps quiet while the hunter is paused and once the hider is caught.
class HiderWhistleEmitter final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HiderWhistleEmitter, 0)
    PLEXO_SINGLE_INSTANCE()

    engine::Vector2 whistleInterval{4.5f, 7.5f};     // s, bounds in either order
    engine::Vector2 firstWhistleDelay{0.25f, 1.1f};  // s, bounds in either order
    float audibleDistance = 20.0f;                   // m
    float proximityCheckInterval = 0.2f;             // s of real time

    // Real-time seconds; infinity while no whistle is due.
    float NextWhistleTime() const { return nextWhistleTime; }
    bool HunterWasNearby() const { return hunterWasNearby; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<HiderTarget> hider;
    engine::Ref<HunterBrain> hunter;
    float nextWhistleTime = 0.0f;
    float nextProximityCheckTime = 0.0f;
    bool hunterWasNearby = false;
};
