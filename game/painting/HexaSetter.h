#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

// Gives one AI hider a single solid colour. For now only the caught colour is shown, written
// into the renderer's own property block.
class HexaSetter final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HexaSetter, 0)
    PLEXO_SINGLE_INSTANCE()

    void SetColor(engine::Color color);

    // Set with the scene; a child renderer is taken when empty.
    engine::Ref<engine::Renderer> targetRenderer;
    engine::Color clr = engine::Color::white();

protected:
    void Awake() override;
};
