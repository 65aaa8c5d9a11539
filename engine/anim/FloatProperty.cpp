/*
 * Forwards a float handle to the animation stream: Bind registers the source with the animator's
 * stream and keeps the index it returns, which the other methods look up on each call.
 */
#include "engine/anim/FloatProperty.h"

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"

namespace engine {

FloatProperty FloatProperty::Bind(Animator& animator, std::function<float()> source) {
    return {animator.animationStream().AddFloat(std::move(source))};
}

bool FloatProperty::IsValid(const AnimationStream& stream) const {
    return stream.HasFloat(index);
}

float FloatProperty::Get(const AnimationStream& stream) const {
    return stream.GetFloat(index);
}

void FloatProperty::Set(AnimationStream& stream, float value) const {
    stream.SetFloat(index, value);
}

}  // namespace engine
