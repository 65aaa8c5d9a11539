/*
 * Builds one animator controller on the first call and hands the same object to every later
 * caller. Make declares the parameters, adds the states around the shared clips, and only then
 * links them through When, so each target name already has its state. Standing, crouching and
 * crawling follow held bools, while jumping and landing wait for triggers.
 */
#include "content/characters/HumanoidController.h"

#include "content/characters/HumanoidClips.h"

namespace content {

using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::AnimatorStateTransition;
using Type = engine::AnimatorControllerParameterType;

namespace {

// About 0.533, the Speed at which the standing blend is pure walk; 0.767, halfway from there to 1,
// lies midway between walk and run.
constexpr float kWalkThreshold = 4.0f / 7.5f;  // walking speed over running speed

// Returns the transition itself, so that a caller can chain a second condition onto it. The
// threshold is fixed at 0, which suits the If and IfNot tests used here.
AnimatorStateTransition& When(AnimatorState& from, const char* to, AnimatorConditionMode mode,
                              const char* parameter, float duration = 0.2f) {
    auto& t = from.AddTransition(to).AddCondition(mode, 0, parameter);
    t.duration = duration;
    return t;
}

std::shared_ptr<AnimatorController> Make() {
    const HumanoidClips& clips = SharedHumanoidClips();
    auto c = std::make_shared<AnimatorController>("Humanoid");
    c->AddParameter("Speed", Type::Float);
    c->AddParameter("VerticalSpeed", Type::Float);
    c->AddParameter("IsGrounded", Type::Bool).defaultBool = true;
    c->AddParameter("IsCrouching", Type::Bool);
    c->AddParameter("IsCrawling", Type::Bool);
    c->AddParameter("IsSitting", Type::Bool);
    c->AddParameter("IsClimbing", Type::Bool);
    c->AddParameter("Jump", Type::Trigger);
    c->AddParameter("Land", Type::Trigger);

    auto& base = c->AddLayer("Base Layer");
    base.iKPass = true;
    auto& stand = base.AddState("Locomotion_Stand");
    stand.loop = true;
    stand.blendTree.blendParameter = "Speed";
    stand.blendTree.AddChild(clips.idle, 0).AddChild(clips.walk, kWalkThreshold).AddChild(clips.run, 1);
    auto& crouch = base.AddState("Locomotion_Crouch");
    crouch.loop = true;
    crouch.blendTree.blendParameter = "Speed";
    crouch.blendTree.AddChild(clips.crouchIdle, 0).AddChild(clips.crouchWalk, 1);
    auto& crawl = base.AddState("Locomotion_Crawl");
    crawl.loop = true;
    crawl.blendTree.blendParameter = "Speed";
    crawl.blendTree.AddChild(clips.crawlIdle, 0).AddChild(clips.crawl, 1);
    auto& jump = base.AddState("Jump", clips.jump);
    jump.tag = "Jump";
    auto& land = base.AddState("Land", clips.land);
    land.tag = "Land";
    auto& climb = base.AddState("Climb", clips.climb);
    climb.loop = true;
    auto& sit = base.AddState("Sit", clips.sit);
    sit.loop = true;
    base.AddState("Take 001", clips.poses);
    base.defaultState = "Locomotion_Stand";

    using M = AnimatorConditionMode;
    // With both IsCrawling and IsCrouching set, the figure ends up crawling whichever state it
    // enters first: crouch also leads to crawl, and crawl is not left until IsCrawling clears.
    When(stand, "Locomotion_Crawl", M::If, "IsCrawling");
    When(stand, "Locomotion_Crouch", M::If, "IsCrouching");
    When(stand, "Jump", M::If, "Jump", 0.1f);
    When(stand, "Sit", M::If, "IsSitting", 0.3f);
    When(stand, "Climb", M::If, "IsClimbing");
    When(crouch, "Locomotion_Crawl", M::If, "IsCrawling");
    When(crouch, "Locomotion_Stand", M::IfNot, "IsCrouching").AddCondition(M::IfNot, 0, "IsCrawling");
    When(crouch, "Sit", M::If, "IsSitting", 0.3f);
    // The IsCrouching test splits the two ways out, so clearing IsCrawling matches just one of
    // them.
    When(crawl, "Locomotion_Crouch", M::IfNot, "IsCrawling").AddCondition(M::If, 0, "IsCrouching");
    When(crawl, "Locomotion_Stand", M::IfNot, "IsCrawling").AddCondition(M::IfNot, 0, "IsCrouching");
    // No timer ends the jump: it lasts until the Land trigger or IsClimbing.
    When(jump, "Land", M::If, "Land", 0.05f);
    When(jump, "Climb", M::If, "IsClimbing");
    When(climb, "Locomotion_Stand", M::IfNot, "IsClimbing");
    When(sit, "Locomotion_Stand", M::IfNot, "IsSitting", 0.3f);
    // The one link with no condition; exit time alone moves the landing on to standing.
    auto& landed = land.AddTransition("Locomotion_Stand");
    landed.hasExitTime = true;
    landed.exitTime = 0.8f;
    landed.duration = 0.15f;
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> HumanoidController() {
    static const std::shared_ptr<AnimatorController> controller = Make();
    return controller;
}

}  // namespace content
