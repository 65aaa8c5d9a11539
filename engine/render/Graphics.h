#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RectInt.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Full-texture passes, copies and clears on the current render backend.
class Graphics {
public:
    // A pass over every texel of `destination` (null: the frame) with the material's shader, its
    // `_MainTex` being `source`. A shader with a footprint (the brush stamp) runs only where it
    // can change something and the rest of the destination gets the source's texels, which gives
    // the same texels as the full pass.
    static void Blit(const Texture* source, RenderTexture* destination, const Material& material);
    // A plain copy pass: the source's values into the destination, converted between sRGB and
    // linear storage as the two textures need, scaled when their sizes differ.
    static void Blit(const Texture* source, RenderTexture* destination);
    // The texels byte for byte into a destination of the same size.
    static void CopyTexture(const Texture& source, RenderTexture& destination);
    // One rectangle of them, to the same place.
    static void CopyTexture(const Texture& source, RectInt region, RenderTexture& destination);

    // A footprint pass for a pair of textures kept in step (ping-pong): the material runs only
    // where it can change something and the rest of the destination is left as it is, so the
    // caller keeps the destination equal to the source outside that footprint. Returns the
    // texels written: the footprint, or the whole destination when the pass ran over all of it
    // (a shader without a footprint, partial passes off, or a footprint too large to pay).
    static std::vector<RectInt> BlitFootprint(const Texture* source, RenderTexture* destination,
                                              const Material& material);

    // Clears RenderTexture::active (or the frame when none is active). The colour is a gamma
    // colour, as every colour authored for the game; the depth buffer only when asked.
    static void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);

    // Whether footprint passes may skip the texels they cannot change (on by default).
    static void SetPartialPassesEnabled(bool on);
    static bool partialPassesEnabled();
};

}  // namespace engine
