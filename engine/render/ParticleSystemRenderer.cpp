/*
 * Turns the particles of the object's ParticleSystem into camera-facing quads in one dynamic mesh.
 * PrepareForView rebuilds that mesh for a given view, and meshToDraw and localBounds then read it,
 * so they reflect the latest prepared view. New renderers start with a shared default material
 * showing a soft round dot.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

ParticleSystemRenderer::ParticleSystemRenderer() : quads(std::make_shared<Mesh>("Particles")) {
    quads->MarkDynamic();
    SetSharedMaterial(DefaultMaterial());
}

ParticleSystemRenderer::ParticleSystemRenderer(const ParticleSystemRenderer& other)
    : Renderer(other), quads(std::make_shared<Mesh>("Particles")) {
    quads->MarkDynamic();
}

std::shared_ptr<Material> ParticleSystemRenderer::DefaultMaterial() {
    // Built once and shared, so changing this material affects every renderer still using it.
    static std::shared_ptr<Material> material = [] {
        const int size = 32;
        auto dot = std::make_shared<Texture2D>(size, size);
        dot->SetName("Default-Particle");
        std::vector<Color32> pixels(size * size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Maps texel centres to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.96875, and x = 31
                // gives 0.96875.
                float dx = (float(x) + 0.5f) / size * 2.0f - 1.0f,
                      dy = (float(y) + 0.5f) / size * 2.0f - 1.0f;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // The smoothstep curve eases the fade at centre and rim: 0.25 becomes about 0.16,
                // while 0.5 stays 0.5.
                pixels[size_t(y * size + x)] = Color32(Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
            }
        }
        dot->SetPixels32(pixels);
        dot->SetWrapMode(TextureWrapMode::Clamp);
        dot->Apply();
        auto m = std::make_shared<Material>(Shader::Find("Particles/Unlit"));
        m->SetName("Default-Particle");
        m->SetMainTexture(dot);
        return m;
    }();
    return material;
}

const Mesh* ParticleSystemRenderer::meshToDraw() const {
    // Null tells the caller there is nothing to draw when no particle is alive or nothing was
    // prepared.
    return quads->vertexCount() > 0 ? quads.get() : nullptr;
}

Bounds ParticleSystemRenderer::localBounds() const {
    return quads->bounds();
}

void ParticleSystemRenderer::PrepareForView(const Matrix4x4& worldToView) {
    const ParticleSystem* system = gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
    const size_t count = system ? system->GetParticles().size() : 0;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<int> indices;
    positions.reserve(count * 4);
    uvs.reserve(count * 4);
    colors.reserve(count * 4);
    indices.reserve(count * 6);
    // The view's right and up in the world: the first two rows of its rotation.
    const Vector3 right{worldToView(0, 0), worldToView(0, 1), worldToView(0, 2)};
    const Vector3 up{worldToView(1, 0), worldToView(1, 1), worldToView(1, 2)};
    if (system) {
        for (const ParticleSystem::Particle& p : system->GetParticles()) {
            const Vector3 c = system->WorldPosition(p);
            // Corners lie half a size from the centre along each axis, so the quad's side equals
            // startSize.
            const float h = p.startSize * 0.5f;
            const int first = static_cast<int>(positions.size());
            // Corners run bottom left, top left, top right, bottom right as the viewer sees them.
            // The texture coordinates below follow the same order, and both triangles come out
            // clockwise.
            positions.insert(positions.end(), {c - right * h - up * h, c - right * h + up * h,
                                               c + right * h + up * h, c + right * h - up * h});
            uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
            const Color32 color(p.startColor);
            colors.insert(colors.end(), {color, color, color, color});
            // Indices count from this quad's first vertex: the third particle starts at 8 and adds
            // 8, 9, 10 and 8, 10, 11.
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    // Without a system or particles these lists are empty, which removes the previous view's
    // quads.
    quads->SetVertices(std::move(positions));
    quads->SetNormals({});
    quads->SetUVs(std::move(uvs));
    quads->SetColors32(std::move(colors));
    // Comes after SetVertices because it recalculates the bounds from the new positions.
    quads->SetTriangles(std::move(indices), 0, true);
}

}  // namespace engine
