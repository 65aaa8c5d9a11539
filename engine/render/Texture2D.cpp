/*
 * Edits an array of texels in memory, which pixel writes and read-backs from the current backend
 * both fill. None of these edits marks the resource as changed; Apply() does that, so a batch of
 * edits should end with one call to it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/capture/PngWriter.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat, bool mipChain, bool linear)
    : Texture(width, height, !linear),
      texels(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight)),
      mipmaps(mipChain) {}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != texels.size()) {
        Log::Error("SetPixels32 on \"" + name() + "\" got " + std::to_string(pixels.size()) +
                   " pixels for a texture of " + std::to_string(texels.size()) + ".");
        return;
    }
    std::copy(pixels.begin(), pixels.end(), texels.begin());
}

Color Texture2D::GetPixel(int x, int y) const {
    // Without texels the upper limits below would be -1, and std::clamp is undefined when the
    // upper limit is under the lower.
    if (texels.empty()) return Color::clear();
    x = std::clamp(x, 0, textureWidth - 1);
    y = std::clamp(y, 0, textureHeight - 1);
    return texels[static_cast<size_t>(y) * static_cast<size_t>(textureWidth) + static_cast<size_t>(x)]
        .ToColor();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // Writes outside the texture are dropped, unlike reads, which clamp to the edge.
    if (x < 0 || y < 0 || x >= textureWidth || y >= textureHeight) return;
    texels[static_cast<size_t>(y) * static_cast<size_t>(textureWidth) + static_cast<size_t>(x)] =
        Color32(color);
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    RenderBackend& backend = RenderBackend::Current();
    std::shared_ptr<RenderTexture> from = RenderTexture::active();
    int sourceWidth = from ? from->width() : backend.drawableWidth();
    int sourceHeight = from ? from->height() : backend.drawableHeight();
    RectInt wanted{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                   static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    // What exists both in the source and in this texture.
    RectInt inSource = wanted.ClampedTo({0, 0, sourceWidth, sourceHeight});
    // Whatever was cut off the left or bottom of the request moves the destination by as much: a
    // request from x = -10 with destX 0 starts at source column 0 and lands at column 10.
    int shiftX = destX + (inSource.x - wanted.x);
    int shiftY = destY + (inSource.y - wanted.y);
    RectInt inDest = RectInt{shiftX, shiftY, inSource.width, inSource.height}.ClampedTo(
        {0, 0, textureWidth, textureHeight});
    if (inDest.empty()) {
        Log::Error("ReadPixels on \"" + name() + "\": the rectangle lies outside the source or the texture.");
        return;
    }
    // Carries the destination's clipping back to the source. With wanted.x 0 and destX -5, shiftX
    // is -5 and inDest.x is 0, so reading starts at source column 5.
    RectInt read{inSource.x + (inDest.x - shiftX), inSource.y + (inDest.y - shiftY), inDest.width,
                 inDest.height};
    // The backend writes tightly packed rows, while this texture's rows may be wider, hence the
    // copy row by row. Both run bottom row first, so nothing is flipped.
    std::vector<Color32> rows(static_cast<size_t>(read.width) * static_cast<size_t>(read.height));
    if (from && !from->IsCreated()) from->Create();
    backend.ReadPixels(from.get(), read, rows.data());
    for (int row = 0; row < read.height; ++row) {
        std::copy_n(rows.begin() + static_cast<long>(row) * read.width, read.width,
                    texels.begin() + static_cast<long>(inDest.y + row) * textureWidth + inDest.x);
    }
}

void Texture2D::Apply(bool, bool) {
    // Both arguments are ignored.
    MarkChanged();
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return PngWriter::Encode(textureWidth, textureHeight, texels);
}

}  // namespace engine
