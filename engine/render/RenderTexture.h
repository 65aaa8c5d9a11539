#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 };  // four 8-bit channels

// What a render texture is made of.
struct RenderTextureDescriptor {
    int width = 256;
    int height = 256;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
    int depthBufferBits = 0;  // 0: no depth buffer; 16, 24 or 32: one
    int msaaSamples = 1;      // only single-sampled targets exist; more is treated as 1
    bool useMipMap = false;
    bool sRGB = false;  // encode on write and decode on read

    RenderTextureDescriptor() = default;
    RenderTextureDescriptor(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                            int depthBufferBits = 0)
        : width(width), height(height), colorFormat(format), depthBufferBits(depthBufferBits) {}
};

// A texture the GPU draws into. Its texels live only on the GPU: read them with
// Texture2D::ReadPixels while it is the active render texture.
class RenderTexture final : public Texture {
public:
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);
    RenderTexture(int width, int height, int depthBufferBits, bool sRGB = false);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const RenderTextureDescriptor& descriptor() const { return desc; }
    int depth() const { return desc.depthBufferBits; }
    bool isRenderTexture() const override { return true; }

    // Makes the GPU storage (contents undefined until cleared or drawn). Drawing into a texture
    // that was not created creates it first. True when it exists afterwards.
    bool Create();
    // Frees the GPU storage; the texture can be created again.
    void Release();
    bool IsCreated() const { return created; }

    // The target of clears and pixel reads; none means the frame.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(const std::shared_ptr<RenderTexture>& target);

private:
    RenderTextureDescriptor desc;
    bool created = false;
};

}  // namespace engine
