/*
 * Renders small scenes into an offscreen GL target and checks single pixels of the captured
 * picture, so each test fixes what reaches the screen. The shared helpers build a coloured cube,
 * place a camera at the origin, draw one frame and read a pixel by column and row, with row 0 at
 * the bottom. Some tests bracket the draw with the backend's frame calls themselves; others build
 * a RenderSystem and let the world's Step drive the frame. The TestWorld and the GL target come
 * first in each test, since objects, logs and captures depend on them. Most cubes use the Unlit
 * shader so that colours can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Three different channel values, none of them 0 or 255, so the background cannot pass for a test
// colour and a swap of red and blue would show.
const Color32 kSky{20, 40, 200, 255};

// Gives the cube a material of its own, so recolouring one cube leaves the others alone. Tests
// that want a shared material must assign it afterwards.
GameObject* ColouredCube(Vector3 position, Color color, const char* shader = "Lit") {
    GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetPosition(position);
    auto material = std::make_shared<Material>(Shader::Find(shader));
    material->SetColor(color);
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return cube;
}

// A sun shining along +Z: straight onto the faces that look back at a camera at the origin.
void Sun() {
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
}

// The aspect is 1, which suits square targets only; tests with a wider target replace the
// projection. At 60 degrees the half height of the view is about 0.577 times the distance, so at z
// = 3 it reaches about 1.73 up and down.
RenderView CameraAtOrigin() {
    RenderView view =
        RenderView::Perspective(Vector3::zero(), Quaternion::identity(), 60.0f, 1.0f, 0.3f, 100.0f);
    view.backgroundColor = kSky.ToColor();
    return view;
}

// The capture comes after EndFrame, so it reads a finished frame. It can be called repeatedly
// within a test, as each call draws the scene as it stands then.
std::shared_ptr<Texture2D> DrawAndCapture(OffscreenGL& gl, const RenderView& view) {
    gl.backend().BeginFrame();
    RenderPipeline::Render(view);
    gl.backend().EndFrame();
    return ScreenCapture::CaptureScreenshotAsTexture();
}

// Reads the raw bytes with no clamping, so x and y must lie inside the texture. In a picture 64
// wide, (12, 32) is index 32 * 64 + 12 = 2060.
Color32 At(const Texture2D& t, int x, int y) {
    return t.pixels()[size_t(y) * size_t(t.width()) + size_t(x)];
}

TEST(SceneDraw, RedCubeInFrontOfTheCameraReadsRedAtTheCentreAndTheClearColourAtTheCorners) {
    TestWorld world;
    OffscreenGL gl(64, 64);
    PLEXO_REQUIRE_GL(gl);
    ColouredCube({0, 0, 3}, Color::red());
    Sun();
    auto shot = DrawAndCapture(gl, CameraAtOrigin());
    ASSERT_EQ(shot->width(), 64);
    ASSERT_EQ(shot->height(), 64);
    // With a cube one unit wide, the front face at z = 2.5 reaches about 0.35 of the half view, or
    // 11 pixels either side of the centre. Pixel (32, 32) is well inside it and the corners are
    // well outside.
    Color32 centre = At(*shot, 32, 32);
    // The lit front face: full red. A wrongly wound cube would show its unlit back face instead.
    EXPECT_GE(centre.r, 250);
    // Red allows a little loss from lighting, but green and blue must be exactly 0: a red surface
    // returns neither, whatever the light's strength.
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(At(*shot, x, y), kSky) << x << "," << y;
    // A picture can look right although something was logged on the way, so the log is checked as
    // well.
    EXPECT_TRUE(world.Log().Errors().empty());
}

TEST(SceneDraw, TheLeftHandedWorldReachesTheScreenWithXRightAndYUp) {
    struct Case {
        Vector3 position;
        int x, y;  // where the cube must show, in capture pixels (origin bottom-left)
    };
    // At x = 1.2 the front face, 3.5 away, spans about 0.35 to 0.84 of the half view, so columns
    // 43 to 58. Column 52 is inside that span, and its mirror, 12, is far outside.
    for (Case c : {Case{{1.2f, 0, 4}, 52, 32}, Case{{-1.2f, 0, 4}, 12, 32}, Case{{0, 1.2f, 4}, 32, 52},
                   Case{{0, -1.2f, 4}, 32, 12}}) {
        // World and target are rebuilt for each case; otherwise the cubes of earlier cases would
        // still be in the picture and cover the mirror points.
        TestWorld world;
        OffscreenGL gl(64, 64);
        PLEXO_REQUIRE_GL(gl);
        ColouredCube(c.position, Color::red(), "Unlit");
        auto shot = DrawAndCapture(gl, CameraAtOrigin());
        EXPECT_EQ(At(*shot, c.x, c.y), Color32(255, 0, 0, 255)) << c.position.x << "," << c.position.y;
        // Reflects the point through the centre: 52 becomes 12 and 32 stays 32. Sky here shows
        // that the cube is on one side only.
        EXPECT_EQ(At(*shot, 64 - c.x, 64 - c.y), kSky) << "mirror of " << c.position.x << "," << c.position.y;
    }
}

TEST(SceneDraw, TheCullingMaskLeavesOutObjectsOnHiddenLayersAndDisabledRenderersDrawNothing) {
    TestWorld world;
    OffscreenGL gl(32, 32);
    PLEXO_REQUIRE_GL(gl);
    GameObject* cube = ColouredCube({0, 0, 3}, Color::red(), "Unlit");
    cube->SetLayer(5);
    RenderView view = CameraAtOrigin();
    // Bit n of the mask stands for layer n. This mask has every bit but bit 5, and the next one
    // has bit 5 alone, so the same cube goes from hidden to shown with nothing else changed.
    view.cullingMask = ~(1 << 5);
    EXPECT_EQ(At(*DrawAndCapture(gl, view), 16, 16), kSky);
    view.cullingMask = 1 << 5;
    EXPECT_EQ(At(*DrawAndCapture(gl, view), 16, 16), Color32(255, 0, 0, 255));
    // The mask still admits layer 5, so only the disabled renderer can account for the sky.
    cube->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(At(*DrawAndCapture(gl, view), 16, 16), kSky);
}

TEST(SceneDraw, APropertyBlockRecoloursOneRendererWithoutTouchingTheSharedMaterial) {
    TestWorld world;
    OffscreenGL gl(64, 64);
    PLEXO_REQUIRE_GL(gl);
    GameObject* left = ColouredCube({-1.2f, 0, 4}, Color::green(), "Unlit");
    GameObject* right = ColouredCube({1.2f, 0, 4}, Color::green(), "Unlit");
    auto shared = left->GetComponent<MeshRenderer>()->sharedMaterial();
    // Replaces the right cube's own material with the left one's. Without this step the last check
    // would prove nothing about a material that both renderers use.
    right->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::blue());
    right->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    auto shot = DrawAndCapture(gl, CameraAtOrigin());
    EXPECT_EQ(At(*shot, 12, 32), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(*shot, 52, 32), Color32(0, 0, 255, 255));
    // The override must stay on the renderer; if it were written into the material, this and the
    // left cube's pixel would both turn blue.
    EXPECT_EQ(shared->color(), Color::green());
}

TEST(SceneDraw, TransparentSurfacesBlendOverWhatIsBehindThem) {
    TestWorld world;
    OffscreenGL gl(32, 32);
    PLEXO_REQUIRE_GL(gl);
    // One layer of glass: a quad (a cube would blend its front and its back face).
    GameObject* glass = ColouredCube({0, 0, 2}, Color(1, 1, 1, 0.5f), "Particles/Unlit");
    glass->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Quad));
    // The cube behind is created after the glass, so drawing in order of creation would put the
    // opaque cube on last. The renderer has to order the two itself.
    ColouredCube({0, 0, 4}, Color::black(), "Unlit");
    Color32 c = At(*DrawAndCapture(gl, CameraAtOrigin()), 16, 16);
    // Half white over black in linear light, then encoded: about 188 in sRGB bytes.
    EXPECT_NEAR(c.r, 188, 2);
    // White over black stays grey, so a difference between channels would mean that they were
    // blended differently. Blending the encoded bytes instead would give about 128, far outside
    // the tolerance above.
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
}

TEST(SceneDraw, AShaderThatDoesNotCompileLogsItsNameAndTheDriverMessageAndDrawsMagenta) {
    TestWorld world;
    OffscreenGL gl(32, 32);
    PLEXO_REQUIRE_GL(gl);
    Shader::Definition broken;
    broken.name = "Test/Broken";
    // The first string is the vertex stage and compiles; the second uses an undeclared name. Only
    // the fragment stage fails, which is the stage the message must name.
    broken.source = {"void main() { gl_Position = vec4(plexo_Position, 1.0); }",
                     "out vec4 fragColor; void main() { fragColor = undefinedThing; }"};
    auto shader = Shader::Register(broken);
    GameObject* cube = ColouredCube({0, 0, 3}, Color::red());
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader));
    Color32 c = At(*DrawAndCapture(gl, CameraAtOrigin()), 16, 16);
    EXPECT_EQ(c, Color32(255, 0, 255, 255));
    // Asked after the draw, by which time the shader has been compiled and has failed.
    EXPECT_FALSE(shader->isSupported());
    auto errors = world.Log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "Shader \"Test/Broken\" failed to compile its fragment stage: ";
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest is
    // the driver's own wording, which differs between machines, so the next check asks only that
    // there is some.
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), prefix.size()) << "the driver's message is missing";
}

// Captures at the end of the frame, as the colour picker does.
class EndOfFrameCapture : public Behaviour {
public:
    PLEXO_COMPONENT(EndOfFrameCapture, 0)
    std::shared_ptr<Texture2D> shot;

protected:
    // Only starts the coroutine; the picture is taken later in the frame.
    void Start() override { StartRoutine(Capture()); }

private:
    // Suspends until the end of the frame, so `shot` stays null until then. Capturing directly in
    // Start would come before the scene is drawn.
    Routine Capture() {
        co_await EndOfFrame();
        shot = ScreenCapture::CaptureScreenshotAsTexture();
    }
};

TEST(SceneDraw, ACaptureAtTheEndOfTheFrameHoldsThatFramesPicture) {
    TestWorld world;
    OffscreenGL gl(48, 32);
    PLEXO_REQUIRE_GL(gl);
    RenderSystem system(world.Engine(), gl.backend());
    RenderView view = CameraAtOrigin();
    // The target is 48 by 32, so the aspect is 1.5; the helper's square projection would stretch
    // the picture sideways.
    view.projection = Matrix4x4::Perspective(60.0f, 48.0f / 32.0f, 0.3f, 100.0f);
    // Both passes capture locals by reference, so `view` and `overlayRan` must be alive whenever
    // the world steps.
    system.SetScenePass([&] { RenderPipeline::Render(view); });
    bool overlayRan = false;
    system.SetOverlayPass([&] { overlayRan = true; });
    ColouredCube({0, 0, 3}, Color::red(), "Unlit");
    auto* probe = GameObject::Create("Picker")->AddComponent<EndOfFrameCapture>();
    // One step has to run Start, the scene pass, the overlay pass and then the waiting coroutine,
    // in that order, for the checks below to hold.
    world.Step();
    ASSERT_TRUE(probe->shot);
    EXPECT_TRUE(overlayRan);
    EXPECT_EQ(probe->shot->width(), 48);
    EXPECT_EQ(probe->shot->height(), 32);
    EXPECT_EQ(At(*probe->shot, 24, 16), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(*probe->shot, 0, 0), kSky);
    // Taking the capture must not cause a second draw.
    EXPECT_EQ(system.framesDrawn(), 1);
}

}  // namespace

namespace {

TEST(ScreenCapture, TheCapturesOriginIsTheBottomLeftCorner) {
    TestWorld world;
    OffscreenGL gl(40, 30);
    PLEXO_REQUIRE_GL(gl);
    // A wide slab below the eye fills the lower part of the picture only.
    GameObject* slab = ColouredCube({0, -1.0f, 2.0f}, Color::red(), "Unlit");
    // The slab now spans x from -10 to 10, y from -1.5 to -0.5 and z from 1.5 to 2.5. It covers
    // the full width and, with its top face, about the lowest 9 of the 30 rows.
    slab->transform()->SetLocalScale({20.0f, 1.0f, 1.0f});
    RenderView view = CameraAtOrigin();
    view.projection = Matrix4x4::Perspective(60.0f, 40.0f / 30.0f, 0.3f, 100.0f);
    auto shot = DrawAndCapture(gl, view);
    for (int x : {0, 20, 39}) {
        EXPECT_EQ(At(*shot, x, 0), Color32(255, 0, 0, 255)) << "row 0 is the bottom row, column " << x;
        EXPECT_EQ(At(*shot, x, 29), kSky) << "the last row is the top row, column " << x;
    }
    EXPECT_EQ(Color32(shot->GetPixel(20, 2)), Color32(255, 0, 0, 255));
}

}  // namespace

namespace {

TEST(SceneDraw, CamerasDrawTheFrameAndAPointLandsWhereTheCameraSaysItDoes) {
    TestWorld world;
    OffscreenGL gl(80, 60);
    PLEXO_REQUIRE_GL(gl);
    // No scene pass is set here, so the picture comes from the Camera components in the world.
    RenderSystem system(world.Engine(), gl.backend());
    GameObject* eye = GameObject::Create("Main Camera");
    eye->transform()->SetPosition({0, 1, -2});
    // Turning the camera about two axes makes the projected point depend on the whole view matrix,
    // not just on an offset.
    eye->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    Camera* camera = eye->AddComponent<Camera>();
    GameObject* cube = ColouredCube({1.5f, 0.5f, 4}, Color::red(), "Unlit");
    cube->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
    world.Step();
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(camera->pixelWidth(), 80);
    EXPECT_EQ(camera->pixelHeight(), 60);
    Vector3 p = camera->WorldToScreenPoint({1.5f, 0.5f, 4});
    // Behind the camera, x and y would not name a visible pixel, so the test stops here rather
    // than read one.
    ASSERT_GT(p.z, 0.0f);
    // The point is the cube's centre, hidden behind its front, but both lie on the same line of
    // sight and share a pixel. The cast picks the pixel that contains the point.
    EXPECT_EQ(Color32(shot->GetPixel(int(p.x), int(p.y))), Color32(255, 0, 0, 255)) << p.x << "," << p.y;
    EXPECT_EQ(Color32(shot->GetPixel(79 - int(p.x), 59 - int(p.y))), Color32(RenderView::kDefaultBackground));

    // A second camera drawn later keeps the first one's picture and draws over it.
    GameObject* overlay = GameObject::Create("Overlay Camera");
    // Same pose as the first camera, so the two pictures line up and the first camera's
    // WorldToScreenPoint also serves for what the second one draws.
    overlay->transform()->SetPosition({0, 1, -2});
    overlay->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    overlay->AddComponent<Camera>()->depth = 1;
    GameObject* near = ColouredCube({0, 0, 0}, Color::green(), "Unlit");
    near->transform()->SetParent(overlay->transform(), false);
    // Set after parenting, so it is measured from the overlay camera: 2 ahead and 0.6 to the left,
    // clear of the red cube.
    near->transform()->SetLocalPosition({-0.6f, 0, 2});
    near->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    world.Step();
    shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(Color32(shot->GetPixel(int(p.x), int(p.y))), Color32(255, 0, 0, 255));
    Vector3 q = camera->WorldToScreenPoint(near->transform()->position());
    EXPECT_EQ(Color32(shot->GetPixel(int(q.x), int(q.y))), Color32(0, 255, 0, 255));
}

}  // namespace

namespace {

TEST(SceneDraw, AMeshWithIndicesOutsideItsVerticesIsReportedOnceAndNotDrawn) {
    TestWorld world;
    OffscreenGL gl(32, 32);
    PLEXO_REQUIRE_GL(gl);
    GameObject* cube = ColouredCube({0, 0, 3}, Color::red(), "Unlit");
    // Copies the mesh, because the primitive is shared and spoiling it would affect every other
    // cube.
    auto broken = std::make_shared<Mesh>(*Primitives::SharedMesh(PrimitiveType::Cube));
    broken->SetName("Broken Figure");
    // Indices 0 and 1 are valid; only 99 is beyond the 24 vertices. One bad index is enough to
    // keep the whole mesh from being drawn.
    broken->SetTriangles({0, 1, 99}, 1);
    cube->GetComponent<MeshFilter>()->SetSharedMesh(broken);
    // This picture is dropped. The extra draw is there to show that the second one does not log
    // the error again.
    DrawAndCapture(gl, CameraAtOrigin());
    auto shot = DrawAndCapture(gl, CameraAtOrigin());
    EXPECT_EQ(At(*shot, 16, 16), kSky);
    EXPECT_EQ(world.Log().Errors(),
              std::vector<std::string>{"Mesh \"Broken Figure\" has triangle indices outside "
                                       "its 24 vertices; it is not drawn."});
}

}  // namespace
