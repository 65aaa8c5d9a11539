#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class ParticleSystem;

// Draws the particles of the ParticleSystem on its object as quads that face the view, each its
// particle's size and colour, with the renderer's material ("Default-Particle", a soft white dot
// on the "Particles/Unlit" shader, unless set).
class ParticleSystemRenderer final : public Renderer {
public:
    PLEXO_COMPONENT(ParticleSystemRenderer, 0)
    PLEXO_SINGLE_INSTANCE()

    ParticleSystemRenderer();
    ParticleSystemRenderer(const ParticleSystemRenderer& other);

    const Mesh* meshToDraw() const override;
    Matrix4x4 drawMatrix() const override { return Matrix4x4::identity(); }
    Bounds localBounds() const override;
    void PrepareForView(const Matrix4x4& worldToView) override;

    static std::shared_ptr<Material> DefaultMaterial();

private:
    std::shared_ptr<Mesh> quads;
};

}  // namespace engine
