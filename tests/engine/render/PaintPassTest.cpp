/*
 * Checks the painting passes on a real OpenGL context by reading texels back and comparing bytes.
 * A brush stamp reads one paint map and writes the result to another, so a stroke is a blit from
 * source to destination, and successive strokes swap the two. Strength recomputes the brush
 * profile on the CPU to tell which texels may change. The later tests compare the cheaper ways of
 * stamping, by scissor or by footprint, with a full pass, and the last one follows a painted
 * colour all the way to the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Width and height of each paint map; Strength uses it to turn brush sizes in UV units into
// texels.
constexpr int N = 64;

std::shared_ptr<RenderTexture> PaintMap(const char* name) {
    RenderTextureDescriptor d(N, N);
    d.sRGB = true;
    auto rt = std::make_shared<RenderTexture>(d);
    rt->SetName(name);
    rt->SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_TRUE(rt->Create());
    return rt;
}

std::vector<Color32> ReadBack(const std::shared_ptr<RenderTexture>& rt) {
    // The active target is shared state, so it is put back after reading and a caller can read in
    // the middle of its own passes.
    auto previous = RenderTexture::active();
    RenderTexture::SetActive(rt);
    Texture2D out(rt->width(), rt->height());
    out.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0);
    RenderTexture::SetActive(previous);
    return out.GetPixels32();
}

// A paint map already holding something everywhere: a pattern of every byte value.
void FillWithPattern(RenderTexture& rt) {
    Texture2D pattern(N, N);
    std::vector<Color32> pixels(size_t(N) * N);
    // The four channels run at different rates, and alpha takes each value from 0 to 255, so a
    // stamp meets all levels of existing coverage. Texel 300, for example, gets (52, 211, 65, 44).
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(uint8_t(i * 7), uint8_t(255 - i % 256), uint8_t(i * 13 + 5), uint8_t(i % 256));
    pattern.SetPixels32(pixels);
    pattern.Apply();
    Graphics::CopyTexture(pattern, rt);
}

struct Brush {
    Vector2 uv;
    float radius, hardness, opacity;
    Color color;  // gamma, as the picker gives it
};

Material BrushMaterial(const Brush& b) {
    Material m(Shader::Find("Painting/Brush Stamp"));
    m.SetName("Runtime Self Paint Brush");
    m.SetVector("_BrushUV", {b.uv.x, b.uv.y, 0, 0});
    // Painting hands the brush a linear colour when the project renders in linear space.
    Color linear = QualitySettings::activeColorSpace() == ColorSpace::Linear ? b.color.linear() : b.color;
    // The conversion applies to the colour channels; alpha is taken from the brush colour as it
    // is.
    m.SetColor("_BrushColor", Color(linear.r, linear.g, linear.b, b.color.a));
    m.SetFloat("_BrushRadius", b.radius);
    m.SetFloat("_BrushHardness", b.hardness);
    m.SetFloat("_BrushOpacity", b.opacity);
    return m;
}

// The stamp's strength at a texel, as the brush profile defines it (distance in radii too).
float Strength(const Brush& b, int x, int y, float& distance) {
    // The centre snaps to a whole texel. With N = 64, a UV of (0.3, 0.6) gives 18.9 and 37.8,
    // hence texel (19, 38).
    float cx = std::nearbyint(b.uv.x * (N - 1)), cy = std::nearbyint(b.uv.y * (N - 1));
    // A radius of 0.1 is 6.4 texels. The lower limit of one texel keeps a tiny brush from
    // vanishing and the division below from meeting zero.
    float radius = std::max(1.0f, b.radius * N);
    float dx = float(x) - cx, dy = float(y) - cy;
    // Takes the shorter way round, since the brush wraps over the edges. With the centre at 0,
    // texel 63 is at 63 - 64 = -1, right beside it, and not 63 texels away.
    dx -= N * std::round(dx / N);
    dy -= N * std::round(dy / N);
    distance = std::sqrt(dx * dx + dy * dy) / radius;
    if (distance > 1.0f) return 0.0f;
    // A hardness of 1 means no soft rim, and is handled apart because the division would be by
    // zero.
    float m =
        b.hardness >= 1.0f ? 0.0f : std::clamp((distance - b.hardness) / (1.0f - b.hardness), 0.0f, 1.0f);
    // Smooth falloff from full opacity at the hardness radius to zero at the rim. With hardness
    // 0.55 and distance 0.775, m is 0.5 and the strength is half the opacity.
    return b.opacity * (1.0f - m * m * (3.0f - 2.0f * m));
}

TEST(PaintPass, ABrushStampChangesTexelsInsideTheBrushAndLeavesEveryOtherTexelExactlyAsItWas) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    struct Case {
        const char* what;
        Brush brush;
    };
    // Two of the stamps lie over an edge or a corner, where the brush has to reappear on the
    // opposite side of the map.
    const Case cases[] = {
        {"centre", {{0.3f, 0.6f}, 0.1f, 0.55f, 1.0f, Color32(201, 87, 33, 255).ToColor()}},
        {"soft, half strength", {{0.5f, 0.5f}, 0.2f, 0.0f, 0.5f, Color::white()}},
        {"across the left edge", {{0.0f, 0.5f}, 0.08f, 0.55f, 1.0f, Color::blue()}},
        {"across a corner", {{1.0f, 0.0f}, 0.1f, 0.9f, 1.0f, Color::green()}},
    };
    for (const Case& c : cases) {
        auto source = PaintMap("Player Paint Texture A");
        auto scratch = PaintMap("Player Paint Texture B");
        FillWithPattern(*source);
        const std::vector<Color32> before = ReadBack(source);
        Material brush = BrushMaterial(c.brush);
        Graphics::Blit(source.get(), scratch.get(), brush);
        const std::vector<Color32> after = ReadBack(scratch);
        const Color32 full(c.brush.color);
        int changed = 0;
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                size_t i = size_t(y) * N + size_t(x);
                float distance = 0;
                float strength = Strength(c.brush, x, y, distance);
                if (std::fabs(distance - 1.0f) < 1e-3f) continue;  // the rim: either answer is fine
                if (strength <= 0.0f) {
                    // Exact equality, with no tolerance: a texel outside the brush has to pass
                    // from source to scratch without any rounding on the way.
                    ASSERT_EQ(after[i], before[i]) << c.what << " texel " << x << "," << y << " was changed";
                    continue;
                }
                ++changed;
                // Coverage only grows.
                EXPECT_GE(after[i].a, before[i].a) << c.what;
                // Reached where the opacity is 1 and the distance is within the hardness radius.
                // The result is then the brush colour with full alpha, whatever the pattern held
                // before.
                if (strength >= 1.0f) {
                    EXPECT_EQ(after[i], Color32(full.r, full.g, full.b, 255))
                        << c.what << " at " << x << "," << y;
                }
            }
        }
        // Guards against a loop that checked nothing. The smallest brush has a radius of 5.12
        // texels and so covers about 80.
        EXPECT_GT(changed, 20) << c.what;
    }
}

TEST(PaintPass, TheScissoredStampGivesTheSameTexelsAsTheFullPass) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    // The second position is close to a corner: its centre is texel (1, 61) and its radius 7.68,
    // so the stamp wraps over both edges and cannot be bounded by one small rectangle.
    for (Vector2 uv : {Vector2{0.4f, 0.45f}, Vector2{0.02f, 0.97f}}) {
        Brush b{uv, 0.12f, 0.55f, 0.8f, Color32(10, 240, 128, 255).ToColor()};
        auto source = PaintMap("A");
        FillWithPattern(*source);
        auto partial = PaintMap("B");
        auto full = PaintMap("C");
        Material brush = BrushMaterial(b);
        ASSERT_TRUE(Graphics::partialPassesEnabled());
        Graphics::Blit(source.get(), partial.get(), brush);
        Graphics::SetPartialPassesEnabled(false);
        Graphics::Blit(source.get(), full.get(), brush);
        // The switch is global, so it has to be turned on again or later passes would run in full
        // as well.
        Graphics::SetPartialPassesEnabled(true);
        EXPECT_EQ(ReadBack(partial), ReadBack(full));
    }
}

TEST(PaintPass, APairKeptInStepByRegionCopiesMatchesFullPingPongPasses) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    const Brush strokes[] = {{{0.3f, 0.4f}, 0.1f, 0.55f, 1.0f, Color32(200, 40, 90, 255).ToColor()},
                             {{0.35f, 0.45f}, 0.1f, 0.55f, 0.7f, Color32(10, 240, 128, 255).ToColor()},
                             {{0.0f, 0.98f}, 0.15f, 0.3f, 0.9f, Color::blue()},
                             {{0.32f, 0.42f}, 0.05f, 0.9f, 1.0f, Color::white()}};
    // Paints the same strokes in one of two ways and returns the final map; a holds the newest
    // state and b is the one written next.
    auto run = [&](bool footprints) {
        auto a = PaintMap("A");
        auto b = PaintMap("B");
        FillWithPattern(*a);
        // A footprint pass writes only part of b, so b has to match a from the start or the rest
        // would stay undefined.
        Graphics::CopyTexture(*a, *b);
        std::vector<RectInt> behind;
        for (const Brush& brush : strokes) {
            Material m = BrushMaterial(brush);
            if (footprints) {
                // After the swap, b lacks the latest stroke. Copying just the rectangles that
                // stroke touched brings it level with a before the next one is stamped.
                for (const RectInt& r : behind)
                    Graphics::CopyTexture(*a, r, *b);
                behind = Graphics::BlitFootprint(a.get(), b.get(), m);
                // A stamp over both edges, like the third stroke, falls into four pieces, one at
                // each corner.
                EXPECT_LT(behind.size(), 5u);
            } else {
                Graphics::SetPartialPassesEnabled(false);
                Graphics::Blit(a.get(), b.get(), m);
                Graphics::SetPartialPassesEnabled(true);
            }
            // The map just written becomes the source of the next stroke, which is also why the
            // result is read from a.
            std::swap(a, b);
        }
        return ReadBack(a);
    };
    EXPECT_EQ(run(true), run(false));
}

// The paint map and the solid colour are shown unlit: a colour picked from the screen, painted
// at full strength, comes back on screen as the same bytes.
TEST(PaintPass, APickedColourPaintedAtFullStrengthReappearsOnScreenByteForByte) {
    TestWorld world;
    OffscreenGL gl(32, 32);
    PLEXO_REQUIRE_GL(gl);
    const Color32 picked(201, 87, 33, 255);
    auto paint = PaintMap("Player Paint Texture A");
    auto scratch = PaintMap("Player Paint Texture B");
    RenderTexture::SetActive(paint);
    Graphics::ClearRenderTarget(false, true, Color::clear());
    // Releases the paint map as the active target before the passes and frames that follow.
    RenderTexture::SetActive(nullptr);
    // The full-strength core reaches 0.3 * 64 * 0.55, about 10.6 texels from the centre, so the
    // texels behind the pixel read below hold the picked colour unblended.
    Graphics::Blit(paint.get(), scratch.get(),
                   BrushMaterial({{0.5f, 0.5f}, 0.3f, 0.55f, 1.0f, picked.ToColor()}));

    GameObject* body = Primitives::CreatePrimitive(PrimitiveType::Quad);
    body->transform()->SetPosition({0, 0, 1});
    auto surface = std::make_shared<Material>(Shader::Find("Painting/Paint Surface"));
    surface->SetName("Body (Runtime Painted)");
    surface->SetColor("_UnpaintedColor", Color(0.68f, 0.70f, 0.73f, 1.0f));
    // The stamp was written to scratch, while paint still holds the cleared state.
    surface->SetTexture("_PaintMap", scratch);
    body->GetComponent<MeshRenderer>()->SetSharedMaterial(surface);
    // At distance 1 a 60 degree view is about 1.15 units high, so the unit quad fills most of the
    // picture and pixel (16, 16) falls near its middle.
    RenderView view =
        RenderView::Perspective(Vector3::zero(), Quaternion::identity(), 60.0f, 1.0f, 0.3f, 10.0f);
    auto capture = [&] {
        gl.backend().BeginFrame();
        RenderPipeline::Render(view);
        gl.backend().EndFrame();
        return ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(16, 16);
    };
    EXPECT_EQ(Color32(capture()), picked);

    const Color32 caught(12, 200, 99, 255);
    surface->SetColor("_SolidPaintColor", caught.ToColor());
    // At coverage 1 the solid colour replaces what the paint map shows, though the map itself is
    // unchanged.
    surface->SetFloat("_SolidPaintCoverage", 1.0f);
    EXPECT_EQ(Color32(capture()), caught);
}

}  // namespace
