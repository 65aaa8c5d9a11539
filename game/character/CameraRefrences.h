#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// Names the transforms a camera follows on a playable character.
class CameraRefrences final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(CameraRefrences, 0)

    engine::Ref<engine::Transform> cameraTarget;
    engine::Ref<engine::Transform> cameraPivot;
};
