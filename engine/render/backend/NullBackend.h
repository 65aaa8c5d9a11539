#pragma once

#include "engine/render/backend/RenderBackend.h"

namespace engine {

// The backend of runs that draw nothing (headless without screenshots, benchmarks of the game
// alone): every operation succeeds and does nothing; pixel reads give transparent black.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }

    void BeginFrame() override { finished = false; }
    void EndFrame() override { finished = true; }
    void BeginPass(RenderTexture*, RectInt) override {}
    void Clear(bool, bool, Color) override {}
    void Draw(const FrameConstants&, const DrawCommand&) override {}
    void Blit(const Texture*, RenderTexture*, const Material&, std::span<const RectInt>, bool) override {}
    void CopyTexture(const Texture&, RenderTexture&) override {}
    void CopyTextureRegion(const Texture&, RectInt, RenderTexture&) override {}
    void ReadPixels(const RenderTexture* source, RectInt rect, Color32* out) override;
    bool CreateRenderTexture(RenderTexture&) override { return true; }
    bool PrepareShader(const Shader&) override { return true; }
    void Forget(uint64_t) override {}
};

}  // namespace engine
