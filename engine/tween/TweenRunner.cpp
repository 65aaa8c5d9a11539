/*
 * Keeps the list of free-running tweens and steps it from a hook on the engine's tween phase. Add
 * stamps a tween with the current frame and appends it; Update advances the eligible ones, and
 * Compact then removes those that have ended or been taken into a sequence. The kill functions do
 * not edit the list, so ended tweens can sit in it until the next Compact, which is why the
 * queries check `active`.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenRunner::State::State(Engine& engine) {
    engine.AddHook(FramePhase::Tweens, [this] { TweenRunner::Update(*this); });
}

TweenRunner::State::~State() {
    TweenRunner::DropAll(*this);
}

// The swap empties the list before a tween is touched, so nothing reached from Deactivate or
// Release sees it half torn down.
void TweenRunner::DropAll(State& s) {
    std::vector<std::shared_ptr<Tween>> left;
    left.swap(s.tweens);
    for (auto& t : left) {
        t->Deactivate();
        t->Release();
    }
}

TweenRunner::State* TweenRunner::Find() {
    return Engine::Exists() ? Engine::Current().FindModule<State>() : nullptr;
}

void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    tween->bornFrame = Time::frameCount();
    Engine::Current().Module<State>().tweens.push_back(std::move(tween));
}

void TweenRunner::Update(State& s) {
    const int frame = Time::frameCount();
    const double scaledStep = Time::deltaTime();
    const double unscaledStep = Time::unscaledDeltaTime();
    // Tweens added during the pass sit past its end or carry this frame as their birth frame.
    for (size_t i = 0; i < s.tweens.size(); ++i) {
        // Held by a copy, because Advance may add tweens, and a growing vector would invalidate a
        // reference into it.
        std::shared_ptr<Tween> t = s.tweens[i];
        // A tween born in frame 10 is skipped throughout frame 10 and takes its first step in
        // frame 11.
        if (!t->active || t->inSequence || t->paused || t->bornFrame >= frame) continue;
        t->Advance(t->unscaled ? unscaledStep : scaledStep);
    }
    Compact(s);
}

void TweenRunner::Compact(State& s) {
    std::vector<std::shared_ptr<Tween>> ended;
    std::erase_if(s.tweens, [&ended](const std::shared_ptr<Tween>& t) {
        if (t->inSequence) return true;
        if (t->active) return false;
        // Keeps the tween alive past its removal, so that Release runs once the list is settled.
        ended.push_back(t);
        return true;
    });
    for (auto& t : ended)
        t->Release();
}

int TweenRunner::KillTarget(ObjectHandle target, bool complete) {
    State* s = Find();
    if (target == ObjectHandle{} || !s) return 0;
    // Callbacks may add tweens, so walk a copy.
    std::vector<std::shared_ptr<Tween>> found;
    for (const auto& top : s->tweens) {
        // Tweens inside a sequence are reached by Visit from the top-level one.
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
    State* s = Find();
    if (!s) return 0;
    std::vector<std::shared_ptr<Tween>> all = s->tweens;
    int killed = 0;
    for (auto& t : all) {
        if (!t->active || t->inSequence) continue;
        // A sequence counts as one here, while KillTarget counts the matching tweens inside it.
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenRunner::IsTweening(ObjectHandle target) {
    State* s = Find();
    if (target == ObjectHandle{} || !s) return false;
    bool found = false;
    for (const auto& top : s->tweens) {
        if (!top->active || top->inSequence) continue;
        top->Visit([&found, target](Tween& t) {
            if (t.active && t.TargetHandle() == target) found = true;
        });
        if (found) return true;
    }
    return false;
}

int TweenRunner::RunningCount() {
    State* s = Find();
    if (!s) return 0;
    int n = 0;
    for (const auto& t : s->tweens)
        if (t->active && !t->inSequence) ++n;
    return n;
}

}  // namespace engine
