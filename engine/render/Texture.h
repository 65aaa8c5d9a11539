#pragma once

#include <cstdint>
#include <string>

#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// Base of the textures a material can sample: a size, sampling settings and whether the GPU
// decodes sRGB when sampling it. Pixel (0, 0) is the bottom-left texel (v = 0).
class Texture : public GpuResource {
public:
    ~Texture() override = default;

    const std::string& name() const { return textureName; }
    void SetName(std::string value) { textureName = std::move(value); }

    int width() const { return textureWidth; }
    int height() const { return textureHeight; }
    // True when the texels are sRGB-encoded and read back as linear values by shaders.
    bool isSRGB() const { return srgb; }

    FilterMode filterMode() const { return filter; }
    void SetFilterMode(FilterMode value);
    TextureWrapMode wrapMode() const { return wrap; }
    void SetWrapMode(TextureWrapMode value);
    // Changes whenever filter or wrap change (the texels stay).
    uint64_t samplerVersion() const { return samplerStamp; }

    virtual bool isRenderTexture() const = 0;

protected:
    Texture(int width, int height, bool srgb);
    Texture(const Texture&) = default;

    int textureWidth;
    int textureHeight;
    bool srgb;

private:
    std::string textureName;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    uint64_t samplerStamp = 1;
};

}  // namespace engine
