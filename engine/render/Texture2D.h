#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32 };

// A texture whose texels live in memory: four 8-bit channels a texel, row by row from the bottom
// row (index = y * width + x, v = 0 at row 0). Changes reach the GPU on Apply().
class Texture2D final : public Texture {
public:
    // `linear` true stores the bytes raw (data such as a paint map); false marks them sRGB, so
    // shaders read them decoded to linear values.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false,
              bool linear = false);
    Texture2D(const Texture2D&) = default;

    TextureFormat format() const { return TextureFormat::RGBA32; }
    bool mipChain() const { return mipmaps; }
    bool isRenderTexture() const override { return false; }

    // The whole array at once; it must hold width x height texels (otherwise nothing changes and
    // an error is logged).
    void SetPixels32(std::span<const Color32> pixels);
    std::vector<Color32> GetPixels32() const { return texels; }
    // The texels without a copy.
    const std::vector<Color32>& pixels() const { return texels; }

    // One texel as 0..1 channels (the stored bytes / 255, with no colour-space conversion).
    // Coordinates outside the texture are clamped.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    // Copies a rectangle of pixels from the active render texture (or the frame when none is
    // active) into this texture at (destX, destY). Call Apply() to upload the result.
    void ReadPixels(Rect source, int destX, int destY);

    // Sends the texels to the GPU at its next use.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // The texels as a PNG file (top row first, as image files store them).
    std::vector<uint8_t> EncodeToPNG() const;

private:
    std::vector<Color32> texels;
    bool mipmaps;
};

}  // namespace engine
