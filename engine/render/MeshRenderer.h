#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer final : public Renderer {
public:
    PLEXO_COMPONENT(MeshRenderer, 0)
    PLEXO_SINGLE_INSTANCE()

    const Mesh* meshToDraw() const override;
};

}  // namespace engine
