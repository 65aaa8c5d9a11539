// The painting controller's costs: a stroke segment of CPU stamps on the 512 map (rays included,
// the upload apart), that upload on its own, a segment of GPU stamps on the 1024 pair through
// EGL with the GL work finished, and one refresh of the collision copy of the real character.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "content/characters/Humanoid.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/NullBackend.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GLBackend.h"
#include "tests/painting/PaintingFixture.h"

namespace {

using namespace engine;
using painting_fixture::Scene;

// One engine with the painting fixture loaded and started.
struct PaintWorld {
    explicit PaintWorld(RenderBackend& backend, painting_fixture::Options options) : system(engine, backend) {
        Log::SetOutputEnabled(false);
        static int count = 0;
        const std::string name = "Paint Bench " + std::to_string(++count);
        SceneManager::RegisterScene(
            name, [this, options](engine::Scene&) { scene = painting_fixture::Build(options); });
        engine.Start(name);
        Step(3);
    }
    ~PaintWorld() {
        engine.Shutdown();
        Log::SetOutputEnabled(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    }

    Engine engine;
    RenderSystem system;
    Scene scene;
};

struct Offscreen {
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLBackend> backend;
    std::string error;
    Offscreen() {
        context = EglContext::Create(error);
        if (context) backend = GLBackend::Create(error);
        if (backend) backend->SetDrawableSize(1280, 720);
    }
    ~Offscreen() {
        RenderBackend::SetCurrent(nullptr);
        backend.reset();
        context.reset();
    }
};

// A segment of 12 stamps across the square, as a one-frame drag cut at the CPU cap.
void CpuSegment(benchmark::State& state, float brushSize) {
    NullBackend backend;
    painting_fixture::Options o;
    o.mobile = true;
    PaintWorld w(backend, o);
    w.scene.brushSize->SetValueWithoutNotify(brushSize);
    SelfPaintingController& p = *w.scene.painting;
    const Vector2 start(560, 300), end(720, 420);
    for (auto _ : state) {
        int landed = 0;
        for (int i = 1; i <= 12; ++i)
            landed += p.TryStampMobilePaint(start + (end - start) * (float(i) / 12.0f));
        benchmark::DoNotOptimize(landed);
    }
}
void BM_PaintSegmentCpu512_SmallestBrush(benchmark::State& state) {
    CpuSegment(state, 0.0f);
}
void BM_PaintSegmentCpu512_LargestBrush(benchmark::State& state) {
    CpuSegment(state, 1.0f);
}
BENCHMARK(BM_PaintSegmentCpu512_SmallestBrush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSegmentCpu512_LargestBrush)->Unit(benchmark::kMicrosecond);

void BM_PaintUploadCpu512(benchmark::State& state) {
    NullBackend backend;
    painting_fixture::Options o;
    o.mobile = true;
    PaintWorld w(backend, o);
    for (auto _ : state)
        w.scene.painting->UploadMobilePaintTexture();
}
BENCHMARK(BM_PaintUploadCpu512)->Unit(benchmark::kMicrosecond);

// 24 default-brush stamps along a drag across a body 800 px wide, then a one-texel read so that
// the time includes the GL work.
void BM_PaintSegmentGpu1024(benchmark::State& state) {
    Offscreen gl;
    if (!gl.backend) {
        state.SkipWithError(("no OpenGL context: " + gl.error).c_str());
        return;
    }
    PaintWorld w(*gl.backend, {});
    w.scene.body->transform()->SetLocalScale({4, 1, 1});
    w.Step();
    SelfPaintingController& p = *w.scene.painting;
    p.UpdateAnimatedHitSurface(true);
    const Vector2 start(250, 360), end(1030, 360);
    for (auto _ : state) {
        p.PaintInterpolated(start, end);
        RenderTexture::SetActive(p.PaintTexture());
        Texture2D one(1, 1);
        one.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
        RenderTexture::SetActive(nullptr);
        benchmark::DoNotOptimize(one.pixels()[0]);
    }
}
BENCHMARK(BM_PaintSegmentGpu1024)->Unit(benchmark::kMillisecond);

// The bake of the humanoid's pose and the collider rebuilt from it.
void BM_HitSurfaceRefresh(benchmark::State& state) {
    NullBackend backend;
    painting_fixture::Options o;
    o.makeBody = [] {
        GameObject* humanoid = content::MakeHumanoid("Player Hider", nullptr, Color(0.2f, 0.55f, 0.95f, 1));
        return humanoid->GetComponentInChildren<SkinnedMeshRenderer>(true);
    };
    PaintWorld w(backend, o);
    SelfPaintingController& p = *w.scene.painting;
    for (auto _ : state) {
        state.PauseTiming();
        w.Step();
        state.ResumeTiming();
        p.UpdateAnimatedHitSurface(true);
    }
}
BENCHMARK(BM_HitSurfaceRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
