#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationStream.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Renderer;
class RigBuilder;

// Whether an animator keeps animating while it is not seen. It is not seen when renderers lie at
// or below its object and none of them is enabled on an active object inside the view of an
// enabled camera (an animator without renderers, or a world without cameras, is always seen).
// CullUpdateTransforms then keeps the states and their times moving but poses nothing (no IK,
// no rigs); CullCompletely stops it altogether. Culling applies to the frame update; a
// deliberate Update always poses.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

// The limb ends the IK pass can place, and the joints that bend towards a hint.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// The clock of the animator's own frame update: scaled game time, or unscaled time for
// animations that must run while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What a layer plays, as a value that stays valid after the animator moves on.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "<layer>.<state>", e.g. "Base Layer.Take 001"
    int shortNameHash = 0;  // hash of "<state>"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // 0 at the start, 1 at the end; the integer part counts loops
    float length = 0.0f;          // seconds at speed 1 (one second for a state without a clip)
    float speed = 1.0f;
    bool loop = false;

    // True for the short name or the full path.
    bool IsName(std::string_view name) const;
    // True for the hash of the short name or of the full path.
    bool IsName(int hash) const;
    bool IsTag(std::string_view tag) const;
};

// One clip to pose a layer from: the clip, the time in it in seconds and its weight in the layer
// (below 1 while a cross-fade runs).
struct AnimatorClipSample {
    std::shared_ptr<AnimationClip> clip;
    float time = 0.0f;
    float weight = 0.0f;
};

// Runs an AnimatorController on its object: parameters, the current state of each layer, its
// time and the transitions between states. Every frame (in the animation phase, after Update and
// before LateUpdate) an enabled animator on an active object advances by the frame's time;
// `Update(dt)` advances it by hand, and `Update(0)` applies a `Play` at once. Then it evaluates:
// 1. The pose: with a Skeleton on its object (or below it), every mapped bone takes its local
//    rotation, and the hips their local position, from the layers' clips (cross-fades and blend
//    trees weigh theirs), from the rest pose where no clip keys a bone; a layer above the first
//    overrides the bones its clips key by its weight.
// 2. The IK pass, for each layer with it on: OnAnimatorIK(layer) on the object's behaviours,
//    which set the goals, then the limbs are solved towards them. Goals start every pass at the
//    limbs' posed ends with weight 0, so a goal lasts only for the pass that set it.
// 3. The rigs of a RigBuilder on its object.
// A disabled animator poses nothing and leaves the bones wherever something else puts them.
//
// `Play` takes effect at the next update. At `speed` 0 no time passes and nothing in the state
// machine moves (pending plays still apply; triggers stay set). A trigger stays set until a
// transition consumes it or it is reset. Disabling the animator keeps its state and parameters.
// Parameters and states are named by their names or by their `StringToHash` values.
class Animator final : public Behaviour {
public:
    PLEXO_COMPONENT(Animator, 0)
    PLEXO_SINGLE_INSTANCE()

    // The 32-bit FNV-1a hash of the name's bytes, as a signed int: the same in every run, build
    // and machine, so it can be a compile-time constant (offset basis 2166136261, prime 16777619).
    static constexpr int StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    // The controller played; assigning another one rebinds at the next use. Without one the
    // animator does nothing and parameter writes are ignored.
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;  // multiplies every state's speed; below 0 counts as 0
    // Kept for the scenes that switch it; the hips take their keyed position in place and the
    // object itself is never moved by a clip.
    bool applyRootMotion = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Parameters. An unknown name or a parameter of another type logs one warning per
    // parameter and animator; reads then give 0 or false.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves the parameter towards `value` with a smooth damp of `dampTime` seconds over
    // `deltaTime`; the damping velocity persists per parameter. A plain SetFloat stops it.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    int parameterCount() const;

    // Switches a layer to a state (by short name, full path or either hash) at the next update.
    // layer -1 takes the first layer that has the state. normalizedTime -infinity starts a
    // different state from 0 and keeps the time of the state already playing. Either way a
    // running transition is dropped.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
    bool HasState(int layer, int stateNameHash) const;

    // Applies pending plays, advances states and transitions by deltaTime x speed, then poses
    // and runs the IK pass. Works on a disabled animator too (a deliberate call).
    void Update(float deltaTime);
    // Re-resolves the controller (and what it animates), and resets every layer to its default
    // state at time 0, every parameter to its default and every layer weight to its default.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition, or an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clips the layer is posed from this frame: a non-looping state at or past its end
    // gives its clip's last moment; a looping one wraps.
    std::vector<AnimatorClipSample> GetClipSamples(int layer) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // The skeleton posed: the one on this object, else the first below it; null without one.
    Skeleton* skeleton() const;
    // The transform of a humanoid bone; null without a skeleton or for an unmapped bone.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    bool isHuman() const;

    // IK goals, for OnAnimatorIK: world positions and rotations of the hands and feet, and the
    // weight of each (0 keeps the animated pose, 1 reaches the goal). Set outside the IK pass
    // they are dropped (with one warning), since every pass starts afresh. A goal or hint nobody
    // set stands at its limb's pose, taken when it is first read or solved: most figures never
    // set one, and taking all eight limb poses every pass cost more than the rest of the pass.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    // Hints: world points towards which the elbows and knees bend.
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vector3 GetIKHintPosition(AvatarIKHint hint) const;
    float GetIKHintPositionWeight(AvatarIKHint hint) const;

    // Whether the culling mode would hold this animator back now (see AnimatorCullingMode).
    bool IsCulled() const;

    // The stream the rig constraints' handles are bound in.
    AnimationStream& animationStream() { return stream; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding;
    struct ParameterValue {
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
        float dampVelocity = 0.0f;
    };
    struct Playback {
        int state = -1;
        float normalizedTime = 0.0f;
    };
    struct IKGoalState {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct IKHintState {
        Vector3 position;
        float weight = 0.0f;
    };
    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        float transitionElapsed = 0.0f;  // seconds
        float transitionDuration = 0.0f;
        float weight = 1.0f;
        bool hasPendingPlay = false;
        int pendingState = -1;
        float pendingTime = 0.0f;
    };

    friend struct AnimatorFrameUpdate;
    void FrameUpdate();

    bool Bound() const;
    void Bind() const;
    void ResetToDefaults() const;
    int ParameterIndex(int id, AnimatorControllerParameterType type, std::string_view name) const;
    void WarnOnce(int id, const std::string& message) const;
    void RequestPlay(int stateNameHash, int layer, float normalizedTime, std::string_view nameForLog);
    void ApplyPendingPlay(LayerRuntime& layer);
    // Pending plays, then the states and transitions, by deltaTime x speed; returns the step.
    float Advance(float deltaTime);
    void AdvanceLayer(int layer, float step);
    void Evaluate(float step);
    void WritePose();
    void RunIKPass();
    void ResetIKGoals();
    void ResolveIKDefaults(int limb) const;
    void SolveIKGoals();
    bool CheckIKPass();
    float StateDuration(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, const Playback& playback) const;

    // The resolved controller and the run-time values; a cache of the controller, so reads bind
    // it lazily too.
    mutable std::shared_ptr<const Binding> binding;
    mutable std::vector<ParameterValue> parameterValues;
    mutable std::vector<LayerRuntime> layerStates;
    mutable std::vector<int> warnedIds;

    mutable Ref<Skeleton> skeletonRef;
    // Mutable: a default is taken from the limb on first read.
    mutable IKGoalState ikGoals[4];
    mutable IKHintState ikHints[4];
    // Per limb, the goal position, goal rotation and hint position still waiting for their
    // defaults (kPending* bits, 3 per limb).
    mutable uint32_t ikDefaultsPending = 0;
    bool inIKPass = false;
    void FillClipSamples(int layer, std::vector<AnimatorClipSample>& out) const;
    // Reused every frame so that a steady pose and IK pass allocate nothing. The object's
    // behaviours and its rig builder are looked up again only once a component has been added
    // or destroyed somewhere (Engine::HierarchyVersion), not with a cast per component per frame.
    std::vector<Behaviour*> ikListeners;
    uint64_t ikListenersVersion = ~uint64_t(0);
    RigBuilder* rigBuilder = nullptr;
    uint64_t rigBuilderVersion = ~uint64_t(0);
    std::vector<AnimatorClipSample> sampleScratch;
    mutable std::vector<Renderer*> cullingRenderers;  // kept until the hierarchy changes
    mutable uint64_t cullingRenderersVersion = ~uint64_t(0);
    AnimationStream stream;
};

}  // namespace engine
