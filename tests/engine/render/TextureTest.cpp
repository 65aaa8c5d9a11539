/*
 * Follows pixel bytes through textures, render targets, the screen and PNG files, and checks where
 * they must stay exact and where they are converted between sRGB and linear. A generated pattern
 * goes into a Texture2D, a blit or raw copy moves it to a render target, and a read-back brings it
 * to the CPU for comparison. Rows run from the bottom up in textures and targets, and from the top
 * down in a PNG. Reading and clearing act on the active render target, which is shared state, so
 * tests that set it also reset it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace {

// Every byte value somewhere in every channel, and no two rows alike.
std::vector<Color32> Pattern(int width, int height) {
    // The casts wrap at 256. Pixel 9 is (9, 246, 66, 99). Since 7 and 11 are odd, each channel
    // runs through all 256 values, but only with 256 pixels, as in a 16 by 16 pattern; smaller
    // ones hold fewer.
    std::vector<Color32> p(size_t(width) * size_t(height));
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = Color32(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7 + 3), uint8_t(i * 11));
    return p;
}

// ReadPixels takes its data from the active target, so the target is swapped in for the read and
// the previous one is put back, leaving the caller's state unchanged.
std::vector<Color32> ReadBack(const std::shared_ptr<RenderTexture>& rt) {
    auto previous = RenderTexture::active();
    RenderTexture::SetActive(rt);
    Texture2D out(rt->width(), rt->height());
    out.ReadPixels(Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0);
    RenderTexture::SetActive(previous);
    return out.GetPixels32();
}

// Only describes the target; nothing is created until Create is called or the target is first
// used.
std::shared_ptr<RenderTexture> Target(int w, int h, bool srgb) {
    RenderTextureDescriptor d(w, h);
    d.sRGB = srgb;
    return std::make_shared<RenderTexture>(d);
}

TEST(Texture2D, KeepsTheWholePixelArrayRowZeroFirstAndRefusesAnArrayOfTheWrongSize) {
    TestWorld world;
    Texture2D t(4, 3, TextureFormat::RGBA32, false, /*linear*/ true);
    t.SetName("Player Paint Texture (Mobile CPU)");
    auto pixels = Pattern(4, 3);
    t.SetPixels32(pixels);
    EXPECT_EQ(t.GetPixels32(), pixels);
    EXPECT_EQ(Color32(t.GetPixel(1, 2)), pixels[2 * 4 + 1]);
    // (-5, 99) clamps to column 0 of row 2, which is index 8.
    EXPECT_EQ(Color32(t.GetPixel(-5, 99)), pixels[2 * 4 + 0]) << "coordinates clamp to the texture";
    EXPECT_FALSE(t.isSRGB());
    // 9 pixels for a texture of 12: the whole array is refused and the old content stays, rather
    // than being partly overwritten.
    t.SetPixels32(Pattern(3, 3));
    EXPECT_EQ(t.GetPixels32(), pixels);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{
                  "SetPixels32 on \"Player Paint Texture (Mobile CPU)\" got 9 pixels for a texture of 12."});
    const uint64_t version = t.contentVersion();
    t.Apply();
    // Only a change is required, not a certain step, since the number serves to tell one content
    // from another.
    EXPECT_NE(t.contentVersion(), version);
}

TEST(Texture2D, BytesSurviveTheTripThroughARenderTextureOfTheSameEncoding) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    for (bool srgb : {true, false}) {
        // The last argument is `linear`, so source and target have the same encoding. An sRGB
        // texel is then decoded when read and encoded when written, and must come back as the same
        // byte.
        Texture2D source(16, 16, TextureFormat::RGBA32, false, !srgb);
        source.SetPixels32(Pattern(16, 16));
        source.Apply();
        auto rt = Target(16, 16, srgb);
        Graphics::Blit(&source, rt.get());
        EXPECT_EQ(ReadBack(rt), source.GetPixels32()) << "copy pass, sRGB " << srgb;
        // The target has the opposite encoding on purpose: a copy that converted would change the
        // bytes, a raw one cannot.
        auto raw = Target(16, 16, !srgb);
        Graphics::CopyTexture(source, *raw);
        EXPECT_EQ(ReadBack(raw), source.GetPixels32()) << "raw copy keeps bytes across encodings";
    }
}

TEST(Texture2D, ACopyPassIntoALinearTargetDecodesSrgbTexels) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    // With no format given the texture is sRGB, which this test relies on.
    Texture2D source(2, 1);
    source.SetPixels32(std::vector<Color32>{{128, 64, 255, 255}, {10, 200, 0, 128}});
    source.Apply();
    auto rt = Target(2, 1, false);
    Graphics::Blit(&source, rt.get());
    auto out = ReadBack(rt);
    for (size_t i = 0; i < 2; ++i) {
        // The linear target stores the decoded value, so byte 128 becomes about 55. The GPU may
        // round differently from the CPU, hence the tolerance of 1 on colour; alpha has none
        // because it is not converted.
        Color32 expected(source.pixels()[i].ToColor().linear());
        EXPECT_NEAR(out[i].r, expected.r, 1);
        EXPECT_NEAR(out[i].g, expected.g, 1);
        EXPECT_NEAR(out[i].b, expected.b, 1);
        EXPECT_EQ(out[i].a, expected.a) << "alpha is never converted";
    }
}

// A linear texture's bytes are the shader's values; an sRGB texture's bytes are what the screen
// shows again.
TEST(Texture2D, ALinearTextureStaysRawWhileAnSrgbTextureShowsItsOwnBytes) {
    TestWorld world;
    OffscreenGL gl(16, 16);
    PLEXO_REQUIRE_GL(gl);
    GameObject* quad = Primitives::CreatePrimitive(PrimitiveType::Quad);
    // At distance 0.5 the view is only about 0.58 high, so a quad one unit wide fills it and the
    // pixel read below is certain to show the texture.
    quad->transform()->SetPosition({0, 0, 0.5f});
    auto material = std::make_shared<Material>(Shader::Find("Unlit"));
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    RenderView view =
        RenderView::Perspective(Vector3::zero(), Quaternion::identity(), 60.0f, 1.0f, 0.1f, 10.0f);
    for (bool linear : {true, false}) {
        auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false, linear);
        texture->SetPixels32(std::vector<Color32>{{128, 128, 128, 255}});
        texture->Apply();
        material->SetMainTexture(texture);
        gl.backend().BeginFrame();
        RenderPipeline::Render(view);
        gl.backend().EndFrame();
        Color32 shown(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(8, 8));
        // The linear texture's 128 is taken as light and encoded once for the screen, giving about
        // 188. The sRGB texture is decoded and encoded again, so its 128 must return exactly.
        int expected = linear ? Color32(Color(128 / 255.0f, 0, 0, 1).gamma()).r : 128;
        EXPECT_NEAR(shown.r, expected, linear ? 1 : 0) << "linear " << linear;
    }
}

TEST(Texture2D, ReadPixelsCopiesARectangleIntoPlaceAndTheRowsStartAtTheBottom) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    Texture2D source(8, 8);
    source.SetPixels32(Pattern(8, 8));
    source.Apply();
    auto rt = Target(8, 8, true);
    Graphics::CopyTexture(source, *rt);
    RenderTexture::SetActive(rt);
    Texture2D into(4, 4);
    // Takes the 3 by 2 block whose lower left corner is (2, 5) and writes it from (1, 0) on. Pixel
    // (1, 0) thus comes from source index 5 * 8 + 2 = 42.
    into.ReadPixels(Rect(2, 5, 3, 2), 1, 0);
    RenderTexture::SetActive(nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            bool inside = x >= 1 && x < 4 && y < 2;
            // Pixels outside the block must keep their initial value, which shows that the read
            // does not spill over.
            Color32 expected = inside ? source.pixels()[size_t(5 + y) * 8 + size_t(2 + x - 1)] : Color32();
            EXPECT_EQ(into.pixels()[size_t(y) * 4 + size_t(x)], expected) << x << "," << y;
        }
    }
}

TEST(RenderTexture, ReleaseFreesItAndCreateMakesItAgain) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    auto rt = Target(4, 4, true);
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_TRUE(rt->Create());
    EXPECT_TRUE(rt->IsCreated());
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    RenderTexture::SetActive(rt);  // making it the target creates it
    EXPECT_TRUE(rt->IsCreated());
    // Clears whatever target is active, so it has to stand between the two SetActive calls.
    Graphics::ClearRenderTarget(false, true, Color32(1, 2, 3, 4).ToColor());
    RenderTexture::SetActive(nullptr);
    // Index 5 is pixel (1, 1). Four different small values show that no channel is swapped or lost
    // in the conversion to Color and back.
    EXPECT_EQ(ReadBack(rt)[5], Color32(1, 2, 3, 4));
    EXPECT_EQ(rt->wrapMode(), TextureWrapMode::Clamp);
}

TEST(Texture2D, EncodesToAPngWhoseFirstRowIsTheTopRow) {
    Texture2D t(3, 2);
    t.SetPixels32(Pattern(3, 2));
    std::vector<uint8_t> png = t.EncodeToPNG();
    // The PNG signature alone takes 8 bytes, so anything useful is longer.
    ASSERT_GT(png.size(), 8u);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the step of 4 bytes per pixel
    // below is right.
    stbi_uc* decoded = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const stbi_uc* p = decoded + (size_t(y) * 3 + size_t(x)) * 4;
            // PNG row 0 is the top, which is texture row 1 in a picture two rows high, so the row
            // is flipped with 1 - y.
            Color32 expected = t.pixels()[size_t(1 - y) * 3 + size_t(x)];
            EXPECT_EQ(Color32(p[0], p[1], p[2], p[3]), expected) << x << "," << y;
        }
    }
    // The buffer belongs to stb and `p` points into it, so it is released only after the last
    // comparison.
    stbi_image_free(decoded);
}

}  // namespace
