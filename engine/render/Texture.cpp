/*
 * Turns negative sizes into zero, and advances the sampler stamp only when filter or wrap really
 * changes, so repeating a setting costs nothing.
 */
#include "engine/render/Texture.h"

namespace engine {

Texture::Texture(int width, int height, bool srgb)
    : textureWidth(width > 0 ? width : 0), textureHeight(height > 0 ? height : 0), srgb(srgb) {}

void Texture::SetFilterMode(FilterMode value) {
    if (filter == value) return;
    filter = value;
    ++samplerStamp;
}

void Texture::SetWrapMode(TextureWrapMode value) {
    if (wrap == value) return;
    wrap = value;
    ++samplerStamp;
}

}  // namespace engine
