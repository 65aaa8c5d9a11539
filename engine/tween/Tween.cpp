/*
 * Turns a position in seconds into a value written through a stored closure, and carries a tween
 * from its start to its end. Factories pack the reading of the start value into beginFn and the
 * blending into applyFn, then hand the tween to TweenRunner. Advance moves the clock and Render
 * picks the cycle and progress; Begin runs once, ShowCycle plays out cycles that were jumped over,
 * and ApplyCycle eases the progress for Apply. User code can end the tween at many of these steps,
 * so active is checked again after them. Sequence overrides the virtual steps and calls Render on
 * its tweens directly.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Tween::Tween(Key) {}

Tween::~Tween() = default;

// ---- factories

template <class V, class Lerp>
TweenHandle Tween::MakeValueTween(std::function<V()> getter, std::function<void(V)> setter, V end,
                                  float duration, Ref<Object> target, Lerp lerp) {
    if (!getter || !setter) return MakeStillborn("A tween needs both a getter and a setter.");
    struct Values {
        V start;
        V end;
    };
    // Shared because beginFn writes the start value and applyFn reads it, and each closure has its
    // own captures. The start holds the end value just as a filler until Begin runs.
    auto values = std::make_shared<Values>(Values{end, end});
    auto t = std::make_shared<Tween>(Key{});
    t->beginFn = [values, getter = std::move(getter)] { values->start = getter(); };
    t->applyFn = [values, setter = std::move(setter), lerp](float k) {
        setter(lerp(values->start, values->end, k));
    };
    t->targetRef = target;
    Start(t, duration);
    return t;
}

// Returns a real tween and not null, so that settings chained onto a factory call still work. It
// is not given to the runner, and being inactive it ignores Render and Kill.
TweenHandle Tween::MakeStillborn(const char* warning) {
    Log::Warning(warning);
    auto t = std::make_shared<Tween>(Key{});
    t->active = false;
    t->stillborn = true;
    return t;
}

void Tween::Start(const TweenHandle& tween, float duration) {
    // Written as a negated comparison so that NaN is caught as well as negative values.
    if (!(duration >= 0.0f)) {
        Log::Warning("A tween was given a negative duration; it jumps to its end.");
        duration = 0.0f;
    }
    tween->duration = duration;
    TweenRunner::Add(tween);
}

TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration, Ref<Object> target) {
    // The blend is not clamped, so eases that overshoot can go past the end: from 2 to 4, k = 1.25
    // gives 4.5.
    return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration, target,
                                 [](float a, float b, float k) { return a + (b - a) * k; });
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration, Ref<Object> target) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration, target,
                                   &Vector2::LerpUnclamped);
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration, Ref<Object> target) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration, target,
                                   &Vector3::LerpUnclamped);
}

TweenHandle Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration, Ref<Object> target) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration, target,
                                 &Color::LerpUnclamped);
}

TweenHandle Tween::LocalScale(Ref<Transform> transform, float end, float duration) {
    return LocalScale(transform, Vector3(end, end, end), duration);
}

TweenHandle Tween::LocalScale(Ref<Transform> transform, Vector3 end, float duration) {
    if (!transform) return MakeStillborn("A scale tween was given no transform.");
    return To([transform] { return transform->localScale(); },
              [transform](Vector3 v) {
                  if (auto* t = transform.get()) t->SetLocalScale(v);
              },
              end, duration, transform);
}

TweenHandle Tween::LocalPosition(Ref<Transform> transform, Vector3 end, float duration) {
    if (!transform) return MakeStillborn("A move tween was given no transform.");
    return To([transform] { return transform->localPosition(); },
              [transform](Vector3 v) {
                  if (auto* t = transform.get()) t->SetLocalPosition(v);
              },
              end, duration, transform);
}

TweenHandle Tween::LocalRotationZ(Ref<Transform> transform, float degrees, float duration) {
    if (!transform) return MakeStillborn("A rotation tween was given no transform.");
    struct Turn {
        Quaternion start;
        float delta = 0.0f;
    };
    auto turn = std::make_shared<Turn>();
    auto t = std::make_shared<Tween>(Key{});
    t->beginFn = [turn, transform, degrees] {
        turn->start = transform->localRotation();
        // The signed short way round: from 350 to 10 degrees the delta is +20, so k = 0.5 turns by
        // 10. It is read at the start, since the rotation may change before then.
        turn->delta = Mathf::DeltaAngle(transform->localEulerAngles().z, degrees);
    };
    // Euler angles apply z first, so turning about z on the right keeps the x and y angles.
    t->applyFn = [turn, transform](float k) {
        if (auto* tr = transform.get())
            tr->SetLocalRotation(turn->start * Quaternion::AngleAxis(turn->delta * k, Vector3::forward()));
    };
    t->targetRef = transform;
    Start(t, duration);
    return t;
}

TweenHandle Tween::LocalEulerAngles(Ref<Transform> transform, Vector3 degrees, float duration) {
    if (!transform) return MakeStillborn("A rotation tween was given no transform.");
    auto start = std::make_shared<Quaternion>();
    // The end orientation is fixed when the tween is made, while the start waits for beginFn.
    const Quaternion end = Quaternion::Euler(degrees);
    auto t = std::make_shared<Tween>(Key{});
    t->beginFn = [start, transform] { *start = transform->localRotation(); };
    t->applyFn = [start, end, transform](float k) {
        if (auto* tr = transform.get()) tr->SetLocalRotation(Quaternion::SlerpUnclamped(*start, end, k));
    };
    t->targetRef = transform;
    Start(t, duration);
    return t;
}

// ---- lookups over every running tween

int Tween::Kill(const Object* target, bool complete) {
    return target ? KillTarget(target->handle(), complete) : 0;
}

int Tween::KillTarget(ObjectHandle target, bool complete) {
    return TweenRunner::KillTarget(target, complete);
}

int Tween::KillAll(bool complete) {
    return TweenRunner::KillAll(complete);
}

bool Tween::IsTweening(const Object* target) {
    return target && IsTweeningTarget(target->handle());
}

bool Tween::IsTweeningTarget(ObjectHandle target) {
    return TweenRunner::IsTweening(target);
}

int Tween::RunningCount() {
    return TweenRunner::RunningCount();
}

// ---- settings

Tween& Tween::SetEase(Ease value) {
    // Leaves overshoot as it was, so a value given earlier through the other overload still
    // applies.
    ease = value;
    return *this;
}

Tween& Tween::SetEase(Ease value, float overshootAmount) {
    ease = value;
    overshoot = overshootAmount;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative values and NaN become no delay.
    delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Keeps loops from being 0, since Render and Kill take loops - 1 as the last cycle: -5 becomes
    // -1, 0 becomes 1, 3 stays 3.
    loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType = type;
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    // Changes which object the tween's life and lookups depend on; the closures go on moving the
    // object they captured.
    targetRef = target;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate = std::move(callback);
    return *this;
}

// ---- control

void Tween::Kill(bool complete) {
    if (!active) return;
    // With the target gone there is nothing to jump to the end, so even complete = true ends
    // without OnComplete.
    if (!complete || TargetLost()) {
        End(false);
        return;
    }
    // A tween killed during its delay has not read its start value yet, and a sequence has no
    // playing order; the jump to the end needs both.
    if (!started) {
        started = true;
        Begin();
        if (!active) return;
    }
    // An endless tween finishes as if at the end of its first cycle. With 2 yoyo loops the last
    // cycle is 1, which runs backward, so the jump lands on the start value.
    const int64_t finalCycle = loops < 0 ? 0 : loops - 1;
    if (!ShowCycle(finalCycle, 1.0)) return;
    if (onUpdate && !Call(onUpdate)) return;
    End(true);
}

void Tween::Pause() {
    paused = true;
}

void Tween::Play() {
    paused = false;
}

WaitForTween Tween::Completion() {
    return WaitForTween(shared_from_this());
}

float Tween::FullDuration() const {
    return static_cast<float>(TotalTime());
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween of zero duration is finite, because Render ends it at once.
double Tween::TotalTime() const {
    if (loops < 0 && duration > 0) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(loops, 1);
}

// ---- running

void Tween::Begin() {
    // An exception let through here would unwind out of Render and break off the sequence that is
    // showing this tween. It ends this tween instead, so callers test active afterwards.
    if (beginFn) {
        try {
            beginFn();
        } catch (const std::exception& e) {
            Log::Exception(std::string("A tween stopped on an exception: ") + e.what(), Target());
            End(false);
        } catch (...) {
            Log::Exception("A tween stopped on an exception.", Target());
            End(false);
        }
    }
}

// The direction can be ignored because ApplyCycle has already mirrored k for a backward cycle;
// sequences do need it.
void Tween::Apply(double k, bool forward) {
    (void)forward;
    if (!applyFn) return;
    try {
        applyFn(static_cast<float>(k));
    } catch (const std::exception& e) {
        Log::Exception(std::string("A tween stopped on an exception: ") + e.what(), Target());
        End(false);
    } catch (...) {
        Log::Exception("A tween stopped on an exception.", Target());
        End(false);
    }
}

void Tween::Deactivate() {
    active = false;
}

// A callback may hold a handle to its own tween, and the two would keep each other alive if the
// closures were not dropped.
void Tween::Release() {
    beginFn = nullptr;
    applyFn = nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
}

void Tween::Visit(const std::function<void(Tween&)>& fn) {
    fn(*this);
}

bool Tween::Call(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string("A tween callback stopped on an exception: ") + e.what(), Target());
        End(false);
    } catch (...) {
        Log::Exception("A tween callback stopped on an exception.", Target());
        End(false);
    }
    // Reports whether the tween is still active, not whether fn succeeded, since fn may have
    // killed the tween without throwing. Called from End it returns false, the tween being
    // inactive by then.
    return active;
}

bool Tween::TargetLost() const {
    // An empty handle means no target was given, which differs from a target that was given and is
    // gone.
    if (targetRef.handle() == ObjectHandle{}) return false;
    const Object* o = targetRef.get();
    return !o || o->IsDestroying();
}

bool Tween::IsBackward(int64_t cycle) const {
    return loopType == LoopType::Yoyo && (cycle % 2) != 0;
}

bool Tween::ShowCycle(int64_t cycle, double t) {
    if (cycle != lastCycle) {
        if (cycle > lastCycle) {
            // A long step can jump past the end of a cycle, or past whole cycles: they are still
            // played through to their ends, so that sequences complete what they drive and fire
            // their callbacks once a cycle.
            if (lastCycle >= 0) {
                // The last step may have stopped at, say, 0.9 of its cycle; this shows its end
                // before the next one begins.
                ApplyCycle(lastCycle, 1.0);
                if (!active) return false;
            }
            // From cycle 0 to 3 this plays 1 and 2. From 0 to 100 it starts at 36 and plays 64
            // cycles, leaving out 1 to 35.
            for (int64_t c = std::max(lastCycle + 1, cycle - kMaxSkippedCycles); c < cycle; ++c) {
                lastCycle = c;
                OnCycleStart(!IsBackward(c));
                if (!active) return false;
                ApplyCycle(c, 1.0);
                if (!active) return false;
            }
        }
        // Set before OnCycleStart and ApplyCycle, so that a callback calling Kill(true) continues
        // from this cycle. Going to an earlier cycle, as when an outer sequence plays back, skips
        // the catching up and simply opens that cycle.
        lastCycle = cycle;
        OnCycleStart(!IsBackward(cycle));
        if (!active) return false;
    }
    ApplyCycle(cycle, t);
    return active;
}

void Tween::ApplyCycle(int64_t cycle, double t) {
    const bool backward = IsBackward(cycle);
    // Mirrored before easing, so a yoyo retraces the same curve: t = 0.25 going back shows what
    // 0.75 showed going forward.
    const double u = backward ? 1.0 - t : t;
    // Linear progress bypasses Evaluate and its float argument, which keeps a sequence's time in
    // double precision.
    const double k = ease == Ease::Linear ? u : Easing::Evaluate(ease, static_cast<float>(u), overshoot);
    Apply(k, !backward);
}

void Tween::Rewind() {
    // A lastCycle of -1 means the tween is already back at its start. Returning here stops it from
    // writing the start value again on later steps, over another tween that moves the same value.
    if (!started || lastCycle < 0) return;
    ApplyCycle(0, 0.0);
    // started stays set, so the next pass does not run Begin again and reuses the start value
    // first read.
    lastCycle = -1;
    completeFired = false;
}

void Tween::Render(double pos) {
    if (!active) return;
    // Checked before the delay, so a tween still waiting also ends when its target goes.
    if (TargetLost()) {
        End(false);
        return;
    }
    double local = pos - delay;
    if (local < -kTimeEpsilon) {
        // Only a sequence going back (a yoyo, or a new cycle) brings a started tween before its start.
        Rewind();
        return;
    }
    if (local < 0) local = 0;
    if (!started) {
        started = true;
        Begin();
        if (!active) return;
    }
    const bool endless = loops < 0;
    // Zero duration counts as the end even for endless loops, which also keeps the divisions below
    // from dividing by zero.
    const bool atEnd = duration <= 0 || (!endless && local >= duration * loops - kTimeEpsilon);
    int64_t cycle = 0;
    double t = 1.0;
    if (atEnd) {
        cycle = endless ? 0 : loops - 1;
    } else {
        // The epsilon moves a step that falls just short of a boundary into the next cycle. With
        // duration 0.5 and local 0.999995 the cycle is 2; t comes out slightly negative and is
        // clamped to 0.
        cycle = static_cast<int64_t>(std::floor((local + kTimeEpsilon) / duration));
        t = std::clamp((local - static_cast<double>(cycle) * duration) / duration, 0.0, 1.0);
    }
    // Inside a sequence a tween past its end stays settled there until the sequence goes back.
    if (atEnd && completeFired) return;
    if (!ShowCycle(cycle, t)) return;
    if (onUpdate && !Call(onUpdate)) return;
    if (!atEnd) {
        // Back before the end, so passing it again runs OnComplete again.
        completeFired = false;
        return;
    }
    if (completeFired) return;
    completeFired = true;
    if (!inSequence) {
        End(true);
        return;
    }
    // Inside a sequence the tween stays alive: the sequence may loop or play it back.
    completed = true;
    if (onComplete) Call(onComplete);
}

// For tweens on their own clock. Those in a sequence get Render directly, so their position and
// advanced do not change.
void Tween::Advance(double dt) {
    advanced = true;
    position += dt;
    Render(position);
}

void Tween::End(bool complete) {
    if (!active) return;
    // Comes before OnComplete so that the callback finds the tween inactive, and a Kill from
    // inside it returns at once.
    Deactivate();
    if (!complete) return;
    completed = true;
    if (onComplete) Call(onComplete);
}

}  // namespace engine
