// Painting through a real OpenGL context: the two paths against each other, and a pick that reads
// the rendered frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace painting_fixture;
using engine::Color32;

namespace {

std::vector<Color32> ReadBack(const std::shared_ptr<engine::RenderTexture>& rt) {
    auto previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(rt);
    engine::Texture2D out(rt->width(), rt->height());
    out.ReadPixels(engine::Rect(0, 0, float(rt->width()), float(rt->height())), 0, 0);
    engine::RenderTexture::SetActive(previous);
    return out.GetPixels32();
}

// The linear value an sRGB byte stands for.
float Decoded(uint8_t b) {
    const float c = b / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The sRGB byte of a linear byte.
uint8_t Encoded(uint8_t linearByte) {
    return Color32(Color(linearByte / 255.0f, 0, 0, 1).gamma()).r;
}

}  // namespace

TEST(PaintOnScreen, TheSameBrushGivesTheSameColoursOnBothPathsWithinOneStep) {
    OffscreenGL gl;
    PLEXO_REQUIRE_GL(gl);
    // Mid and light tones, where the CPU map's linear bytes are as fine as the GPU map's sRGB ones.
    const Color brush(0.8f, 0.55f, 0.6f, 1);
    std::vector<Color32> cpu, gpu;
    for (bool mobile : {true, false}) {
        Process flags;
        TestWorld world;
        Options o;
        o.mobile = mobile;
        Scene s = world.Build([&o] {
            Scene built = Build(o);
            built.painting->paintTextureResolution = 512;
            return built;
        });
        s.brushSize->SetValueWithoutNotify(1.0f);
        s.painting->SetActiveColor(brush);
        s.painting->PaintAtScreenPosition(ScreenAt({0.3f, 0.6f}));
        if (mobile)
            cpu = s.painting->MobilePaintPixels();
        else
            gpu = ReadBack(s.painting->PaintTexture());
    }
    ASSERT_EQ(cpu.size(), gpu.size());
    int painted = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
        ASSERT_NEAR(cpu[i].a, gpu[i].a, 1) << "coverage at texel " << i;
        if (cpu[i].a == 0) continue;
        ++painted;
        const uint8_t c[3] = {cpu[i].r, cpu[i].g, cpu[i].b};
        const uint8_t g[3] = {gpu[i].r, gpu[i].g, gpu[i].b};
        for (int k = 0; k < 3; ++k) {
            // Within one step of the coarser of the two storages: the linear bytes in dark tones,
            // the sRGB bytes in mid and light ones.
            const float linearGap = std::fabs(c[k] / 255.0f - Decoded(g[k]));
            const int srgbGap = std::abs(int(Encoded(c[k])) - int(g[k]));
            ASSERT_TRUE(linearGap <= 1.0f / 255.0f + 1e-4f || srgbGap <= 1)
                << "texel " << i << " channel " << k << ": cpu " << int(c[k]) << " gpu " << int(g[k]);
        }
    }
    EXPECT_GT(painted, 1000);
}

TEST(PaintOnScreen, APickTakesTheRenderedColourUnderTheReleasePoint) {
    struct Case {
        Vector2 point;
        bool onBody;
    };
    // The body is raised to y 460..660 on screen, so a pick read upside down would miss it.
    for (Case c : {Case{{640, 560}, true}, Case{{640, 160}, false}, Case{{-50, 2000}, false}}) {
        Process flags;
        TestWorld world;
        OffscreenGL gl(1280, 720);
        PLEXO_REQUIRE_GL(gl);
        engine::RenderSystem rendering(world.Engine(), gl.backend());
        Scene s = world.Build([] { return Build(); });
        s.body->transform()->SetPosition({0, 2, 0});
        const Color32 solid(201, 87, 33, 255);
        for (const auto& m : s.painting->RuntimePlayerMaterials()) {
            m->SetColor("_SolidPaintColor", solid.ToColor());
            m->SetFloat("_SolidPaintCoverage", 1.0f);
        }
        s.painting->EnterPaintMode();
        world.Step();
        s.painting->BeginColorPicking();
        Mouse(c.point, 1);
        world.Step();
        Mouse(c.point, 0);
        world.Step();
        EXPECT_FALSE(s.painting->IsCaptureInProgress());
        const Color32 expected = c.onBody ? solid : Color32(engine::RenderView::kDefaultBackground);
        EXPECT_EQ(Color32(s.painting->ActiveColor()), expected) << c.point.x;
    }
}
