#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/OffscreenGL.h"

using engine::Color;
using engine::Color32;
using engine::Graphics;
using engine::Rect;
using engine::RenderTexture;
using engine::RenderTextureDescriptor;
using engine::Texture2D;

namespace {

// Reads a whole render texture back through ReadPixels, as game code does.
std::vector<Color32> ReadBack(const std::shared_ptr<RenderTexture>& rt) {
    auto previous = RenderTexture::active();
    RenderTexture::SetActive(rt);
    Texture2D out(rt->width(), rt->height(), engine::TextureFormat::RGBA32, false, !rt->isSRGB());
    out.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0);
    RenderTexture::SetActive(previous);
    return out.GetPixels32();
}

TEST(RenderTarget, ClearedColourReadsBackOnEveryTexelForLinearAndSrgbTargets) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    // A byte-valued gamma colour: an sRGB target stores those bytes; a linear one stores the
    // colour's linear value.
    const Color gamma = Color32(200, 100, 30, 255).ToColor();
    for (bool srgb : {false, true}) {
        RenderTextureDescriptor d(8, 4);
        d.sRGB = srgb;
        auto rt = std::make_shared<RenderTexture>(d);
        ASSERT_TRUE(rt->Create());
        RenderTexture::SetActive(rt);
        Graphics::ClearRenderTarget(false, true, gamma);
        RenderTexture::SetActive(nullptr);
        Color32 expected = srgb ? Color32(200, 100, 30, 255) : Color32(gamma.linear());
        for (Color32 c : ReadBack(rt))
            ASSERT_EQ(c, expected) << "sRGB " << srgb;
    }
}

}  // namespace
