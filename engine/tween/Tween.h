#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/WaitForTween.h"

namespace engine {

class Transform;
class Tween;
class TweenRunner;
class Sequence;

// What a looping tween does at the end of each cycle: jump back to the start, or play backwards.
enum class LoopType { Restart, Yoyo };

// A handle to a tween. It stays safe to hold and to call after the tween has ended or been
// killed: it then reads as inactive and nothing done through it has any effect.
using TweenHandle = std::shared_ptr<Tween>;

// Moves a value from where it is to an end value over a duration, once a frame, until it gets
// there. Tweens are made by the factories below, start on their own and run in the frame's tween
// phase (after Update, before routines). A tween made during a frame first advances in the next
// frame's tween phase, by that frame's whole step; until then its target is untouched.
//
// The start value is read when the tween starts (after its delay, or when a sequence reaches
// it), so a pose set up before the tween starts is where it moves from. The default ease is
// OutQuad (Easing::kDefault); time is scaled unless SetUpdate(true) asks for unscaled time.
//
// A tween may have a target (the transform it moves, or any object given to To): once that
// target or its object is destroyed the tween is killed silently at its next update, without
// OnComplete; a routine awaiting it resumes. Tweens on inactive objects keep running.
//
// The settings return the tween so they chain:
//     Tween::LocalScale(panel, 1.0f, 0.5f)->SetEase(Ease::OutBack).SetUpdate(true).OnComplete(fn);
class Tween : public std::enable_shared_from_this<Tween> {
protected:
    struct Key {};  // only the factories make tweens

public:
    explicit Tween(Key);
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Any value through a getter and a setter. `target`, when given, ties the tween's life to
    // that object; Tween::Kill(target) then finds it.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration, Ref<Object> target = {});
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                          float duration, Ref<Object> target = {});
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration, Ref<Object> target = {});
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                          float duration, Ref<Object> target = {});

    // A tween that never runs, for a factory that was not given what it needs; logs the warning.
    static TweenHandle MakeStillborn(const char* warning);

    // A transform's local pose; the transform is the target.
    static TweenHandle LocalScale(Ref<Transform> transform, float end, float duration);
    static TweenHandle LocalScale(Ref<Transform> transform, Vector3 end, float duration);
    static TweenHandle LocalPosition(Ref<Transform> transform, Vector3 end, float duration);
    // Turns about the local z axis (the screen normal for UI) to `degrees`, the short way round,
    // keeping the x and y angles.
    static TweenHandle LocalRotationZ(Ref<Transform> transform, float degrees, float duration);
    // Turns to the orientation given by Euler angles, the short way round (a spherical blend,
    // so a whole turn such as 0 to 360 does not spin; use To with a float for spins).
    static TweenHandle LocalEulerAngles(Ref<Transform> transform, Vector3 degrees, float duration);

    // Kills the running tweens (sequences and tweens inside sequences included) whose target is
    // `target` exactly: a tween on a transform is not found through its game object. Returns how
    // many were killed.
    static int Kill(const Object* target, bool complete = false);
    template <class T>
    static int Kill(const Ref<T>& target, bool complete = false) {
        return KillTarget(target.handle(), complete);
    }
    // Kills every running tween; returns how many.
    static int KillAll(bool complete = false);
    // Whether any running tween has `target` as its target.
    static bool IsTweening(const Object* target);
    template <class T>
    static bool IsTweening(const Ref<T>& target) {
        return IsTweeningTarget(target.handle());
    }
    // How many tweens run on their own (those inside sequences are counted with their sequence).
    static int RunningCount();

    // Settings. Set them before adding the tween to a sequence; the sequence lays out its
    // timeline from them when the tween is added.
    Tween& SetEase(Ease ease);
    // `overshoot` shapes the Back eases (Easing::kBackOvershoot by default).
    Tween& SetEase(Ease ease, float overshoot);
    // Seconds to wait before starting, on the tween's own clock.
    Tween& SetDelay(float seconds);
    // Unscaled time runs on while the time scale is 0 (paused games, pop-ups). Inside a sequence
    // the sequence's clock counts instead.
    Tween& SetUpdate(bool unscaledTime = true);
    // `loops` cycles in all (-1 or any negative value: without end; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(Ref<Object> target);
    // Runs once when the tween reaches its end, or when it is killed with complete = true; never
    // when it is killed otherwise or its target is lost. A tween on its own already reads as
    // inactive then; inside a sequence it stays active and the callback runs each time the
    // sequence carries it past its end.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every update that moved the value.
    Tween& OnUpdate(std::function<void()> callback);

    // Stops the tween where it is; with complete = true it jumps to its end value first and runs
    // OnComplete. A killed sequence kills the tweens inside it. Does nothing when already ended.
    void Kill(bool complete = false);
    // A paused tween keeps its place and stays active (inside a sequence, the sequence decides).
    void Pause();
    void Play();

    // Running: not yet ended, completed or killed.
    bool IsActive() const { return active; }
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const { return active && !paused; }
    // Whether it reached its end (or was killed with complete = true).
    bool IsComplete() const { return completed; }
    // For `co_await tween->Completion();` in a routine: resumes once the tween is no longer active,
    // whether it completed or was killed.
    WaitForTween Completion();

    // One cycle, without the delay and the loops (for a sequence: its timeline).
    float Duration() const { return static_cast<float>(duration); }
    float Delay() const { return static_cast<float>(delay); }
    // Delay plus every cycle; infinite for endless loops.
    float FullDuration() const;
    // Time on the tween's own clock since it was made to play, the delay included.
    float Elapsed() const { return static_cast<float>(position); }
    int Loops() const { return loops; }
    LoopType GetLoopType() const { return loopType; }
    Ease GetEase() const { return ease; }
    bool IsUnscaled() const { return unscaled; }
    bool IsInSequence() const { return inSequence; }
    ObjectHandle TargetHandle() const { return targetRef.handle(); }
    Object* Target() const { return targetRef.get(); }

protected:
    // Reads the start value (value tweens) or lays out the timeline (sequences).
    virtual void Begin();
    // Shows eased progress k of the current cycle; `forward` is false while a yoyo plays back.
    virtual void Apply(double k, bool forward);
    // Called when a new cycle begins, before its first Apply.
    virtual void OnCycleStart(bool forward) { (void)forward; }
    // Marks the tween (and what it drives) as no longer active.
    virtual void Deactivate();
    // Drops the callbacks and what they hold, once the tween can run no more.
    virtual void Release();
    // Visits this tween and, for sequences, the tweens inside it.
    virtual void Visit(const std::function<void(Tween&)>& fn);

    // Shows the tween at `pos` seconds on its own clock (delay included). Used by the runner for
    // tweens on their own and by sequences for the tweens they drive.
    void Render(double pos);
    // Puts a started tween back at its start value, once, so that it starts afresh when reached.
    virtual void Rewind();
    // Runs a user callback; an exception is logged and kills the tween.
    bool Call(const std::function<void()>& fn);

    friend class TweenRunner;
    friend class Sequence;

    static constexpr double kTimeEpsilon = 1e-5;      // steps that land on a boundary count as on it
    static constexpr int64_t kMaxSkippedCycles = 64;  // a step never plays more cycles than this

    double duration = 0;
    double delay = 0;
    int loops = 1;  // negative: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::kDefault;
    float overshoot = Easing::kBackOvershoot;
    bool unscaled = false;

    bool active = true;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool advanced = false;  // has run on its own clock at least once
    bool inSequence = false;
    bool stillborn = false;      // made without what it needs; the factory already said so
    bool completeFired = false;  // OnComplete ran for the current pass past the end
    int bornFrame = 0;
    int64_t lastCycle = -1;  // the cycle last shown; -1 before the start
    double position = 0;

private:
    template <class V, class Lerp>
    static TweenHandle MakeValueTween(std::function<V()> getter, std::function<void(V)> setter, V end,
                                      float duration, Ref<Object> target, Lerp lerp);
    static void Start(const TweenHandle& tween, float duration);
    static int KillTarget(ObjectHandle target, bool complete);
    static bool IsTweeningTarget(ObjectHandle target);

    bool TargetLost() const;
    double TotalTime() const;  // FullDuration in double
    bool IsBackward(int64_t cycle) const;
    // Moves to cycle `cycle` at progress t (0..1), finishing the previous cycle first; false
    // when the tween ended on the way.
    bool ShowCycle(int64_t cycle, double t);
    void ApplyCycle(int64_t cycle, double t);
    void Advance(double dt);
    void End(bool complete);

    Ref<Object> targetRef;
    std::function<void()> beginFn;
    std::function<void(float)> applyFn;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

}  // namespace engine
