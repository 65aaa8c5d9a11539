// One frame of the engine with 1,000 behaviours and 100 routines: time per frame, and heap
// allocations per steady-state frame (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

std::atomic<long> allocations{0};

class Ticker final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Ticker, 0)
    float sum = 0;

protected:
    void Update() override { sum += 1.0f; }
    void LateUpdate() override { sum *= 0.5f; }
};

engine::Routine Forever() {
    while (true)
        co_await engine::NextFrame();
}

void BM_Frame(benchmark::State& state) {
    engine::Log::SetOutputEnabled(false);
    engine::Engine e;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("Ticker");
        tickers.push_back(go->AddComponent<Ticker>());
    }
    for (int i = 0; i < 100; ++i)
        tickers[static_cast<size_t>(i)]->StartRoutine(Forever());
    for (int i = 0; i < 10; ++i)
        e.Step(1.0f / 60.0f);  // settle: starts, list merges

    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        e.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations.load() - before) / double(frames) : 0.0;
    engine::Log::SetOutputEnabled(true);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions; they pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
