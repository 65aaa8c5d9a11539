#pragma once

namespace engine {

// The shape of a tween's progress over its duration. In eases start slowly, Out eases end slowly,
// InOut eases do both; Back eases overshoot (In backs up first, Out runs past the end and settles).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// Evaluates eases with the standard polynomial and sine curves.
class Easing {
public:
    // What a tween uses until SetEase says otherwise (sequences run their timeline linearly).
    static constexpr Ease kDefault = Ease::OutQuad;
    // How far the Back eases overshoot; 1.70158 gives the usual 10% swing past the end.
    static constexpr float kBackOvershoot = 1.70158f;

    // The eased value of progress t: exactly 0 at t <= 0 and exactly 1 at t >= 1; in between it
    // may leave 0..1 for the Back eases.
    static float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);
    // "OutQuad" and so on, as the enumerator is spelled.
    static const char* Name(Ease ease);
};

}  // namespace engine
