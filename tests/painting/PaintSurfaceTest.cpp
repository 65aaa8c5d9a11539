/*
 * Checks how screen points become paint on the body: brush sizing, material copies, stamp falloff,
 * edge wrapping, drag spacing and the collision copy that the rays hit. Each test builds a scene
 * inside a world and then calls the controller directly instead of feeding mouse input. Exact
 * texels are read from the CPU map, which the phone option selects, while the GPU path is checked
 * through texture properties and trace events. A test that moves the body has to step the world
 * and force a refresh before it casts a ray, because the ray meets the collision copy and not the
 * renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/painting/PaintingFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using namespace painting_fixture;
using engine::Color32;

namespace {

// The CPU map's pixel at a texel.
Color32 Pixel(const SelfPaintingController& p, int x, int y) {
    // Rows follow one another with row 0 at v = 0, so texel (256, 255) of a 512 map is index 255 *
    // 512 + 256 = 130816. Both coordinates must lie in 0..n-1, and the scene must be on the CPU
    // path.
    const int n = p.MobilePaintTexture()->width();
    return p.MobilePaintPixels()[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)];
}

Options Phone() {
    Options o;
    o.mobile = true;
    return o;
}

int StampsTraced(const TraceRecorder& trace) {
    int total = 0;
    for (const auto& e : trace.Events("paint"))
        total += e["stamps"].get<int>();
    return total;
}

}  // namespace

// Both values run linearly over the slider: the cursor is 28 + 112 * s and the radius 0.012 +
// 0.073 * s, so s = 0.5 gives 84 and 0.0485. A missing or NaN slider counts as the middle, and a
// value past the end gives the same result as 1.
TEST(PaintSurface, TheBrushSizeMapsTheSliderToCursorAndRadius) {
    struct Case {
        float slider;  // NaN: not finite; -1: no slider at all
        float cursor, radius;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{0.0f, 28, 0.012f}, Case{0.5f, 84, 0.0485f}, Case{1.0f, 140, 0.085f},
                   Case{-1.0f, 84, 0.0485f}, Case{nan, 84, 0.0485f}, Case{2.0f, 140, 0.085f}}) {
        // Declared before the world so that it is destroyed after it: the static pointer flags are
        // cleared once more when the scene is already gone.
        Process process;
        TestWorld world;
        Options o;
        // NaN differs from -1, so the NaN case still builds a slider and tests the value, not the
        // absence.
        o.withBrushSlider = c.slider != -1.0f;
        Scene s = world.Build([&] { return Build(o); });
        if (s.brushSize) s.brushSize->SetValueWithoutNotify(c.slider);
        EXPECT_NEAR(s.painting->CursorSize(), c.cursor, 1e-4f) << c.slider;
        EXPECT_NEAR(s.painting->TextureRadius(), c.radius, 1e-6f) << c.slider;
    }
}

TEST(PaintSurface, ThePhonePathCapsTheMapAndTheBrush) {
    Process process;
    TestWorld world;
    Scene s = world.Build([] { return Build(Phone()); });
    SelfPaintingController& p = *s.painting;
    ASSERT_TRUE(p.UsesCpuPainting());
    EXPECT_EQ(p.MobilePaintTexture()->width(), 512);
    EXPECT_EQ(p.MobilePaintTexture()->name(), "Player Paint Texture (Mobile CPU)");
    EXPECT_FALSE(p.MobilePaintTexture()->isSRGB()) << "the CPU map holds linear values as they are";
    EXPECT_EQ(p.PaintTexture(), nullptr);
    // A full slider alone would give 0.085, so a result of 0.05 can only come from the phone cap.
    p.mobileMaximumTextureRadius = 0.05f;
    s.brushSize->SetValueWithoutNotify(1.0f);
    EXPECT_FLOAT_EQ(p.TextureRadius(), 0.05f);
    for (const auto& m : p.RuntimePlayerMaterials())
        EXPECT_EQ(m->GetTexture("_PaintMap"), p.MobilePaintTexture());
}

TEST(PaintSurface, CopiesKeepTheirPropertiesAndTakeTheUnpaintedColourOfTheirSource) {
    Process process;
    TestWorld world;
    auto lit = MaterialOn("Lit", "Skin");
    lit->SetColor("_BaseColor", Color(0.1f, 0.2f, 0.3f, 1));
    lit->SetFloat("_Glossiness", 0.7f);
    auto standard = MaterialOn("Standard", "Visor");
    standard->SetColor("_Color", Color(0.4f, 0.5f, 0.6f, 1));
    auto plain = MaterialOn("Test/Plain", "Plain");
    Options o;
    // The square has two sub-meshes, yet three materials are given: the copies are made per
    // material slot, including one that no triangle uses.
    o.materials = {lit, standard, plain};
    Scene s = world.Build([&] { return Build(o); });
    SelfPaintingController& p = *s.painting;
    const auto& copies = p.RuntimePlayerMaterials();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(s.body->sharedMaterials(), copies);
    const char* names[] = {"Skin (Runtime Painted)", "Visor (Runtime Painted)", "Plain (Runtime Painted)"};
    // One expected colour per source: "_BaseColor" from the Lit one, "_Color" from the Standard
    // one, and the controller's own fallback for a shader that declares no colour.
    const Color unpainted[] = {Color(0.1f, 0.2f, 0.3f, 1), Color(0.4f, 0.5f, 0.6f, 1),
                               p.unpaintedSurfaceColor};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copies[i]->name(), names[i]);
        EXPECT_EQ(copies[i]->shader(), p.paintSurfaceShader);
        EXPECT_EQ(copies[i]->GetColor("_UnpaintedColor"), unpainted[i]) << names[i];
        EXPECT_EQ(copies[i]->GetTexture("_PaintMap"), p.PaintTexture());
    }
    EXPECT_FLOAT_EQ(copies[0]->GetFloat("_Glossiness"), 0.7f) << "other properties stay";
    EXPECT_EQ(lit->shader()->name(), "Lit") << "the source is never changed";

    // The GPU pair: named, 1024 a side, sRGB, and "_PaintMap" follows every swap.
    EXPECT_EQ(p.PaintTexture()->name(), "Player Paint Texture A");
    EXPECT_EQ(p.PaintScratchTexture()->name(), "Player Paint Texture B");
    EXPECT_EQ(p.PaintTexture()->width(), 1024);
    EXPECT_TRUE(p.PaintTexture()->descriptor().sRGB);
    EXPECT_EQ(p.PaintTexture()->wrapMode(), engine::TextureWrapMode::Clamp);
    // One stamp swaps the pair once, so the texture named B becomes the current map. A copy still
    // bound to A would show the body without the newest stamp.
    p.PaintAtScreenPosition(kBodyCentre);
    EXPECT_EQ(p.PaintTexture()->name(), "Player Paint Texture B");
    for (const auto& m : copies)
        EXPECT_EQ(m->GetTexture("_PaintMap"), p.PaintTexture());

    // Teardown gives the body its own materials back and frees the rest.
    std::weak_ptr<engine::RenderTexture> map = p.PaintTexture();
    engine::GameObject* hitObject = p.PlayerHitObject();
    ASSERT_NE(hitObject, nullptr);
    EXPECT_EQ(hitObject->name(), "Runtime Self Paint Hit Surface");
    EXPECT_EQ(hitObject->transform()->parent(), s.body->transform());
    // The controller sits on the canvas object and the body on its own, so s.body outlives this
    // call. Neither p nor hitObject may be used after the step.
    engine::Destroy(p.gameObject());
    world.Step();
    EXPECT_EQ(s.body->sharedMaterials(),
              (std::vector<std::shared_ptr<engine::Material>>{lit, standard, plain}));
    // The test holds only a weak pointer, so this passes only when no owner is left, material
    // copies included.
    EXPECT_TRUE(map.expired());
    EXPECT_EQ(engine::GameObject::Find("Runtime Self Paint Hit Surface"), nullptr);
}

TEST(PaintSurface, ACpuStampIsFullInsideHalfAtThreeQuartersAndNothingAtTheRim) {
    Process process;
    TestWorld world;
    Scene s = world.Build([] { return Build(Phone()); });
    SelfPaintingController& p = *s.painting;
    // Radius 40 texels on the 512 map, centre texel (256, 256) at uv 256/511.
    p.mobileMaximumTextureRadius = 0.2f;
    // Equal limits take the slider out of the result: the radius is 40 / 512 = 0.078 wherever it
    // stands, and that stays below the cap of 0.2.
    p.maximumTextureRadius = p.minimumTextureRadius = 40.0f / 512.0f;
    const float c = 256.0f / 511.0f;
    p.PaintAtScreenPosition(ScreenAt({c, c}));
    EXPECT_EQ(Pixel(p, 256, 256), Color32(255, 255, 255, 255));
    EXPECT_EQ(Pixel(p, 256 + 20, 256), Color32(255, 255, 255, 255)) << "0.5 R";
    // 31 of 40 texels is 0.775 of the radius, where the falloff gives one half: 0.5 * 255 = 127.5,
    // stored as 128.
    EXPECT_EQ(Pixel(p, 256 + 31, 256).a, 128) << "0.775 R takes half";
    EXPECT_EQ(Pixel(p, 256 + 40, 256), Color32(0, 0, 0, 0)) << "R takes nothing";
    EXPECT_EQ(Pixel(p, 256, 256 - 31).a, 128);

    // A second, darker stamp moves colour towards it and never takes coverage away.
    p.SetActiveColor(Color(0.5f, 0.5f, 0.5f, 1));
    p.brushOpacity = 0.5f;
    p.PaintAtScreenPosition(ScreenAt({c, c}));
    const Color32 centre = Pixel(p, 256, 256);
    EXPECT_EQ(centre.a, 255);
    EXPECT_LT(centre.r, 255);
    EXPECT_GT(centre.r, 54) << "half way between white and a linear 0.5 grey (54)";

    // A channel that is not finite paints as 0.
    p.brushOpacity = 1.0f;
    // Infinity has to end as 0 too, not clamp to 255. At full opacity the stamp replaces the
    // earlier grey at the centre, so the exact colour can be compared.
    p.SetActiveColor(
        Color(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1, 1));
    p.PaintAtScreenPosition(ScreenAt({c, c}));
    EXPECT_EQ(Pixel(p, 256, 256), Color32(0, 0, 255, 255));
}

TEST(PaintSurface, StampsWrapAcrossTheEdgesOfTheMap) {
    struct Case {
        const char* what;
        Vector2 uv;
        int x, y;  // a texel across the edge that must be painted
    };
    // The left edge case stamps around column 0 and looks at column 511, its neighbour once the
    // map wraps. The corner case stamps at (511, 0) and looks at (0, 511), which needs both axes
    // to wrap in the same stamp.
    for (Case c : {Case{"left edge", {0.0f, 0.5f}, 511, 255}, Case{"corner", {1.0f, 0.0f}, 0, 511}}) {
        Process process;
        TestWorld world;
        Scene s = world.Build([] { return Build(Phone()); });
        SelfPaintingController& p = *s.painting;
        // A ray exactly on the border could miss the square, so the point moves 0.01 px inwards.
        // That is about 0.03 texel and leaves the stamp's centre in the same texel.
        p.PaintAtScreenPosition(ScreenAt(c.uv) +
                                Vector2(c.uv.x > 0.5f ? -0.01f : 0.01f, c.uv.y > 0.5f ? -0.01f : 0.01f));
        EXPECT_EQ(Pixel(p, c.x, c.y).a, 255) << c.what;
    }
}

TEST(PaintSurface, AFastDragIsSpreadOverAtMostTwelveStampsOnTheCpuAndTwentyFourOnTheGpu) {
    for (bool mobile : {true, false}) {
        Process process;
        TestWorld world;
        TraceRecorder trace;
        Scene s = world.Build([mobile] { return Build(mobile ? Phone() : Options{}); });
        SelfPaintingController& p = *s.painting;
        s.brushSize->SetValueWithoutNotify(0.0f);  // spacing 8.4 px: 60 stamps by spacing
        trace.Clear();
        // A body 600 px wide for this drag: the camera sees 3x more of the square.
        s.body->transform()->SetLocalScale({3, 1, 1});
        world.Step();
        // Without this the rays would meet the collision copy at its old width, 540..740, and both
        // ends of the drag would miss. The step before it matters as well, since a forced refresh
        // runs at most once a frame.
        p.UpdateAnimatedHitSurface(true);
        const Vector2 start(390, 360), end(890, 360);
        p.PaintInterpolated(start, end);
        const auto events = trace.Events("paint");
        ASSERT_EQ(events.size(), 1u) << "one event for the segment";
        EXPECT_EQ(events[0]["stamps"], mobile ? 12 : 24);
        EXPECT_EQ(events[0]["path"], mobile ? "cpu" : "gpu");
        EXPECT_EQ(events[0]["size"], mobile ? 512 : 1024);
        if (mobile) {
            // Evenly spread, the last on the end point, the start not stamped again.
            const int n = 512;
            // Screen x to column on the widened body, which spans 340..940: 390 gives column 43
            // and 890 gives 468. Twelve stamps lie about 35 columns apart with a radius of about
            // 6, so they do not touch, and the start column stays empty unless it is stamped
            // itself.
            auto texel = [n](float x) {
                return static_cast<int>(std::nearbyint((x - 340.0f) / 600.0f * (n - 1)));
            };
            EXPECT_EQ(Pixel(p, texel(890.0f), 255).a, 255) << "the end point";
            EXPECT_EQ(Pixel(p, texel(390.0f), 255).a, 0) << "the start point is not stamped again";
            for (int i = 1; i <= 12; ++i)
                EXPECT_EQ(Pixel(p, texel(390.0f + 500.0f * float(i) / 12.0f), 255).a, 255) << i;
        }
        EXPECT_EQ(StampsTraced(trace), mobile ? 12 : 24);
    }
}

TEST(PaintSurface, MissesAndUnusableCoordinatesPaintAndSoundNothing) {
    Process process;
    TestWorld world;
    TraceRecorder trace;
    Scene s = world.Build([] { return Build(Phone()); });
    SelfPaintingController& p = *s.painting;
    trace.Clear();
    p.PaintAtScreenPosition({100, 100});
    p.PaintInterpolated({100, 100}, {200, 100});
    EXPECT_TRUE(trace.Events("paint").empty());
    EXPECT_TRUE(trace.Events("sound").empty());

    // Bad triangle indices and non-finite weights fall back to the hit's own coordinate.
    engine::RaycastHit hit;
    ASSERT_TRUE(p.TryRaycastPlayer(ScreenAt({0.25f, 0.75f}), hit));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int triangle;
        Vector3 weights;
    };
    // The square has triangles 0 and 1, so 2 is the first index past the end. 1 << 30 is there
    // because three times it no longer fits a 32-bit int, so a range check done after multiplying
    // could be fooled.
    for (Case c : {Case{-1, {1, 0, 0}}, Case{2, {1, 0, 0}}, Case{1 << 30, {1, 0, 0}}, Case{0, {nan, 0, 0}}}) {
        engine::RaycastHit bad = hit;
        bad.triangleIndex = c.triangle;
        bad.barycentricCoordinate = c.weights;
        Vector2 uv;
        ASSERT_TRUE(p.TryGetPaintUv(bad, uv)) << c.triangle;
        EXPECT_NEAR(uv.x, 0.25f, 1e-4f);
        EXPECT_NEAR(uv.y, 0.75f, 1e-4f);
    }
    // With the triangle and the hit's own coordinate both unusable there is nothing to fall back
    // to, and the call must report failure.
    engine::RaycastHit none = hit;
    none.triangleIndex = -1;
    none.textureCoord = {nan, 0};
    Vector2 uv;
    EXPECT_FALSE(p.TryGetPaintUv(none, uv));
}

TEST(PaintSurface, TheCollisionCopyFollowsThePoseAtMostTwelveTimesARealSecondAndMeetsNoOtherRay) {
    Process process;
    TestWorld world;
    Scene s = world.Build([] { return Build(); });
    SelfPaintingController& p = *s.painting;
    const int start = p.HitSurfaceRefreshes();
    for (int i = 0; i < 60; ++i) {
        // Two calls in a frame must not count twice; the limit depends on time, not on the number
        // of calls. The bounds of 11 and 13 leave one refresh either way around twelve.
        p.UpdateAnimatedHitSurface(false);
        p.UpdateAnimatedHitSurface(false);
        world.Step();
    }
    EXPECT_GE(p.HitSurfaceRefreshes() - start, 11);
    EXPECT_LE(p.HitSurfaceRefreshes() - start, 13);
    const int before = p.HitSurfaceRefreshes();
    p.UpdateAnimatedHitSurface(true);
    p.UpdateAnimatedHitSurface(true);
    EXPECT_EQ(p.HitSurfaceRefreshes() - before, 1) << "forced at once, but at most once a frame";
    world.Step();
    p.UpdateAnimatedHitSurface(true);
    EXPECT_EQ(p.HitSurfaceRefreshes() - before, 2);

    // The body moves: after a forced refresh the ray finds it where it is.
    s.body->transform()->SetPosition({3, 0, 0});
    world.Step();
    p.UpdateAnimatedHitSurface(true);
    engine::RaycastHit hit;
    // Three metres at 100 pixels each move the centre from x 640 to 940. The body now covers
    // 840..1040, so the old centre has to miss.
    EXPECT_TRUE(p.TryRaycastPlayer({940, 360}, hit));
    EXPECT_FALSE(p.TryRaycastPlayer(kBodyCentre, hit));
    // Other rays never meet it.
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(3, 0, -10), Vector3(0, 0, 1), 100.0f));
}

TEST(PaintSurface, TheCollisionCopyFollowsTheSkinnedPoseNotJustTheRenderer) {
    Process process;
    TestWorld world;
    engine::GameObject* character = nullptr;
    Options o;
    o.makeBody = [&character] {
        character = content::MakeHumanoid("Player Hider", nullptr, Color(0.2f, 0.55f, 0.95f, 1));
        return character->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    };
    Scene s = world.Build([&o] { return Build(o); });
    ASSERT_NE(character, nullptr);
    // A running animator could write the hips again during the step and undo the move below.
    character->GetComponent<engine::Animator>()->enabled = false;  // the pose is ours to set
    SelfPaintingController& p = *s.painting;
    engine::RaycastHit hit;
    EXPECT_TRUE(p.TryRaycastPlayer({640, 450}, hit)) << "the torso, seen from behind";
    // The skeleton moves 2 m to the side while the renderer's object stays where it was.
    engine::Transform* hips =
        character->transform()->Find(std::string(content::kHumanoidModelName) + "/Hips");
    ASSERT_NE(hips, nullptr);
    // 2 m is 200 pixels, so the torso hit at x 640 is expected at x 840. A copy that followed only
    // the renderer's transform would still be hit at 640.
    hips->SetPosition(hips->position() + Vector3(2, 0, 0));
    world.Step();
    p.UpdateAnimatedHitSurface(true);
    EXPECT_FALSE(p.TryRaycastPlayer({640, 450}, hit));
    EXPECT_TRUE(p.TryRaycastPlayer({840, 450}, hit));
    Vector2 uv;
    EXPECT_TRUE(p.TryGetPaintUv(hit, uv));
}
