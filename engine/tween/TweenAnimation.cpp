/*
 * Drives one transform property through a single Tween held in `running`. Enabling can start it
 * and disabling stops it; Play poses the transform at once, then gives the tween a start value, a
 * setter and the end value. The setter goes through the same Pose as that first write, so both set
 * the property alike.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

// `running` is left out of the list, so the copy holds an empty handle and cannot stop the
// original's tween.
TweenAnimation::TweenAnimation(const TweenAnimation& other)
    : Behaviour(other),
      target(other.target),
      property(other.property),
      from(other.from),
      to(other.to),
      duration(other.duration),
      ease(other.ease),
      loops(other.loops),
      loopType(other.loopType),
      delay(other.delay),
      unscaledTime(other.unscaledTime),
      playOnEnable(other.playOnEnable) {}

void TweenAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void TweenAnimation::OnDisable() {
    Stop();
}

Transform* TweenAnimation::Target() const {
    if (target) return target.get();
    return transform();
}

void TweenAnimation::Pose(Transform& t, Property property, Vector3 value) {
    switch (property) {
        case Property::LocalScale:
            t.SetLocalScale(value);
            break;
        case Property::LocalPosition:
            t.SetLocalPosition(value);
            break;
        case Property::LocalEulerAngles:
            t.SetLocalEulerAngles(value);
            break;
    }
}

void TweenAnimation::Play() {
    Stop();
    Transform* t = Target();
    if (!t) {
        Log::Warning("TweenAnimation has no transform to animate.", this);
        return;
    }
    // Posed here rather than left to the tween, so `from` is already in place while `delay` runs.
    Pose(*t, property, from);
    // The tween starts from `from` as authored, not from the pose read back: angles are blended
    // as numbers, so an authored spin of 0 to 360 turns once round.
    Ref<Transform> tr = t;
    running = Tween::To([start = from] { return start; },
                        [tr, what = property](Vector3 v) {
                            // The handle is asked on each step, since the transform may go while
                            // the tween still runs.
                            if (Transform* p = tr.get()) Pose(*p, what, v);
                        },
                        to, duration, tr);
    running->SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetUpdate(unscaledTime);
}

void TweenAnimation::Stop(bool complete) {
    if (running) running->Kill(complete);
    running.reset();
}

bool TweenAnimation::IsPlaying() const {
    return running && running->IsPlaying();
}

}  // namespace engine
