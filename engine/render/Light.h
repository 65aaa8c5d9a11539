#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional };

// A light of the scene. The renderer lights with the first enabled directional light; it shines
// along its transform's forward.
class Light final : public Component {
public:
    PLEXO_COMPONENT(Light, 0)

    bool enabled() const { return IsEnabledSelf(); }
    void SetEnabled(bool on) { SetEnabledSelf(on); }

    LightType type = LightType::Directional;
    Color color = Color::white();  // gamma, as authored
    float intensity = 1.0f;
};

}  // namespace engine
