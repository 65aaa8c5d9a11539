/*
 * Sends full-texture passes, copies and clears to the current RenderBackend, creating a render
 * texture target first if it does not exist yet. Both pass functions ask the shader's footprint
 * for the rectangles worth running, unless the shared partialPasses switch is off. Blit leaves the
 * rest of the destination to the backend, while BlitFootprint turns that copy off and reports what
 * was written.
 */
#include "engine/render/Graphics.h"

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/gl/BuiltinShaders.h"

namespace engine {

namespace {
bool partialPasses = true;

// A null target stands for the frame, which needs no creation.
void EnsureCreated(RenderTexture* target) {
    if (target && !target->IsCreated()) target->Create();
}
}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material& material) {
    EnsureCreated(destination);
    // Stays empty without a footprint, without a destination or with partial passes off; an empty
    // list makes the backend cover the whole destination.
    std::vector<RectInt> regions;
    const Shader* shader = material.shader().get();
    if (partialPasses && shader && shader->footprint() && destination) {
        regions = shader->footprint()(material, destination->width(), destination->height());
    }
    RenderBackend::Current().Blit(source, destination, material, regions);
}

void Graphics::Blit(const Texture* source, RenderTexture* destination) {
    // Built on the first call and kept, so the shader is looked up once.
    static const Material copy(Shader::Find(BuiltinShaders::kBlitCopyShader));
    Blit(source, destination, copy);
}

void Graphics::CopyTexture(const Texture& source, RenderTexture& destination) {
    EnsureCreated(&destination);
    RenderBackend::Current().CopyTexture(source, destination);
}

void Graphics::CopyTexture(const Texture& source, RectInt region, RenderTexture& destination) {
    EnsureCreated(&destination);
    RenderBackend::Current().CopyTextureRegion(source, region, destination);
}

std::vector<RectInt> Graphics::BlitFootprint(const Texture* source, RenderTexture* destination,
                                             const Material& material) {
    EnsureCreated(destination);
    if (!destination) return {};
    const RectInt whole{0, 0, destination->width(), destination->height()};
    std::vector<RectInt> regions;
    const Shader* shader = material.shader().get();
    if (partialPasses && shader && shader->footprint()) {
        regions = shader->footprint()(material, destination->width(), destination->height());
    }
    // Skipped texels can only match the source when texel positions correspond. A 512x512 source
    // and a 256x256 destination therefore get the full pass, even with a footprint.
    const bool sameSize = source && source->width() == whole.width && source->height() == whole.height;
    if (regions.empty() || !sameSize) {
        RenderBackend::Current().Blit(source, destination, material, {});
        return {whole};
    }
    RenderBackend::Current().Blit(source, destination, material, regions, /*copyOutside*/ false);
    return regions;
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    RenderBackend& backend = RenderBackend::Current();
    std::shared_ptr<RenderTexture> target = RenderTexture::active();
    EnsureCreated(target.get());
    int width = target ? target->width() : backend.drawableWidth();
    int height = target ? target->height() : backend.drawableHeight();
    // The authored gamma colour must be converted when the project works in linear space.
    Color value = QualitySettings::activeColorSpace() == ColorSpace::Linear ? backgroundColor.linear()
                                                                            : backgroundColor;
    // Clear takes no target, so the pass that names it has to begin first.
    backend.BeginPass(target.get(), {0, 0, width, height});
    backend.Clear(clearColor, clearDepth, value);
}

void Graphics::SetPartialPassesEnabled(bool on) {
    partialPasses = on;
}

bool Graphics::partialPassesEnabled() {
    return partialPasses;
}

}  // namespace engine
