#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

// A tween set up with the scene, such as a pointing finger that pulses its scale: it plays from
// `from` to `to` each time the component is enabled (with the object active) and is killed, not
// completed, when it is disabled. By default it pulses without end, back and forth.
class TweenAnimation final : public Behaviour {
public:
    PLEXO_COMPONENT(TweenAnimation, 0);

    // What the animation moves on its target transform.
    enum class Property { LocalScale, LocalPosition, LocalEulerAngles };

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& other);  // a copy starts without a running tween

    // Starts again from `from` (killing a running one first).
    void Play();
    // Kills the running tween where it is; `complete` jumps to its end first.
    void Stop(bool complete = false);
    bool IsPlaying() const;
    // The running tween, or an empty handle; inactive once it has ended.
    TweenHandle tween() const { return running; }

    // Set with the scene.
    Ref<Transform> target;  // empty: this object's transform
    Property property = Property::LocalScale;
    Vector3 from = Vector3::one();
    Vector3 to = Vector3(1.15f, 1.15f, 1.15f);
    float duration = 0.5f;  // seconds a cycle
    Ease ease = Ease::InOutSine;
    int loops = -1;  // cycles in all; -1 without end
    LoopType loopType = LoopType::Yoyo;
    float delay = 0.0f;         // seconds before the first cycle
    bool unscaledTime = false;  // runs on while the time scale is 0
    bool playOnEnable = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* Target() const;
    static void Pose(Transform& t, Property property, Vector3 value);

    TweenHandle running;
};

}  // namespace engine
