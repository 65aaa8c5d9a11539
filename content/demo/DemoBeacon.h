#pragma once

#include "engine/core/Behaviour.h"

namespace content {

// Blinks its light once a second and turns its object, logging each blink.
class DemoBeacon final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(DemoBeacon, 0)

    engine::Ref<engine::GameObject> light;
    float degreesPerSecond = 90.0f;
    float interval = 1.0f;  // scaled seconds between blinks

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Blink();
    int blinks = 0;
};

}  // namespace content
