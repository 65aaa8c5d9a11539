#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Transform;

// What the rig constraints read and write while the animation is evaluated: the transforms and
// float properties bound through the animator, addressed by the handles that bound them. The
// pose lives in the transforms themselves (the animator and its IK pass have written it there
// before the constraints run), so a constraint that writes nothing leaves the pose as it was.
// Float properties are read from their sources once at the start of each evaluation.
class AnimationStream {
public:
    // The index of the transform in the stream (the same one for the same transform); -1 for null.
    int BindTransform(Transform* transform);
    // Null for an index that is not bound or a transform that was destroyed.
    Transform* TransformAt(int index) const;
    int transformCount() const { return static_cast<int>(transforms.size()); }

    // A float read from `source` at every evaluation; returns its index.
    int AddFloat(std::function<float()> source);
    float GetFloat(int index) const;
    void SetFloat(int index, float value);
    bool HasFloat(int index) const { return index >= 0 && index < static_cast<int>(floats.size()); }
    // Reads every float from its source.
    void PullFloats();

    // Forgets every binding; handles bound before read as invalid afterwards.
    void Clear();

    float deltaTime = 0.0f;  // seconds of the evaluation in progress

private:
    struct FloatSlot {
        std::function<float()> source;
        float value = 0.0f;
    };
    std::vector<Ref<Transform>> transforms;
    std::vector<FloatSlot> floats;
};

}  // namespace engine
