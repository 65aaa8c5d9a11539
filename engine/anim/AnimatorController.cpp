/*
 * Builds the layers and parameters of a controller and lists the clips its states refer to; the
 * Add methods return a reference to the new element, to be filled in by the caller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

AnimatorControllerParameter& AnimatorController::AddParameter(std::string parameterName,
                                                              AnimatorControllerParameterType type) {
    // The remaining fields keep their zero and false defaults. Growing a deque at its end leaves
    // references handed out earlier valid.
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
    auto add = [&clips](const std::shared_ptr<AnimationClip>& clip) {
        // Compares pointers, so two clips with equal content both stay; null motions are skipped.
        if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
    };
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            add(state.motion);
            for (const auto& child : state.blendTree.children)
                add(child.motion);
        }
    }
    return clips;
}

BlendTree& BlendTree::AddChild(std::shared_ptr<AnimationClip> clip, float threshold) {
    ChildMotion child{std::move(clip), threshold};
    // Inserts after equal thresholds, so ties keep the order they were added in: adding 1 to 0, 1,
    // 2 gives index 2. The search relies on the children already being sorted.
    auto at = std::upper_bound(children.begin(), children.end(), threshold,
                               [](float t, const ChildMotion& c) { return t < c.threshold; });
    children.insert(at, std::move(child));
    return *this;
}

}  // namespace engine
