/*
 * Draws a single still particle from three directions and checks that it looks the same from each.
 * The particle system owns the particles, and the renderer on the same object turns them into
 * quads when the pipeline renders a view, so the quads must be oriented per view and not once per
 * frame. Clearing the system at the end must make the particle disappear from the next picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/capture/ScreenCapture.h"
#include "tests/support/OffscreenGL.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

TEST(ParticleDraw, ParticlesAreQuadsOfTheirSizeAndColourFacingEveryView) {
    TestWorld world;
    OffscreenGL gl(33, 33);
    PLEXO_REQUIRE_GL(gl);
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({0, 0, 3});
    auto* system = go->AddComponent<ParticleSystem>();
    // With no automatic play, no speed, no emission shape and a long lifetime, the one particle
    // emitted below stays exactly at the object's position.
    system->main.playOnAwake = false;
    system->main.startSpeed = 0.0f;
    system->main.startSize = 0.5f;
    system->main.startColor = Color::red();
    system->main.startLifetime = 100.0f;
    system->shape.enabled = false;
    auto* renderer = go->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(renderer->sharedMaterial()->name(), "Default-Particle");
    renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Unlit")));
    system->Emit(1);
    ASSERT_EQ(system->particleCount(), 1);

    struct Case {
        Vector3 eye;
        float yaw;  // degrees about up, to look at the particle
    };
    // Each yaw points its eye at (0, 0, 3). From (-2, 0, 1), for instance, the particle lies 2
    // along both X and Z, which is 45 degrees. A quad with a fixed orientation would be seen
    // edge-on from the second eye.
    for (Case c : {Case{{0, 0, 0}, 0.0f}, Case{{3, 0, 3}, -90.0f}, Case{{-2, 0, 1}, 45.0f}}) {
        RenderView view =
            RenderView::Perspective(c.eye, Quaternion::Euler(0, c.yaw, 0), 30.0f, 1.0f, 0.1f, 100.0f);
        gl.backend().BeginFrame();
        RenderPipeline::Render(view);
        gl.backend().EndFrame();
        auto shot = ScreenCapture::CaptureScreenshotAsTexture();
        EXPECT_EQ(Color32(shot->GetPixel(16, 16)), Color32(255, 0, 0, 255))
            << "from " << c.eye.x << "," << c.eye.z;
        // At distance 3 the quad reaches about 5 pixels from the centre of the picture, so column
        // 1 must show the background.
        EXPECT_EQ(Color32(shot->GetPixel(1, 16)), Color32(0, 0, 0, 255))
            << "from " << c.eye.x << "," << c.eye.z;
    }
    Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center.z, 3.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.5f, 1e-4f);
    system->Clear();
    gl.backend().BeginFrame();
    RenderPipeline::Render(RenderView::Perspective({}, Quaternion::identity(), 30.0f, 1.0f, 0.1f, 100.0f));
    gl.backend().EndFrame();
    EXPECT_EQ(Color32(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(16, 16)), Color32(0, 0, 0, 255));
}

}  // namespace
