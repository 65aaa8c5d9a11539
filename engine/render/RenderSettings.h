#pragma once

#include "engine/math/Color.h"

namespace engine {

// Lighting shared by the whole scene.
class RenderSettings {
public:
    // The light every surface gets from all around (gamma, as authored).
    static Color ambientLight();
    static void SetAmbientLight(Color color);
    static constexpr Color kDefaultAmbient{0.21f, 0.23f, 0.26f, 1.0f};
};

}  // namespace engine
