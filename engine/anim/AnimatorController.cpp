#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

AnimatorControllerParameter& AnimatorController::AddParameter(std::string parameterName,
                                                              AnimatorControllerParameterType type) {
    parameters.push_back({std::move(parameterName), type});
    return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
    layers.emplace_back();
    layers.back().name = std::move(layerName);
    // Layers above the base start silent, as a new layer does in a controller editor.
    if (layers.size() > 1) layers.back().defaultWeight = 0.0f;
    return layers.back();
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            if (state.motion && std::find(clips.begin(), clips.end(), state.motion) == clips.end())
                clips.push_back(state.motion);
        }
    }
    return clips;
}

}  // namespace engine
