/*
 * Plays a timeline by turning the eased progress of one parent tween into a time and showing each
 * item at that time less its start. The building calls check with CanAdd, then Place stores the
 * tween and stretches duration. Begin fixes the playing order once, so items must be in before the
 * sequence starts. From then on the base class's Render drives OnCycleStart and Apply, and Apply
 * calls Render on the tweens inside. Ending passes down the same tree through Deactivate and
 * Release.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Sequence::Sequence(Key key) : Tween(key) {
    // Any other ease would bend time for everything on the timeline, on top of the eases the
    // tweens have themselves.
    ease = Ease::Linear;
}

Sequence::~Sequence() = default;

SequenceHandle Sequence::Create() {
    auto s = std::make_shared<Sequence>(Key{});
    TweenRunner::Add(s);
    return s;
}

bool Sequence::CanAdd(const TweenHandle& tween) {
    if (!tween) {
        Log::Warning("A sequence was given no tween to add.");
        return false;
    }
    if (tween->stillborn) return false;  // its factory has already said why
    if (!active) {
        Log::Warning("Nothing can be added to a sequence that has ended.");
        return false;
    }
    if (advanced || started) {
        Log::Warning("Nothing can be added to a sequence that has already started.");
        return false;
    }
    bool containsThis = false;
    // Visit goes down into nested sequences, so this also catches a sequence that holds this one
    // deeper inside. Such a loop would make Visit recurse without end.
    tween->Visit([this, &containsThis](Tween& t) { containsThis = containsThis || &t == this; });
    if (containsThis) {
        Log::Warning("A sequence cannot contain itself.");
        return false;
    }
    if (tween->inSequence) {
        Log::Warning("A tween can be in one sequence only.");
        return false;
    }
    if (!tween->active) {
        Log::Warning("A finished or killed tween cannot be added to a sequence.");
        return false;
    }
    if (tween->advanced || tween->started) {
        Log::Warning("A tween that has already started cannot be added to a sequence.");
        return false;
    }
    // An endless tween has an infinite TotalTime, which would make the timeline infinite too. With
    // zero duration its total is just its delay, so that case can stay as it is.
    if (tween->loops < 0 && tween->duration > 0) {
        Log::Warning("A tween that loops without end plays once inside a sequence.");
        tween->loops = 1;
    }
    return true;
}

void Sequence::Place(double at, TweenHandle tween) {
    at = std::max(0.0, at);
    tween->inSequence = true;
    lastInsertTime = at;
    // A tween at 0.25 with delay 0.25, duration 0.5 and 2 loops ends at 0.25 + 1.25 = 1.5. A
    // timeline already longer than that keeps its length.
    duration = std::max(duration, at + tween->TotalTime());
    items.push_back(Item{at, std::move(tween), {}, false});
}

Sequence& Sequence::Append(TweenHandle tween) {
    if (CanAdd(tween)) Place(duration, std::move(tween));
    return *this;
}

Sequence& Sequence::Append(Tween& tween) {
    return Append(tween.shared_from_this());
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (CanAdd(tween)) Place(lastInsertTime, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    return Join(tween.shared_from_this());
}

Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
    if (CanAdd(tween)) Place(atTime, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
    return Insert(atTime, tween.shared_from_this());
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!active || advanced || started) {
        Log::Warning("Nothing can be added to a sequence that has already started.");
        return *this;
    }
    // Join after an interval lands where the interval begins: with a timeline of 1.0 and an
    // interval of 0.5, Join places at 1.0 and Append at 1.5.
    lastInsertTime = duration;
    if (seconds > 0.0f) duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(duration), std::move(callback));
}

// Leaves lastInsertTime alone, so a later Join still lines up with the last tween or interval and
// not with the callback.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!callback) return *this;
    if (!active || advanced || started) {
        Log::Warning("Nothing can be added to a sequence that has already started.");
        return *this;
    }
    double at = std::max(0.0, static_cast<double>(atTime));
    duration = std::max(duration, at);
    items.push_back(Item{at, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::SetEase(Ease value) {
    Tween::SetEase(value);
    return *this;
}

Sequence& Sequence::SetEase(Ease value, float overshootAmount) {
    Tween::SetEase(value, overshootAmount);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence& Sequence::SetTarget(Ref<Object> target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

// Sorts indexes and leaves items in the order they were added. Items at 0.5, 0 and 0.5 give the
// order 1, 0, 2.
void Sequence::Begin() {
    order.resize(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return items[a].at < items[b].at; });
}

void Sequence::Apply(double k, bool forward) {
    const double time = k * duration;
    // Later tweens win where two move the same value; going back, the earlier ones do.
    const size_t n = order.size();
    for (size_t step = 0; step < n; ++step) {
        Item& item = items[order[forward ? step : n - 1 - step]];
        if (item.tween) {
            Tween& t = *item.tween;
            if (!t.active) continue;
            const double local = time - item.at;
            // A started tween goes on to Render even when the time is before its start, because
            // that is what rewinds it.
            if (local < -kTimeEpsilon && !t.started) continue;
            t.Render(local);
        } else if (forward && !item.fired && time >= item.at - kTimeEpsilon) {
            // Set before the call: a callback that kills the sequence with complete = true gets
            // back into Apply, and must not run again for the same cycle.
            item.fired = true;
            Call(item.callback);
        }
        // A callback or a tween's OnComplete may have ended the sequence.
        if (!active) return;
    }
}

// A backward cycle needs no reset, since the tweens play back from where the forward cycle left
// them.
void Sequence::OnCycleStart(bool forward) {
    if (!forward) return;
    // A new pass from the start: everything played before goes back to its start, latest first,
    // so that the earliest start value is the one left where two tweens share a value.
    for (size_t step = order.size(); step-- > 0;) {
        Item& item = items[order[step]];
        if (item.tween && item.tween->active) item.tween->Rewind();
        item.fired = false;
    }
}

// Runs when an outer sequence goes back before this one. The base version would show time 0
// through Apply, which could start tweens and fire callbacks placed there; this one just resets
// what has played.
void Sequence::Rewind() {
    if (!started || lastCycle < 0) return;
    OnCycleStart(true);
    lastCycle = -1;
    completeFired = false;
}

void Sequence::Deactivate() {
    Tween::Deactivate();
    // Deactivating directly, without End, keeps the OnComplete of the inner tweens from running on
    // a plain kill.
    for (auto& item : items)
        if (item.tween && item.tween->active) item.tween->Deactivate();
}

void Sequence::Release() {
    Tween::Release();
    std::vector<Item> dropped;
    // Emptied before the tweens are released, so that code run by the destruction of a captured
    // object finds no items here.
    dropped.swap(items);
    order.clear();
    for (auto& item : dropped)
        if (item.tween) item.tween->Release();
}

void Sequence::Visit(const std::function<void(Tween&)>& fn) {
    fn(*this);
    for (auto& item : items)
        if (item.tween) item.tween->Visit(fn);
}

}  // namespace engine
