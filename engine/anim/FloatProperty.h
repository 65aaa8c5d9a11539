#pragma once

#include <functional>

namespace engine {

class Animator;
class AnimationStream;

// A handle to a float that a job reads from the stream (a constraint's weight, for one): a
// plain index, read from its source once at the start of every evaluation. Writing it changes
// the stream's value for the rest of that evaluation only.
struct FloatProperty {
    int index = -1;

    static FloatProperty Bind(Animator& animator, std::function<float()> source);

    bool IsValid(const AnimationStream& stream) const;
    // 0 for an unbound handle.
    float Get(const AnimationStream& stream) const;
    void Set(AnimationStream& stream, float value) const;
};

}  // namespace engine
