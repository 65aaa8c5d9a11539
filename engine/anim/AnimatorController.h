#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// How a transition condition tests its parameter: If / IfNot on bools and triggers (a trigger
// that satisfies a transition is consumed by it), Greater / Less on floats and ints, Equals /
// NotEqual on ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    std::string parameter;
};

// A move from one state to another of the same layer. It starts when all its conditions hold
// and, with an exit time, once the source state's normalised time reaches `exitTime` (on a
// looping state with an exit time below 1: each time a loop passes that fraction). A transition
// with neither conditions nor an exit time never starts. While it runs, both states play and the
// destination fades in over `duration` (seconds, or a fraction of the source state's length
// without a fixed duration); nothing interrupts it.
struct AnimatorStateTransition {
    std::string destination;  // short name of a state of the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool hasFixedDuration = true;
    float duration = 0.25f;
    float offset = 0.0f;  // normalised time at which the destination starts
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold,
                                          std::string parameter) {
        conditions.push_back({mode, threshold, std::move(parameter)});
        return *this;
    }
};

// One clip of a blend tree and the parameter value at which it plays alone.
struct ChildMotion {
    std::shared_ptr<AnimationClip> motion;
    float threshold = 0.0f;
};

// A one-dimensional blend: the float parameter picks the two children whose thresholds lie
// around its value and weighs them linearly between them (below the lowest threshold the first
// child plays alone, above the highest the last). The children share the state's normalised
// time, so a walk and a run blended together stay in step; the state lasts the weighted mean of
// their lengths.
struct BlendTree {
    std::string blendParameter;
    std::vector<ChildMotion> children;  // kept in threshold order

    BlendTree& AddChild(std::shared_ptr<AnimationClip> clip, float threshold);
};

// A state plays one clip at `speed`, or a blend tree when it has children; without either it
// lasts one second.
struct AnimatorState {
    std::string name;  // the short name; the full path is "<layer name>.<name>"
    std::string tag;
    std::shared_ptr<AnimationClip> motion;
    BlendTree blendTree;
    float speed = 1.0f;
    bool loop = false;  // a state plays its clip once unless it loops
    std::deque<AnimatorStateTransition> transitions;

    AnimatorStateTransition& AddTransition(std::string destination) {
        transitions.emplace_back();
        transitions.back().destination = std::move(destination);
        return transitions.back();
    }
};

// A layer's pose replaces the pose of the layers below it, by its weight, on the bones its
// clips key (the bones no clip of the layer keys show the layers below). The first layer always
// counts with weight 1.
struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    // Whether the animator runs the OnAnimatorIK pass of this layer after posing.
    bool iKPass = false;
    std::deque<AnimatorState> states;
    std::string defaultState;  // short name; empty means the first state
    std::deque<AnimatorStateTransition> anyStateTransitions;

    // References stay valid as states are added.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr) {
        states.emplace_back();
        states.back().name = std::move(stateName);
        states.back().motion = std::move(clip);
        return states.back();
    }
    AnimatorStateTransition& AddAnyStateTransition(std::string destination) {
        anyStateTransitions.emplace_back();
        anyStateTransitions.back().destination = std::move(destination);
        return anyStateTransitions.back();
    }
};

// The state machine an Animator runs: parameters and layers of states joined by transitions.
// It is shared, read-only data at run time; an animator that plays one whose layers were edited
// in place picks the edit up at its next Rebind.
class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name(std::move(name)) {}

    std::string name;
    std::deque<AnimatorControllerParameter> parameters;
    std::deque<AnimatorControllerLayer> layers;

    AnimatorControllerParameter& AddParameter(std::string parameterName,
                                              AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string layerName);

    // Every clip the states play, each once, in layer and state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

}  // namespace engine
