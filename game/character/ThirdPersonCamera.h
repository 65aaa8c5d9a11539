#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// The orbit and follow camera of the player's character.
class ThirdPersonCamera final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ThirdPersonCamera, 0)

    enum class Mode { ThirdPerson, FirstPerson, Paint };

    void EnterThirdPersonMode(engine::Ref<engine::Transform> newTarget,
                              engine::Ref<engine::Transform> newPivot);
    void EnterFirstPersonMode(engine::Ref<engine::Transform> newTarget,
                              engine::Ref<engine::Transform> newPivot);

    Mode CurrentMode() const { return mode; }
    engine::Transform* Target() const { return target.get(); }
    engine::Transform* Pivot() const { return pivot.get(); }

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> pivot;
    float followDistance = 4.0f;  // metres behind the character
    float followHeight = 1.2f;    // metres above the target

protected:
    void LateUpdate() override;

private:
    Mode mode = Mode::ThirdPerson;
};
