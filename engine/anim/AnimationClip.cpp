#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::TimeOfFrame(float frame) const {
    float seconds = frame / std::max(frameRate, 1.0f);
    return std::clamp(seconds, 0.0f, std::max(length, 0.0f));
}

}  // namespace engine
