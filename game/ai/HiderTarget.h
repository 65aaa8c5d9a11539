#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

// Makes a character catchable, and keeps the process-wide count of hiders still in play that
// decides the hunters' win.
class HiderTarget final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HiderTarget, 0)
    PLEXO_SINGLE_INSTANCE()

    // Enabled hiders that are not caught.
    static int RemainingActiveCount();
    // Raised by a catch, after the count has dropped, with the caught hider.
    static engine::Event<HiderTarget*>& KnockedDown();
    // Start-up hook of the earliest stage: empties the registry.
    static void ResetActiveCount();

    bool IsCaught() const { return caught; }
    float MotionSpeed() const { return motionSpeed; }
    engine::Vector3 AimPoint() const;

    // True when this call caught the hider; a hider is caught once.
    bool Catch(const engine::Vector3& hitPoint, const engine::Vector3& impactDirection);
    bool Catch();

    float aimHeightOffset = 0.0f;  // metres above the aim point

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UnregisterActive();

    bool caught = false;
    bool registeredAsActive = false;
    float motionSpeed = 0.0f;
    engine::Vector3 previousPosition;
};
