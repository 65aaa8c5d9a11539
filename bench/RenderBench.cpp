// Frame time of a scene at 1280x720 drawn through EGL on Mesa (llvmpipe without a GPU), the
// same scene with the null renderer, and the paint passes: one brush stamp on a 1024 x 1024
// paint map, scissored to the brush and as a full pass, and one screen capture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/NullBackend.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GLBackend.h"

namespace {

using namespace engine;

// Until the game's arena exists: two floors of rooms, walls and ramps in the same spirit.
void BuildArena(Scene&) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform()->SetPosition({0, 12, -28});
    camera->transform()->SetRotation(Quaternion::Euler(25, 0, 0));
    camera->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    auto lit = Shader::Find("Lit");
    // Both floors lay 150 objects on a grid of 15 columns and 10 rows, 3 apart: i = 17 is column
    // 2, row 1, at x = -15, z = -7. The second floor repeats it 4 higher.
    for (int floor = 0; floor < 2; ++floor) {
        for (int i = 0; i < 150; ++i) {
            GameObject* box =
                Primitives::CreatePrimitive(i % 3 == 0 ? PrimitiveType::Cube : PrimitiveType::Sphere);
            // The name alternates by i % 2 while the shape follows i % 3, so names don't tell
            // shapes: i = 3 is a cube called "Wall" and i = 2 a sphere called "Crate".
            box->SetName(i % 2 ? "Wall" : "Crate");
            box->transform()->SetPosition(
                {float(i % 15) * 3.0f - 21.0f, float(floor) * 4.0f + 0.5f, float(i / 15) * 3.0f - 10.0f});
            // A material for each object, because the colour is set on the material: one shared by
            // the whole grid would leave every object in the last hue.
            auto m = std::make_shared<Material>(lit);
            m->SetColor(Color::HSVToRGB(float(i) / 150.0f, 0.6f, 0.9f));
            box->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        }
        GameObject* slab = Primitives::CreatePrimitive(PrimitiveType::Plane);
        slab->SetName("Floor");
        slab->transform()->SetPosition({0, float(floor) * 4.0f, 0});
        slab->transform()->SetLocalScale({5, 1, 3});
    }
}

// Google Benchmark may call a benchmark function several times, so the static flag keeps
// registration to the first call. The made-up arena is only drawn when no scene called "GamePlay"
// is registered.
std::string SceneToDraw() {
    static bool registered = false;
    if (!registered) {
        content::RegisterScenes();
        SceneManager::RegisterScene("Render Bench Arena", BuildArena);
        registered = true;
    }
    return SceneManager::HasScene("GamePlay") ? "GamePlay" : "Render Bench Arena";
}

struct Offscreen {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLBackend> backend;
    std::string error;
    Offscreen() {
        // The backend is attempted only once a context exists, and both report into the same
        // string, so a null backend is the one thing callers have to test before using the rest.
        context = EglContext::Create(error);
        if (context) backend = GLBackend::Create(error);
        if (backend) backend->SetDrawableSize(1280, 720);
    }
    ~Offscreen() {
        // Teardown runs in reverse: first no backend is current, so nothing keeps a pointer to the
        // one being destroyed, then the backend goes while its context still exists.
        RenderBackend::SetCurrent(nullptr);
        backend.reset();
        context.reset();
    }
};

void RunScene(benchmark::State& state, RenderBackend& backend) {
    Log::SetOutputEnabled(false);
    {
        // The inner block ends the render system, then the engine, before logging comes back on.
        // The backend belongs to the caller and has to outlive both.
        Engine e;
        RenderSystem system(e, backend);
        e.Start(SceneToDraw());
        // Five untimed frames take the one-off work of the first frames out of the measurement.
        for (int i = 0; i < 5; ++i)
            e.Step(1.0f / 60.0f);
        for (auto _ : state)
            e.Step(1.0f / 60.0f);
        e.Shutdown();
    }
    Log::SetOutputEnabled(true);
}

void BM_SceneFrame_GL(benchmark::State& state) {
    Offscreen gl;
    if (!gl.backend) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    RunScene(state, *gl.backend);
}
BENCHMARK(BM_SceneFrame_GL)->Unit(benchmark::kMillisecond);

void BM_SceneFrame_Null(benchmark::State& state) {
    NullBackend backend;
    RunScene(state, backend);
}
BENCHMARK(BM_SceneFrame_Null)->Unit(benchmark::kMillisecond);

// The textures and the material are declared after the offscreen context, so they are destroyed
// before it.
void BrushStamp(benchmark::State& state, bool partial) {
    Offscreen gl;
    if (!gl.backend) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    RenderBackend::SetCurrent(gl.backend.get());
    RenderTextureDescriptor d(1024, 1024);
    d.sRGB = true;
    auto a = std::make_shared<RenderTexture>(d);
    auto b = std::make_shared<RenderTexture>(d);
    Material brush(Shader::Find("Painting/Brush Stamp"));
    brush.SetFloat("_BrushRadius", 0.085f);
    Graphics::SetPartialPassesEnabled(partial);
    float u = 0.1f;
    for (auto _ : state) {
        brush.SetVector("_BrushUV", {u, 0.5f, 0, 0});
        // The brush moves by 0.01 a pass from 0.1 to about 0.9 and then starts again, so the
        // stamps don't all fall on one spot.
        u = u > 0.9f ? 0.1f : u + 0.01f;
        Graphics::Blit(a.get(), b.get(), brush);
        // After the swap `a` is the map just painted: it is the one read back below and the source
        // of the next stamp, so the strokes build up.
        std::swap(a, b);
        Color32 probe;
        // Wait for the GPU so the time is the pass's, not the queue's.
        RenderTexture::SetActive(a);
        Texture2D one(1, 1);
        one.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
        probe = one.pixels()[0];
        benchmark::DoNotOptimize(probe);
    }
    RenderTexture::SetActive(nullptr);
    // The switch is global, so the full-pass variant has to turn partial passes on again for
    // whatever runs next in the process.
    Graphics::SetPartialPassesEnabled(true);
}
void BM_BrushStamp1024_Scissored(benchmark::State& state) {
    BrushStamp(state, true);
}
void BM_BrushStamp1024_FullPass(benchmark::State& state) {
    BrushStamp(state, false);
}
BENCHMARK(BM_BrushStamp1024_Scissored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushStamp1024_FullPass)->Unit(benchmark::kMicrosecond);

void BM_ScreenCapture1280x720(benchmark::State& state) {
    Offscreen gl;
    if (!gl.backend) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    RenderBackend::SetCurrent(gl.backend.get());
    // An empty frame is opened and closed outside the loop, so only the capture itself is timed.
    gl.backend->BeginFrame();
    gl.backend->EndFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenCapture::CaptureScreenshotAsTexture());
}
BENCHMARK(BM_ScreenCapture1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
