#pragma once

#include "engine/anim/ReadOnlyTransformHandle.h"
#include "engine/anim/ReadWriteTransformHandle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationStream;

// A rigid offset: a translation and a rotation (applied in the frame of what it offsets).
struct AffineTransform {
    Vector3 translation;
    Quaternion rotation;

    static constexpr AffineTransform identity() { return {Vector3::zero(), Quaternion::identity()}; }
};

// The building blocks that constraint jobs compose their steps from.
class AnimationRuntimeUtils {
public:
    // Writes the handle's input pose to the output unchanged: what a job does for a bone it
    // leaves alone this evaluation.
    static void PassThrough(AnimationStream& stream, ReadWriteTransformHandle handle);

    // The analytic two-bone solve (see TwoBoneIK) on the chain root, mid, tip towards the
    // target's pose (offset by `targetOffset` in the target's frame), bending towards the hint.
    // An invalid hint handle, or a hint weight of 0, leaves the bend in the limb's own plane.
    static void SolveTwoBoneIK(AnimationStream& stream, ReadWriteTransformHandle root,
                               ReadWriteTransformHandle mid, ReadWriteTransformHandle tip,
                               ReadOnlyTransformHandle target, ReadOnlyTransformHandle hint,
                               float positionWeight, float rotationWeight, float hintWeight,
                               const AffineTransform& targetOffset);
};

}  // namespace engine
