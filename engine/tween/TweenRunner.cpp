#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenRunner::State& TweenRunner::state() {
    static State s;
    return s;
}

bool TweenRunner::Installed() {
    State& s = state();
    return Engine::Exists() && s.engine == &Engine::Current() && !s.hookToken.expired();
}

void TweenRunner::EnsureInstalled() {
    if (Installed()) return;
    State& s = state();
    // Whatever is left belongs to an engine that is gone.
    std::vector<std::shared_ptr<Tween>> stale;
    stale.swap(s.tweens);
    for (auto& t : stale) {
        t->Deactivate();
        t->Release();
    }
    Engine& engine = Engine::Current();
    auto token = std::make_shared<char>(0);
    engine.AddHook(FramePhase::Tweens, [token] { TweenRunner::Update(); });
    s.engine = &engine;
    s.hookToken = token;
}

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    EnsureInstalled();
    tween->bornFrame = Time::frameCount();
    state().tweens.push_back(std::move(tween));
}

void TweenRunner::Update() {
    if (!Installed()) return;
    State& s = state();
    const int frame = Time::frameCount();
    const double scaledStep = Time::deltaTime();
    const double unscaledStep = Time::unscaledDeltaTime();
    // Tweens added during the pass sit past its end or carry this frame as their birth frame.
    for (size_t i = 0; i < s.tweens.size(); ++i) {
        std::shared_ptr<Tween> t = s.tweens[i];
        if (!t->active || t->inSequence || t->paused || t->bornFrame >= frame) continue;
        t->Advance(t->unscaled ? unscaledStep : scaledStep);
    }
    Compact();
}

void TweenRunner::Compact() {
    State& s = state();
    std::vector<std::shared_ptr<Tween>> ended;
    std::erase_if(s.tweens, [&ended](const std::shared_ptr<Tween>& t) {
        if (t->inSequence) return true;
        if (t->active) return false;
        ended.push_back(t);
        return true;
    });
    for (auto& t : ended)
        t->Release();
}

int TweenRunner::KillTarget(ObjectHandle target, bool complete) {
    if (target == ObjectHandle{} || !Installed()) return 0;
    // Callbacks may add tweens, so walk a copy.
    std::vector<std::shared_ptr<Tween>> found;
    for (const auto& top : state().tweens) {
        if (!top->active || top->inSequence) continue;
        top->Visit([&found, target](Tween& t) {
            if (t.active && t.TargetHandle() == target) found.push_back(t.shared_from_this());
        });
    }
    int killed = 0;
    for (auto& t : found) {
        if (!t->active) continue;  // went with a sequence killed before it
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    if (!Installed()) return 0;
    std::vector<std::shared_ptr<Tween>> all = state().tweens;
    int killed = 0;
    for (auto& t : all) {
        if (!t->active || t->inSequence) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenRunner::IsTweening(ObjectHandle target) {
    if (target == ObjectHandle{} || !Installed()) return false;
    bool found = false;
    for (const auto& top : state().tweens) {
        if (!top->active || top->inSequence) continue;
        top->Visit([&found, target](Tween& t) {
            if (t.active && t.TargetHandle() == target) found = true;
        });
        if (found) return true;
    }
    return false;
}

int TweenRunner::RunningCount() {
    if (!Installed()) return 0;
    int n = 0;
    for (const auto& t : state().tweens)
        if (t->active && !t->inSequence) ++n;
    return n;
}

}  // namespace engine
