// The UI on top of the scene: a frame of the "GamePlay" scene at 1280x720 through EGL with its
// canvases drawn (the HUD and both banners included) (the whole frame, as a run with a display draws it), the
// UI overlay pass of that scene alone, and a screen of 200 labels whose texts change every frame (layout,
// glyph lookups and mesh uploads). RenderBench times the same scene without the UI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/platform/Display.h"
#include "engine/render/ui/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads_Manager.h"

namespace {

using namespace engine;

// An engine with an offscreen display of 1280x720; skips the benchmark where there is no GL.
struct OffscreenRun {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Display> display;

    explicit OffscreenRun(benchmark::State& state) {
        Log::SetOutputEnabled(false);
        if (!SceneManager::HasScene("GamePlay")) content::RegisterScenes();
        engine = std::make_unique<Engine>();
        Display::Options options;
        options.mode = Display::Mode::Offscreen;
        display = Display::Open(*engine, options);
        if (display->mode() != Display::Mode::Offscreen) state.SkipWithError("no offscreen OpenGL context");
    }
    ~OffscreenRun() {
        engine->Shutdown();
        display.reset();
        engine.reset();
        Log::SetOutputEnabled(true);
    }
    bool ok() const { return display->mode() == Display::Mode::Offscreen; }
    void Warm() {
        for (int i = 0; i < 5; ++i)
            engine->Step(1.0f / 60.0f);
    }
    // The match as a player sees it: the HUD canvas with the break's label, and both banner views
    // up (asked for once the ad networks have started).
    void WarmWithBanners() {
        Warm();
        for (int i = 0; i < 8 * 60; ++i) {
            if (i == 60)
                if (Ads_Manager* ads = Ads_Manager::instance()) {
                    ads->ShowSmallBanner();
                    ads->ShowSmallBanner2();
                }
            engine->Step(1.0f / 60.0f);
        }
    }
};

void BM_GamePlayFrameWithUI_GL(benchmark::State& state) {
    OffscreenRun run(state);
    if (!run.ok()) return;
    run.engine->Start("GamePlay");
    run.WarmWithBanners();
    for (auto _ : state)
        run.engine->Step(1.0f / 60.0f);
    state.counters["graphics"] = run.display->uiRenderer()->drawnLastFrame();
}
BENCHMARK(BM_GamePlayFrameWithUI_GL)->Unit(benchmark::kMillisecond);

void BM_GamePlayUIPass_GL(benchmark::State& state) {
    OffscreenRun run(state);
    if (!run.ok()) return;
    run.engine->Start("GamePlay");
    run.WarmWithBanners();
    UIRenderer& ui = *run.display->uiRenderer();
    for (auto _ : state)
        ui.Draw();
    state.counters["graphics"] = ui.drawnLastFrame();
}
BENCHMARK(BM_GamePlayUIPass_GL)->Unit(benchmark::kMillisecond);

void BuildLabelWall(Scene&) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Label " + std::to_string(i), canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({120, 30});
        rt->SetAnchoredPosition({float(i % 10) * 128.0f, float(i / 10) * 36.0f});
        if (i % 2) {
            go->AddComponent<RichText>()->SetFontSize(20);
        } else {
            go->AddComponent<Text>()->fontSize = 20;
        }
    }
}

void BM_ChangingLabels_GL(benchmark::State& state) {
    OffscreenRun run(state);
    if (!run.ok()) return;
    SceneManager::RegisterScene("UI Bench Labels", BuildLabelWall);
    run.engine->Start("UI Bench Labels");
    run.Warm();
    std::vector<RichText*> rich;
    std::vector<Text*> plain;
    for (RichText* r : FindObjectsOfType<RichText>())
        rich.push_back(r);
    for (Text* t : FindObjectsOfType<Text>())
        plain.push_back(t);
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        const std::string clock = std::to_string(tick / 60 % 60) + ":" + std::to_string(tick % 60);
        for (RichText* r : rich)
            r->SetText("<b>Time</b> <color=#FFCC00>" + clock + "</color>");
        for (Text* t : plain)
            t->SetText("Score " + clock);
        run.engine->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_ChangingLabels_GL)->Unit(benchmark::kMillisecond);

}  // namespace
