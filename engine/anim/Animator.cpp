/*
 * Plays an animator controller: each layer runs a state machine, and the weighted clips of its
 * states become bone transforms. A frame first advances the layers, then writes the pose, then
 * runs the IK callbacks and solver, then the rig builder, since each step corrects the pose left
 * by the one before. The controller is resolved into an indexed binding on demand, and a changed
 * controller pointer causes a new one. Parameter values and layer states are stored apart from the
 * binding, in the same order as its parameters and layers, and start afresh with it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/RigBuilder.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

// The controller resolved into indices: states by hash, transitions by destination index,
// conditions by parameter index. Immutable once built, so copies of an animator share it.
struct Animator::Binding {
    struct Condition {
        AnimatorConditionMode mode;
        float threshold;
        // An index into the binding's parameters, valid without a check: a transition that names
        // an unknown parameter is dropped during binding.
        int parameter;
    };
    struct Transition {
        int destination = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool hasFixedDuration = true;
        float duration = 0.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = true;
    };
    struct State {
        int fullPathHash = 0;
        int shortNameHash = 0;
        int tagHash = 0;
        std::shared_ptr<AnimationClip> motion;
        std::vector<ChildMotion> children;  // a blend tree's, in threshold order
        // With -1 the tree still plays, blended as if its parameter were 0.
        int blendParameter = -1;
        // Greater than 0, because normalised time is advanced by dividing by it; a state without a
        // usable clip counts as 1 second.
        float duration = 1.0f;  // seconds at speed 1 (a blend tree's depends on its parameter)
        float speed = 1.0f;
        bool loop = false;
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        // With -1, for a layer without states, the layer neither advances nor adds to the pose.
        int defaultState = -1;
        float defaultWeight = 1.0f;
        bool iKPass = false;
        std::vector<State> states;
        // Tested before the current state's own transitions, so these win when both could start.
        std::vector<Transition> anyState;
    };
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    // Kept alive here and compared by pointer to notice that another controller was assigned.
    std::shared_ptr<AnimatorController> controller;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

namespace {

using Type = AnimatorControllerParameterType;

const char* ParameterTypeName(Type type) {
    switch (type) {
        case Type::Float:
            return "float";
        case Type::Int:
            return "int";
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
    }
    return "parameter";
}

// Bools read triggers too (whether one is set); every other access needs its own type.
bool Accepts(Type wanted, Type actual) {
    // SetBool asks for a Bool as well, so it can set or clear a trigger; SetTrigger on a plain
    // bool is refused with a warning.
    return wanted == actual || (wanted == Type::Bool && actual == Type::Trigger);
}

// Calls out(child, weight) for the one or two children a 1D blend plays at `value`.
template <class Out>
void BlendTreeWeights(const std::vector<ChildMotion>& children, float value, Out&& out) {
    if (children.empty()) return;
    // The children must be sorted by threshold. The negated comparison also sends a NaN value to
    // the first child.
    if (children.size() == 1 || !(value > children.front().threshold)) {
        out(0, 1.0f);
        return;
    }
    if (value >= children.back().threshold) {
        out(children.size() - 1, 1.0f);
        return;
    }
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        float lo = children[i].threshold, hi = children[i + 1].threshold;
        if (value >= hi) continue;
        // With thresholds 0, 2 and 6, a value of 3 falls between the last two: f = 1 / 4, so child
        // 1 gets 0.75 and child 2 gets 0.25. The weights add up to 1, and a child with weight 0 is
        // not reported.
        float f = hi > lo ? (value - lo) / (hi - lo) : 1.0f;
        if (f < 1.0f) out(i, 1.0f - f);
        if (f > 0.0f) out(i + 1, f);
        return;
    }
}

}  // namespace

// ---- the frame update: one hook per engine, over the animators enabled in it

struct AnimatorFrameUpdate final : EngineModule {
    explicit AnimatorFrameUpdate(Engine& engine) {
        engine.AddHook(FramePhase::Animation, [this] { Run(); });
    }

    void Run() {
        // A copy: an update may enable or disable animators. The buffer keeps its capacity.
        snapshot.assign(live.begin(), live.end());
        // State is checked again for each entry, since an earlier animator's update may have
        // disabled or destroyed a later one. An animator enabled during the loop is not in the
        // copy and starts with the next run.
        for (const Ref<Animator>& ref : snapshot) {
            Animator* animator = ref.get();
            if (animator && animator->isActiveAndEnabled() && !animator->IsDestroying())
                animator->FrameUpdate();
        }
    }

    // In the order of enabling, which is also the update order.
    std::vector<Ref<Animator>> live;
    std::vector<Ref<Animator>> snapshot;
};

void Animator::Awake() {
    // Called for its side effect: it binds a controller that is already assigned, so the default
    // states are in place before the first update.
    Bound();
}

void Animator::OnEnable() {
    Engine::Current().Module<AnimatorFrameUpdate>().live.push_back(this);
}

void Animator::OnDisable() {
    auto& live = Engine::Current().Module<AnimatorFrameUpdate>().live;
    // Also sweeps out references whose animator is gone.
    std::erase_if(live, [this](const Ref<Animator>& r) { return r.get() == this || !r; });
}

void Animator::FrameUpdate() {
    float deltaTime =
        updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!Bound()) return;
    if (cullingMode != AnimatorCullingMode::AlwaysAnimate && IsCulled()) {
        // In this mode an unseen animator keeps its states, transitions and triggers running and
        // skips only the pose. In the other culling mode the state machine stands still as well.
        if (cullingMode == AnimatorCullingMode::CullUpdateTransforms) Advance(deltaTime);
        return;
    }
    Update(deltaTime);
}

// ---- binding

bool Animator::Bound() const {
    const auto& boundController = binding ? binding->controller : nullptr;
    // Two null pointers compare equal, so an animator without a controller stays unbound and
    // returns false. An edit inside the same controller is not noticed here; that takes Rebind.
    if (runtimeAnimatorController != boundController) Bind();
    return binding != nullptr;
}

void Animator::Rebind() {
    Bind();
}

void Animator::Bind() const {
    // All runtime state goes with the old binding, because its indices mean nothing in the new
    // one. With no controller the animator ends up unbound, and its parameters and layers read as
    // empty.
    binding.reset();
    skeletonRef = nullptr;
    parameterValues.clear();
    layerStates.clear();
    warnedIds.clear();
    const std::shared_ptr<AnimatorController>& controller = runtimeAnimatorController;
    if (!controller) return;

    // Built in a local and published once complete, so the member never holds a half-filled
    // binding.
    auto b = std::make_shared<Binding>();
    b->controller = controller;
    for (const auto& p : controller->parameters)
        b->parameters.push_back(
            {p.name, StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});

    // Parameters are matched by hash, and the first match wins.
    auto parameterOf = [&b](const std::string& name) {
        int hash = StringToHash(name);
        for (size_t i = 0; i < b->parameters.size(); ++i)
            if (b->parameters[i].hash == hash) return static_cast<int>(i);
        return -1;
    };
    const std::string& controllerName = controller->name;
    for (const auto& layer : controller->layers) {
        Binding::Layer bl;
        bl.name = layer.name;
        bl.defaultWeight = layer.defaultWeight;
        bl.iKPass = layer.iKPass;
        auto stateOf = [&layer](const std::string& name) {
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int>(i);
            return -1;
        };
        // Turns names into indices. A transition with an unknown destination or parameter is
        // dropped whole: leaving out just the bad condition would let it fire more easily than the
        // controller says.
        auto resolve = [&](const AnimatorStateTransition& t, const std::string& from,
                           std::vector<Binding::Transition>& out) {
            Binding::Transition bt;
            bt.destination = stateOf(t.destination);
            if (bt.destination < 0) {
                Log::Warning("Animator controller \"" + controllerName + "\": the transition from \"" + from +
                                 "\" leads to the unknown state \"" + t.destination + "\".",
                             this);
                return;
            }
            for (const auto& c : t.conditions) {
                int index = parameterOf(c.parameter);
                if (index < 0) {
                    Log::Warning("Animator controller \"" + controllerName + "\": the transition from \"" +
                                     from + "\" tests the unknown parameter \"" + c.parameter + "\".",
                                 this);
                    return;
                }
                bt.conditions.push_back({c.mode, c.threshold, index});
            }
            // Without a condition or an exit time it would fire every frame: never start it.
            if (bt.conditions.empty() && !t.hasExitTime) return;
            bt.hasExitTime = t.hasExitTime;
            bt.exitTime = t.exitTime;
            bt.hasFixedDuration = t.hasFixedDuration;
            // A negative duration becomes 0, which switches at once.
            bt.duration = std::max(0.0f, t.duration);
            bt.offset = t.offset;
            bt.canTransitionToSelf = t.canTransitionToSelf;
            out.push_back(std::move(bt));
        };
        for (const auto& state : layer.states) {
            Binding::State bs;
            // A state can be addressed as "Layer.State" or by its own name: "Run" in layer "Base"
            // hashes both "Base.Run" and "Run".
            bs.fullPathHash = StringToHash(layer.name + "." + state.name);
            bs.shortNameHash = StringToHash(state.name);
            bs.tagHash = StringToHash(state.tag);
            bs.motion = state.motion;
            bs.duration = state.motion && state.motion->length > 0.0f ? state.motion->length : 1.0f;
            if (!state.blendTree.children.empty()) {
                bs.children = state.blendTree.children;
                // The weight search needs ascending thresholds; the stable sort keeps the given
                // order among equal ones.
                std::stable_sort(
                    bs.children.begin(), bs.children.end(),
                    [](const ChildMotion& a, const ChildMotion& b) { return a.threshold < b.threshold; });
                bs.blendParameter = parameterOf(state.blendTree.blendParameter);
                if (bs.blendParameter < 0 || b->parameters[bs.blendParameter].type != Type::Float) {
                    Log::Warning("Animator controller \"" + controllerName + "\": the blend tree of \"" +
                                     state.name + "\" needs the float parameter \"" +
                                     state.blendTree.blendParameter + "\".",
                                 this);
                    bs.blendParameter = -1;
                }
            }
            bs.speed = state.speed;
            bs.loop = state.loop;
            for (const auto& t : state.transitions)
                resolve(t, state.name, bs.transitions);
            // States are added in the controller's order, which keeps the destination indices
            // found by stateOf valid.
            bl.states.push_back(std::move(bs));
        }
        for (const auto& t : layer.anyStateTransitions)
            resolve(t, "Any State", bl.anyState);
        // A layer starts in its first state unless it names another; an unknown name warns and
        // keeps the first.
        bl.defaultState = layer.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            int index = stateOf(layer.defaultState);
            if (index >= 0) {
                bl.defaultState = index;
            } else {
                Log::Warning("Animator controller \"" + controllerName + "\": layer \"" + layer.name +
                                 "\" has no state \"" + layer.defaultState + "\" to start in.",
                             this);
            }
        }
        b->layers.push_back(std::move(bl));
    }
    binding = std::move(b);
    // Comes after the assignment, because it reads the new binding.
    ResetToDefaults();
}

void Animator::ResetToDefaults() const {
    // Needs a binding. Afterwards both lists have one entry per parameter and per layer, which the
    // unchecked indexing elsewhere relies on.
    parameterValues.clear();
    for (const auto& p : binding->parameters) {
        ParameterValue v;
        v.floatValue = p.defaultFloat;
        v.intValue = p.defaultInt;
        // A trigger starts unset, whatever default the controller gives it.
        v.boolValue = p.type == Type::Bool && p.defaultBool;
        parameterValues.push_back(v);
    }
    layerStates.clear();
    for (const auto& layer : binding->layers) {
        LayerRuntime lr;
        lr.current.state = layer.defaultState;
        lr.weight = layer.defaultWeight;
        layerStates.push_back(lr);
    }
}

// ---- parameters

void Animator::WarnOnce(int id, const std::string& message) const {
    // A wrong name is often used every frame, so each id is logged once until the next bind clears
    // the list.
    if (std::find(warnedIds.begin(), warnedIds.end(), id) != warnedIds.end()) return;
    warnedIds.push_back(id);
    Log::Warning(message, this);
}

// The common lookup behind the parameter accessors: -1 means unbound, unknown or of the wrong
// type, and the accessor then does nothing or returns 0 or false. The name serves only the
// message.
int Animator::ParameterIndex(int id, Type type, std::string_view name) const {
    if (!Bound()) return -1;
    for (size_t i = 0; i < binding->parameters.size(); ++i) {
        const auto& p = binding->parameters[i];
        if (p.hash != id) continue;
        if (Accepts(type, p.type)) return static_cast<int>(i);
        WarnOnce(id, "Animator parameter \"" + p.name + "\" is a " + ParameterTypeName(p.type) + ", not a " +
                         ParameterTypeName(type) + ".");
        return -1;
    }
    if (name.empty()) {
        WarnOnce(id, "Animator has no parameter with hash " + std::to_string(id) + ".");
    } else {
        WarnOnce(id, "Animator has no parameter \"" + std::string(name) + "\".");
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = ParameterIndex(StringToHash(name), Type::Float, name);
    if (i < 0) return;
    parameterValues[i].floatValue = value;
    // A direct set ends any damping in progress, so a later damped set starts from rest.
    parameterValues[i].dampVelocity = 0.0f;
}

void Animator::SetFloat(int id, float value) {
    int i = ParameterIndex(id, Type::Float, {});
    if (i < 0) return;
    parameterValues[i].floatValue = value;
    parameterValues[i].dampVelocity = 0.0f;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    int i = ParameterIndex(StringToHash(name), Type::Float, name);
    if (i < 0) return;
    auto& p = parameterValues[i];
    // Moves part of the way to the value and keeps the velocity in the parameter between calls, so
    // it has to be called repeatedly to arrive.
    p.floatValue = Mathf::SmoothDamp(p.floatValue, value, p.dampVelocity, dampTime, deltaTime);
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    int i = ParameterIndex(id, Type::Float, {});
    if (i < 0) return;
    auto& p = parameterValues[i];
    p.floatValue = Mathf::SmoothDamp(p.floatValue, value, p.dampVelocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), Type::Float, name);
    return i < 0 ? 0.0f : parameterValues[i].floatValue;
}

float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, Type::Float, {});
    return i < 0 ? 0.0f : parameterValues[i].floatValue;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = ParameterIndex(StringToHash(name), Type::Bool, name);
    if (i >= 0) parameterValues[i].boolValue = value;
}

void Animator::SetBool(int id, bool value) {
    int i = ParameterIndex(id, Type::Bool, {});
    if (i >= 0) parameterValues[i].boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), Type::Bool, name);
    return i >= 0 && parameterValues[i].boolValue;
}

bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, Type::Bool, {});
    return i >= 0 && parameterValues[i].boolValue;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = ParameterIndex(StringToHash(name), Type::Int, name);
    if (i >= 0) parameterValues[i].intValue = value;
}

void Animator::SetInteger(int id, int value) {
    int i = ParameterIndex(id, Type::Int, {});
    if (i >= 0) parameterValues[i].intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), Type::Int, name);
    return i < 0 ? 0 : parameterValues[i].intValue;
}

int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, Type::Int, {});
    return i < 0 ? 0 : parameterValues[i].intValue;
}

void Animator::SetTrigger(std::string_view name) {
    int i = ParameterIndex(StringToHash(name), Type::Trigger, name);
    // Triggers share the bool slot. One stays set until a transition that tests it starts, or
    // until it is cleared by a setter or by a new bind.
    if (i >= 0) parameterValues[i].boolValue = true;
}

void Animator::SetTrigger(int id) {
    int i = ParameterIndex(id, Type::Trigger, {});
    if (i >= 0) parameterValues[i].boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(StringToHash(name), Type::Trigger, name);
    if (i >= 0) parameterValues[i].boolValue = false;
}

void Animator::ResetTrigger(int id) {
    int i = ParameterIndex(id, Type::Trigger, {});
    if (i >= 0) parameterValues[i].boolValue = false;
}

int Animator::parameterCount() const {
    return Bound() ? static_cast<int>(binding->parameters.size()) : 0;
}

// ---- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    RequestPlay(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    RequestPlay(stateNameHash, layer, normalizedTime, {});
}

// Only records the request; the next Advance applies it, so state queries made before that still
// report the old state.
void Animator::RequestPlay(int hash, int layer, float normalizedTime, std::string_view nameForLog) {
    if (!Bound()) return;
    int count = static_cast<int>(binding->layers.size());
    if (layer >= count || layer < -1) {
        Log::Warning("Animator has no layer " + std::to_string(layer) + ".", this);
        return;
    }
    // Layer -1 searches the layers from 0 upwards and plays the state in the first one that has
    // it, not in all of them.
    int first = layer < 0 ? 0 : layer;
    int last = layer < 0 ? count - 1 : layer;
    for (int l = first; l <= last; ++l) {
        const auto& states = binding->layers[l].states;
        for (size_t s = 0; s < states.size(); ++s) {
            if (states[s].fullPathHash != hash && states[s].shortNameHash != hash) continue;
            LayerRuntime& lr = layerStates[l];
            // A second request for the same layer before the next Advance replaces this one.
            lr.hasPendingPlay = true;
            lr.pendingState = static_cast<int>(s);
            // NaN would spread through all later time arithmetic, so it starts the state at 0.
            lr.pendingTime = std::isnan(normalizedTime) ? 0.0f : normalizedTime;
            return;
        }
    }
    if (nameForLog.empty()) {
        Log::Warning("Animator has no state with hash " + std::to_string(hash) + ".", this);
    } else {
        Log::Warning("Animator has no state \"" + std::string(nameForLog) + "\".", this);
    }
}

bool Animator::HasState(int layer, int stateNameHash) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(binding->layers.size())) return false;
    for (const auto& s : binding->layers[layer].states)
        if (s.fullPathHash == stateNameHash || s.shortNameHash == stateNameHash) return true;
    return false;
}

void Animator::Update(float deltaTime) {
    if (!Bound()) return;
    // The two calls always run in this order, so the pose shows the states after the step. A step
    // of 0 still applies pending plays, may start transitions and writes the pose.
    Evaluate(Advance(deltaTime));
}

float Animator::Advance(float deltaTime) {
    // At a speed of 0 or below, or NaN, the states stand still and no transition starts, yet a
    // pending play is still applied.
    bool frozen = !(speed > 0.0f);
    float step = frozen ? 0.0f : std::max(0.0f, deltaTime) * speed;
    for (size_t l = 0; l < layerStates.size(); ++l) {
        ApplyPendingPlay(layerStates[l]);
        if (!frozen) AdvanceLayer(static_cast<int>(l), step);
    }
    // The scaled step is returned because the rig builder is evaluated with it.
    return step;
}

void Animator::ApplyPendingPlay(LayerRuntime& lr) {
    if (!lr.hasPendingPlay) return;
    lr.hasPendingPlay = false;
    // Negative infinity asks to keep the time: a state that is already current plays on from where
    // it is, and any other state starts at 0.
    bool keep = std::isinf(lr.pendingTime) && lr.pendingTime < 0.0f;
    if (!keep || lr.current.state != lr.pendingState) {
        lr.current.state = lr.pendingState;
        lr.current.normalizedTime = keep ? 0.0f : lr.pendingTime;
    }
    // A play cuts off a running transition, even when it keeps the current state.
    lr.inTransition = false;
    lr.next = Playback{};
}

void Animator::AdvanceLayer(int l, float step) {
    LayerRuntime& lr = layerStates[l];
    const Binding::Layer& layer = binding->layers[l];
    if (lr.current.state < 0) return;
    const Binding::State& source = layer.states[lr.current.state];
    auto advance = [this, l, step](float& normalizedTime, int state) {
        // Normalised time counts state lengths and is not wrapped: 0.5 s at speed 2 in a 4 s state
        // adds 0.25, and 2.5 means halfway through the third loop.
        normalizedTime += step * binding->layers[l].states[state].speed / StateDuration(l, state);
    };
    // Whether the exit time lets a transition start in this step, which moved the source
    // state's normalised time from `before` to `now`.
    auto exitTimeReached = [&source](const Binding::Transition& t, float before, float now) {
        if (!t.hasExitTime) return true;
        // With an exit time of 0.75, a step from 1.7 to 1.8 moves the shifted times from 0.95 to
        // 1.05, so the floor rises from 0 to 1 and the exit is reached. The other conditions must
        // hold in that very step, or the transition waits for the next loop.
        if (source.loop && t.exitTime < 1.0f) {
            // Each loop passes the exit fraction once: some exitTime + k lies in (before, now].
            return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
        }
        // Here the exit time stays reached once passed, so a condition that becomes true later can
        // still start the transition.
        return now >= t.exitTime;
    };
    // A running transition cannot be interrupted by another: both states advance and no condition
    // is tested. A trigger set meanwhile remains set and is looked at after the transition ends.
    if (lr.inTransition) {
        advance(lr.current.normalizedTime, lr.current.state);
        advance(lr.next.normalizedTime, lr.next.state);
        lr.transitionElapsed += step;
        if (lr.transitionElapsed >= lr.transitionDuration) {
            // The next state has already advanced by the full step, so time beyond the end of the
            // transition is not lost.
            lr.current = lr.next;
            lr.next = Playback{};
            lr.inTransition = false;
        }
        return;
    }
    float before = lr.current.normalizedTime;
    advance(lr.current.normalizedTime, lr.current.state);
    float now = lr.current.normalizedTime;

    // All conditions must hold, and an empty list holds too; such a transition then depends on its
    // exit time alone.
    auto holds = [this](const Binding::Transition& t) {
        for (const auto& c : t.conditions) {
            const ParameterValue& v = parameterValues[c.parameter];
            // Int parameters are compared as floats, because thresholds are floats.
            bool isInt = binding->parameters[c.parameter].type == Type::Int;
            float number = isInt ? static_cast<float>(v.intValue) : v.floatValue;
            bool ok = false;
            switch (c.mode) {
                case AnimatorConditionMode::If:
                    ok = v.boolValue;
                    break;
                case AnimatorConditionMode::IfNot:
                    ok = !v.boolValue;
                    break;
                case AnimatorConditionMode::Greater:
                    ok = number > c.threshold;
                    break;
                case AnimatorConditionMode::Less:
                    ok = number < c.threshold;
                    break;
                case AnimatorConditionMode::Equals:
                    ok = number == c.threshold;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = number != c.threshold;
                    break;
            }
            if (!ok) return false;
        }
        return true;
    };
    const Binding::Transition* chosen = nullptr;
    for (const auto& t : layer.anyState) {
        // Without this test, a condition that stays true would restart the state it has just
        // entered.
        if (!t.canTransitionToSelf && t.destination == lr.current.state) continue;
        if (holds(t) && exitTimeReached(t, before, now)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : source.transitions) {
            // The first transition in list order that can start wins.
            if (holds(t) && exitTimeReached(t, before, now)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return;

    // The transition consumes the triggers it tested.
    for (const auto& c : chosen->conditions) {
        // Cleared only for the chosen transition. Clearing it inside `holds` would lose the
        // trigger when a later condition or the exit time still said no.
        if (binding->parameters[c.parameter].type == Type::Trigger)
            parameterValues[c.parameter].boolValue = false;
    }
    // A duration that is not fixed is a fraction of the source state's length: 0.25 of a 2 s state
    // is 0.5 s. It is read while the source is still the current state.
    float duration =
        chosen->hasFixedDuration ? chosen->duration : chosen->duration * StateDuration(l, lr.current.state);
    lr.next = Playback{chosen->destination, chosen->offset};
    // Switching directly means that a layer in transition has a duration above 0, which the blend
    // in FillClipSamples divides by.
    if (duration <= 0.0f) {
        lr.current = lr.next;
        lr.next = Playback{};
        return;
    }
    lr.inTransition = true;
    lr.transitionElapsed = 0.0f;
    lr.transitionDuration = duration;
}

float Animator::StateDuration(int layer, int state) const {
    const Binding::State& s = binding->layers[layer].states[state];
    if (s.children.empty()) return s.duration;
    float duration = 0.0f;
    // A tree's length is the weighted mean of its clips' lengths: 0.75 of a 1 s clip and 0.25 of a
    // 2 s clip make 1.25 s. It therefore changes with the parameter, even in mid-play.
    float blend = s.blendParameter >= 0 ? parameterValues[s.blendParameter].floatValue : 0.0f;
    BlendTreeWeights(s.children, blend, [&](size_t child, float weight) {
        const auto& clip = s.children[child].motion;
        duration += weight * (clip && clip->length > 0.0f ? clip->length : 1.0f);
    });
    return duration > 0.0f ? duration : 1.0f;
}

void Animator::Evaluate(float step) {
    WritePose();
    RunIKPass();
    const uint64_t version = Engine::Current().HierarchyVersion();
    // The rig builder is looked up again only after the hierarchy has changed; a search that found
    // none is remembered as well.
    if (version != rigBuilderVersion) {
        rigBuilder = GetComponent<RigBuilder>();
        rigBuilderVersion = version;
    }
    if (rigBuilder) rigBuilder->Evaluate(*this, step);
}

// ---- the pose

Skeleton* Animator::skeleton() const {
    Skeleton* s = skeletonRef.get();
    // The cached skeleton is dropped once it is being destroyed. A search that finds nothing is
    // repeated on the next call, so a skeleton added later is found.
    if (s && !s->IsDestroying()) return s;
    GameObject* go = gameObject();
    if (!go) return nullptr;
    s = go->GetComponent<Skeleton>();
    if (!s) s = go->GetComponentInChildren<Skeleton>(true);
    skeletonRef = s;
    return s;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    Skeleton* s = skeleton();
    return s ? s->GetBone(bone) : nullptr;
}

bool Animator::isHuman() const {
    Skeleton* s = skeleton();
    return s && s->isHuman();
}

void Animator::WritePose() {
    Skeleton* s = skeleton();
    if (!s) return;
    // The pose starts from rest every time, so a bone that no layer keys returns to its rest
    // rotation instead of keeping last frame's.
    std::array<Quaternion, kHumanBoneCount> rotations;
    for (int b = 0; b < kHumanBoneCount; ++b)
        rotations[size_t(b)] = s->restLocalRotation(static_cast<HumanBodyBones>(b));
    Vector3 hips = s->restLocalPosition(HumanBodyBones::Hips);

    for (int l = 0; l < static_cast<int>(layerStates.size()); ++l) {
        // The bottom layer counts in full whatever its stored weight, since there is nothing
        // beneath it to blend with.
        float layerWeight = l == 0 ? 1.0f : layerStates[size_t(l)].weight;
        if (!(layerWeight > 0.0f)) continue;
        std::vector<AnimatorClipSample>& samples = sampleScratch;
        FillClipSamples(l, samples);
        if (samples.empty()) continue;
        // Each bone the layer keys: the weighted mean of its samples (the rest pose standing in
        // for a sample whose clip leaves the bone alone), on the same side of the hypersphere.
        for (int b = 0; b < kHumanBoneCount; ++b) {
            const auto bone = static_cast<HumanBodyBones>(b);
            bool keyed = false;
            Quaternion sum(0, 0, 0, 0), first;
            for (const AnimatorClipSample& sample : samples) {
                if (!(sample.weight > 0.0f)) continue;
                Quaternion q = s->restLocalRotation(bone);
                keyed |= sample.clip->SampleRotation(bone, sample.time, q);
                if (sum == Quaternion(0, 0, 0, 0)) first = q;
                // q and -q are the same rotation, but adding them would cancel out. A sample on
                // the far side from the first is therefore added with its sign flipped.
                float w = Quaternion::Dot(first, q) < 0.0f ? -sample.weight : sample.weight;
                sum = Quaternion(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            }
            // A bone that this layer does not key keeps the result of the layers below.
            if (!keyed) continue;
            Quaternion layerRotation = sum.normalized();
            rotations[size_t(b)] = layerWeight >= 1.0f
                                       ? layerRotation
                                       : Quaternion::Slerp(rotations[size_t(b)], layerRotation, layerWeight);
        }
        bool keyed = false;
        Vector3 sum;
        float total = 0.0f;
        for (const AnimatorClipSample& sample : samples) {
            if (!(sample.weight > 0.0f)) continue;
            Vector3 p = s->restLocalPosition(HumanBodyBones::Hips);
            keyed |= sample.clip->SampleRootPosition(sample.time, p);
            sum += p * sample.weight;
            total += sample.weight;
        }
        // The weights can add up to less than 1: a quarter of the way from a state without a clip,
        // the sole sample has weight 0.25. Dividing by the total gives its full position rather
        // than a quarter of it.
        if (keyed && total > 0.0f) hips = Vector3::Lerp(hips, sum / total, layerWeight);
    }

    for (int b = 0; b < kHumanBoneCount; ++b) {
        if (Transform* t = s->GetBone(static_cast<HumanBodyBones>(b)))
            t->SetLocalRotation(rotations[size_t(b)]);
    }
    // The hips are the only bone whose position is animated; the others get rotations alone.
    if (Transform* t = s->GetBone(HumanBodyBones::Hips)) t->SetLocalPosition(hips);
}

// ---- the IK pass

namespace {

struct Limb {
    HumanBodyBones root, mid, tip;
};

// Goals and hints share their order: foot, foot, hand, hand.
constexpr Limb kLimbs[4] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
};

constexpr int GoalIndex(AvatarIKGoal goal) {
    // The mask keeps the result within 0..3, so it fits the four-entry arrays.
    return static_cast<int>(goal) & 3;
}

constexpr int HintIndex(AvatarIKHint hint) {
    return static_cast<int>(hint) & 3;
}

// Bits of `ikDefaultsPending`, shifted by 3 per limb.
constexpr uint32_t kPendingGoalPosition = 1u << 0;
constexpr uint32_t kPendingGoalRotation = 1u << 1;
constexpr uint32_t kPendingHintPosition = 1u << 2;
constexpr uint32_t kPendingLimb = kPendingGoalPosition | kPendingGoalRotation | kPendingHintPosition;

constexpr uint32_t PendingBit(int limb, uint32_t bit) {
    // Each limb owns three neighbouring bits: the hint position of limb 2 is bit 2 + 6 = 8.
    return bit << (3 * limb);
}

// A stable id for the warning about goals set outside the pass.
constexpr int kOutsideIKPassWarning = Animator::StringToHash("<IK goal outside OnAnimatorIK>");

}  // namespace

void Animator::RunIKPass() {
    GameObject* go = gameObject();
    if (!go) return;
    bool reset = false;
    for (size_t l = 0; l < binding->layers.size(); ++l) {
        if (!binding->layers[l].iKPass) continue;
        if (!reset) {
            // Done once, before the first layer with an IK pass. Goals set for one layer therefore
            // stay in force for later IK layers of the same evaluation unless their callbacks
            // change them.
            ResetIKGoals();
            reset = true;
        }
        inIKPass = true;
        // Kept between frames; taken out while it runs, in case a callback evaluates this animator
        // again (which then looks its own list up).
        const uint64_t version = Engine::Current().HierarchyVersion();
        std::vector<Behaviour*> listeners = std::move(ikListeners);
        if (version != ikListenersVersion) {
            listeners.clear();
            go->GetComponents(listeners);
        }
        // Marks the cache as stale while its list is out, so a nested evaluation gathers its own
        // listeners instead of using the emptied one.
        ikListenersVersion = ~uint64_t(0);
        for (Behaviour* b : listeners) {
            // The animator is itself a behaviour on this object and so turns up in its own list.
            if (b != this) Engine::Current().RunAnimatorIK(b, static_cast<int>(l));
        }
        ikListeners = std::move(listeners);
        // Stamped with the version read before the callbacks ran, so a hierarchy change made by
        // one of them causes a fresh search next time.
        ikListenersVersion = version;
        inIKPass = false;
        // Solved layer by layer, so the callbacks of the next IK layer see the limbs already
        // moved.
        SolveIKGoals();
    }
}

void Animator::ResetIKGoals() {
    for (int i = 0; i < 4; ++i) {
        // Only weights are reset. Positions and rotations keep old values, but their pending bits
        // make the next read replace them with defaults.
        ikGoals[i].positionWeight = ikGoals[i].rotationWeight = 0.0f;
        ikHints[i].weight = 0.0f;
    }
    ikDefaultsPending = PendingBit(0, kPendingLimb) | PendingBit(1, kPendingLimb) |
                        PendingBit(2, kPendingLimb) | PendingBit(3, kPendingLimb);
}

void Animator::ResolveIKDefaults(int limb) const {
    // Defaults are taken lazily, just for the parts that no callback has set. A goal defaults to
    // the present pose of the limb's tip and a hint to the middle joint, so raising a weight alone
    // does not pull the limb towards a stale position.
    const uint32_t pending = (ikDefaultsPending >> (3 * limb)) & kPendingLimb;
    if (!pending) return;
    ikDefaultsPending &= ~PendingBit(limb, kPendingLimb);
    Transform* tip = GetBoneTransform(kLimbs[limb].tip);
    if (pending & kPendingGoalPosition) ikGoals[limb].position = tip ? tip->position() : Vector3::zero();
    if (pending & kPendingGoalRotation)
        ikGoals[limb].rotation = tip ? tip->rotation() : Quaternion::identity();
    if (pending & kPendingHintPosition) {
        Transform* mid = GetBoneTransform(kLimbs[limb].mid);
        ikHints[limb].position = mid ? mid->position() : Vector3::zero();
    }
}

void Animator::SolveIKGoals() {
    // Every default a solve reads is taken before any limb moves.
    for (int i = 0; i < 4; ++i) {
        const IKGoalState& g = ikGoals[i];
        // A goal and a hint with the same index belong to one limb, so this resolves the hint's
        // default too.
        if (g.positionWeight > 0.0f || g.rotationWeight > 0.0f) ResolveIKDefaults(i);
    }
    for (int i = 0; i < 4; ++i) {
        const IKGoalState& g = ikGoals[i];
        if (!(g.positionWeight > 0.0f) && !(g.rotationWeight > 0.0f)) continue;
        Transform* root = GetBoneTransform(kLimbs[i].root);
        Transform* mid = GetBoneTransform(kLimbs[i].mid);
        Transform* tip = GetBoneTransform(kLimbs[i].tip);
        // A skeleton may lack bones; a limb without all three joints is skipped.
        if (!root || !mid || !tip) continue;
        TwoBoneGoal goal;
        goal.targetPosition = g.position;
        goal.targetRotation = g.rotation;
        goal.positionWeight = g.positionWeight;
        goal.rotationWeight = g.rotationWeight;
        goal.hintPosition = ikHints[i].position;
        goal.hintWeight = ikHints[i].weight;
        TwoBoneIK::Apply(*root, *mid, *tip, goal);
    }
}

bool Animator::CheckIKPass() {
    // Goals set outside the pass could not last, because the next pass resets the weights before
    // its callbacks run.
    if (inIKPass) return true;
    WarnOnce(kOutsideIKPassWarning,
             "Animator IK goals and hints are set in OnAnimatorIK; one set elsewhere is dropped.");
    return false;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    if (!CheckIKPass()) return;
    ikGoals[GoalIndex(goal)].position = position;
    // Clearing the bit stops a later default from overwriting the value just set.
    ikDefaultsPending &= ~PendingBit(GoalIndex(goal), kPendingGoalPosition);
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (!CheckIKPass()) return;
    ikGoals[GoalIndex(goal)].rotation = rotation.normalized();
    ikDefaultsPending &= ~PendingBit(GoalIndex(goal), kPendingGoalRotation);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (CheckIKPass()) ikGoals[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (CheckIKPass()) ikGoals[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    // If no callback has set the position, this yields the tip's position at the first read after
    // the reset, and later reads return that same value.
    ResolveIKDefaults(GoalIndex(goal));
    return ikGoals[GoalIndex(goal)].position;
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    ResolveIKDefaults(GoalIndex(goal));
    return ikGoals[GoalIndex(goal)].rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return ikGoals[GoalIndex(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return ikGoals[GoalIndex(goal)].rotationWeight;
}

void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
    if (!CheckIKPass()) return;
    ikHints[HintIndex(hint)].position = position;
    ikDefaultsPending &= ~PendingBit(HintIndex(hint), kPendingHintPosition);
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    if (CheckIKPass()) ikHints[HintIndex(hint)].weight = Mathf::Clamp01(weight);
}

Vector3 Animator::GetIKHintPosition(AvatarIKHint hint) const {
    ResolveIKDefaults(HintIndex(hint));
    return ikHints[HintIndex(hint)].position;
}

float Animator::GetIKHintPositionWeight(AvatarIKHint hint) const {
    return ikHints[HintIndex(hint)].weight;
}

// ---- culling

bool Animator::IsCulled() const {
    if (cullingMode == AnimatorCullingMode::AlwaysAnimate) return false;
    GameObject* go = gameObject();
    if (!go) return false;
    const std::vector<Camera*>& cameras = Camera::allCameras();
    // With no camera, or no renderers further down, nothing can be judged, so the animator counts
    // as visible and keeps running.
    if (cameras.empty()) return false;
    std::vector<Renderer*>& renderers = cullingRenderers;
    const uint64_t version = Engine::Current().HierarchyVersion();
    // The renderer list is rebuilt only when the hierarchy version changes; enabled state is not
    // cached and is tested on each call.
    if (version != cullingRenderersVersion) {
        renderers.clear();
        go->GetComponentsInChildren(renderers, true);
        cullingRenderersVersion = version;
    }
    if (renderers.empty()) return false;
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        // The culling box follows the figure without posing or skinning it.
        Bounds box = r->cullingBounds();
        for (Camera* camera : cameras) {
            // One visible box in one camera is enough. If all renderers are inactive, no box is
            // tested and the figure counts as culled.
            if (camera->SeesBounds(box)) return false;
        }
    }
    return true;
}

// ---- reading the state

AnimatorStateInfo Animator::InfoOf(int l, const Playback& playback) const {
    AnimatorStateInfo info;
    // A layer without a state reports the default info, as the public queries do for a bad layer
    // index.
    if (playback.state < 0) return info;
    const Binding::State& s = binding->layers[l].states[playback.state];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = playback.normalizedTime;
    // Computed afresh, because a blend tree's length follows its parameter.
    info.length = StateDuration(l, playback.state);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return {};
    return InfoOf(layer, layerStates[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return {};
    const LayerRuntime& lr = layerStates[layer];
    return lr.inTransition ? InfoOf(layer, lr.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return false;
    return layerStates[layer].inTransition;
}

std::vector<AnimatorClipSample> Animator::GetClipSamples(int layer) const {
    std::vector<AnimatorClipSample> samples;
    FillClipSamples(layer, samples);
    return samples;
}

void Animator::FillClipSamples(int layer, std::vector<AnimatorClipSample>& samples) const {
    // Cleared before the checks, so a reused buffer comes back empty for a bad layer instead of
    // holding old samples.
    samples.clear();
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return;
    const LayerRuntime& lr = layerStates[layer];
    auto add = [&](const Playback& p, float weight) {
        if (p.state < 0) return;
        const Binding::State& s = binding->layers[layer].states[p.state];
        // A looping state at 2.25 samples at 0.25; any other state stops at 1 and holds its last
        // pose.
        float t = s.loop ? Mathf::Repeat(p.normalizedTime, 1.0f) : Mathf::Clamp01(p.normalizedTime);
        if (!s.children.empty()) {
            float blend = s.blendParameter >= 0 ? parameterValues[s.blendParameter].floatValue : 0.0f;
            BlendTreeWeights(s.children, blend, [&](size_t child, float childWeight) {
                const auto& clip = s.children[child].motion;
                // The children share one normalised time, so clips of different lengths stay in
                // step: at 0.5 a 1 s clip is read at 0.5 s and a 2 s clip at 1 s.
                if (clip) samples.push_back({clip, t * std::max(0.0f, clip->length), weight * childWeight});
            });
            return;
        }
        // A state without a clip adds no sample, so the weights in the list may add up to less
        // than 1.
        if (!s.motion) return;
        samples.push_back({s.motion, t * std::max(0.0f, s.motion->length), weight});
    };
    if (lr.inTransition) {
        // After 0.1 s of a 0.4 s transition the blend is 0.25: the old state weighs 0.75 and the
        // new one 0.25.
        float blend = Mathf::Clamp01(lr.transitionElapsed / lr.transitionDuration);
        add(lr.current, 1.0f - blend);
        add(lr.next, blend);
    } else {
        add(lr.current, 1.0f);
    }
}

int Animator::layerCount() const {
    return Bound() ? static_cast<int>(binding->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(binding->layers.size())) return {};
    return binding->layers[layer].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!Bound()) return -1;
    for (size_t l = 0; l < binding->layers.size(); ++l)
        if (binding->layers[l].name == layerName) return static_cast<int>(l);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return 0.0f;
    return layerStates[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Bound() || layer < 0 || layer >= static_cast<int>(layerStates.size())) return;
    // For layer 0 the weight is stored and can be read back, but the pose ignores it.
    layerStates[layer].weight = Mathf::Clamp01(weight);
}

// ---- state info

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return IsName(Animator::StringToHash(name));
}

bool AnimatorStateInfo::IsName(int hash) const {
    // The last test keeps an info without a state, whose hashes are both 0, from matching a hash
    // of 0.
    return (hash == fullPathHash || hash == shortNameHash) && (fullPathHash != 0 || shortNameHash != 0);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return fullPathHash != 0 && Animator::StringToHash(tag) == tagHash;
}

}  // namespace engine
