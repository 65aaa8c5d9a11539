#pragma once

#include <memory>
#include <string>

#include "engine/render/backend/RenderBackend.h"

namespace engine {

// The OpenGL 3.3 core backend. Needs a current context (the window's or an offscreen EGL one)
// for its whole life, including its destruction, which deletes every GL object it made.
// Everything is drawn into an offscreen sRGB frame with a depth buffer; a capture reads that
// frame once it is finished, and PresentTo copies it to the window.
class GLBackend final : public RenderBackend {
public:
    // Null (and the reason in `error`) when the current context is missing or older than 3.3.
    static std::unique_ptr<GLBackend> Create(std::string& error);
    ~GLBackend() override;

    const char* name() const override { return "OpenGL"; }
    bool drawsPixels() const override { return true; }

    // The driver's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)" on Mesa's software path).
    const std::string& rendererName() const;

    void BeginFrame() override;
    void EndFrame() override;
    void BeginPass(RenderTexture* target, RectInt viewport) override;
    void Clear(bool color, bool depth, Color linearColor) override;
    void Draw(const FrameConstants& frame, const DrawCommand& command) override;
    void Blit(const Texture* source, RenderTexture* destination, const Material& material,
              std::span<const RectInt> regions, bool copyOutside) override;
    void CopyTexture(const Texture& source, RenderTexture& destination) override;
    void CopyTextureRegion(const Texture& source, RectInt rect, RenderTexture& destination) override;
    void ReadPixels(const RenderTexture* source, RectInt rect, Color32* out) override;
    bool CreateRenderTexture(RenderTexture& texture) override;
    bool PrepareShader(const Shader& shader) override;
    void Forget(uint64_t resourceId) override;

    // Copies the finished frame, byte for byte, into `framebuffer` (0: the window's), scaled to
    // width x height when its size differs.
    void PresentTo(unsigned framebuffer, int width, int height);

    // Kept opaque so that no GL header reaches the users of this one.
    struct State;

private:
    GLBackend();
    std::unique_ptr<State> state;
};

}  // namespace engine
