/*
 * Holds the table of transforms and floats that handles refer to by index. Both lists only grow
 * until they are cleared, so an index stays valid while other bindings are added.
 */
#include "engine/anim/AnimationStream.h"

#include "engine/core/Transform.h"

namespace engine {

int AnimationStream::BindTransform(Transform* transform) {
    if (!transform) return -1;
    // A repeated bind returns the existing slot, so constraints that share a bone share its index.
    for (size_t i = 0; i < transforms.size(); ++i) {
        if (transforms[i] == transform) return static_cast<int>(i);
    }
    transforms.emplace_back(transform);
    return static_cast<int>(transforms.size()) - 1;
}

Transform* AnimationStream::TransformAt(int index) const {
    if (index < 0 || index >= static_cast<int>(transforms.size())) return nullptr;
    return transforms[static_cast<size_t>(index)].get();
}

int AnimationStream::AddFloat(std::function<float()> source) {
    FloatSlot slot;
    // The source is read before it is moved into the slot, which gives the float a value ahead of
    // the first pull.
    slot.value = source ? source() : 0.0f;
    slot.source = std::move(source);
    floats.push_back(std::move(slot));
    return static_cast<int>(floats.size()) - 1;
}

float AnimationStream::GetFloat(int index) const {
    return HasFloat(index) ? floats[static_cast<size_t>(index)].value : 0.0f;
}

void AnimationStream::SetFloat(int index, float value) {
    if (HasFloat(index)) floats[static_cast<size_t>(index)].value = value;
}

void AnimationStream::PullFloats() {
    for (auto& slot : floats) {
        // A sourced float loses any SetFloat value here; one without a source keeps it.
        if (slot.source) slot.value = slot.source();
    }
}

void AnimationStream::Clear() {
    transforms.clear();
    floats.clear();
}

}  // namespace engine
