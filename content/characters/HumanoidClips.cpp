#include "content/characters/HumanoidClips.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "content/characters/HumanoidBody.h"

namespace content {

using engine::AnimationClip;
using engine::Quaternion;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

constexpr float kFps = 30.0f;
constexpr float kStandingHips = 0.95f;

// A pose as turns away from the rest pose: each bone's local rotation is its turn (in its
// parent's frame) times its rest rotation; the hips' height and offset are absolute.
struct Pose {
    std::array<Quaternion, engine::kHumanBoneCount> turn{};
    Vector3 hips{0, kStandingHips, 0};

    Quaternion& operator[](B bone) { return turn[static_cast<size_t>(bone)]; }
};

Quaternion Euler(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// The same pose on the other side: left and right bones swapped, reflected across the body's
// middle plane.
Pose Mirror(const Pose& p) {
    auto reflect = [](Quaternion q) { return Quaternion(q.x, -q.y, -q.z, q.w); };
    auto other = [](int b) {
        auto bone = static_cast<B>(b);
        switch (bone) {
            case B::LeftUpperArm:
                return B::RightUpperArm;
            case B::LeftLowerArm:
                return B::RightLowerArm;
            case B::LeftHand:
                return B::RightHand;
            case B::RightUpperArm:
                return B::LeftUpperArm;
            case B::RightLowerArm:
                return B::LeftLowerArm;
            case B::RightHand:
                return B::LeftHand;
            case B::LeftUpperLeg:
                return B::RightUpperLeg;
            case B::LeftLowerLeg:
                return B::RightLowerLeg;
            case B::LeftFoot:
                return B::RightFoot;
            case B::RightUpperLeg:
                return B::LeftUpperLeg;
            case B::RightLowerLeg:
                return B::LeftLowerLeg;
            case B::RightFoot:
                return B::LeftFoot;
            default:
                return bone;
        }
    };
    Pose m;
    for (int b = 0; b < engine::kHumanBoneCount; ++b)
        m.turn[static_cast<size_t>(other(b))] = reflect(p.turn[static_cast<size_t>(b)]);
    m.hips = Vector3(-p.hips.x, p.hips.y, p.hips.z);
    return m;
}

// An arm hanging `down` degrees below the T-pose, swung `swing` degrees forward (negative:
// back), its elbow bent `bend` degrees forward.
void Arm(Pose& p, bool right, float down, float swing, float bend) {
    const float side = right ? -1.0f : 1.0f;
    p[right ? B::RightUpperArm : B::LeftUpperArm] = Quaternion::AngleAxis(-swing, Vector3::right()) *
                                                    Quaternion::AngleAxis(side * down, Vector3::forward());
    p[right ? B::RightLowerArm : B::LeftLowerArm] = Euler(0, side * bend, 0);
}

// An arm pointing its upper bone along `direction` (in the chest's frame), elbow bent `bend`
// degrees forward.
void ArmTowards(Pose& p, bool right, Vector3 direction, float bend) {
    p[right ? B::RightUpperArm : B::LeftUpperArm] =
        Quaternion::FromToRotation(right ? Vector3::right() : Vector3::left(), direction);
    p[right ? B::RightLowerArm : B::LeftLowerArm] = Euler(0, right ? -bend : bend, 0);
}

// A leg with its thigh raised `lift` degrees forward (negative: back) and its knee bent `bend`
// degrees; the foot stays level with the ground unless `footTilt` turns it further.
void Leg(Pose& p, bool right, float lift, float bend, float footTilt = 0.0f) {
    p[right ? B::RightUpperLeg : B::LeftUpperLeg] = Euler(-lift, 0, 0);
    p[right ? B::RightLowerLeg : B::LeftLowerLeg] = Euler(bend, 0, 0);
    p[right ? B::RightFoot : B::LeftFoot] = Euler(lift - bend + footTilt, 0, 0);
}

Pose Relaxed() {
    Pose p;
    Arm(p, true, 72, 0, 12);
    Arm(p, false, 72, 0, 12);
    return p;
}

// Writes every bone and the hips at a frame.
void Key(AnimationClip& clip, float frame, const Pose& pose) {
    for (const HumanoidRestBone& rest : HumanoidRestPose()) {
        clip.AddRotationKeyAtFrame(rest.bone, frame,
                                   pose.turn[static_cast<size_t>(rest.bone)] * rest.localRotation);
    }
    clip.AddRootPositionKeyAtFrame(frame, pose.hips);
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float frames) {
    return std::make_shared<AnimationClip>("Humanoid|" + name, kFps, frames / kFps);
}

// A loop of two mirrored halves: `a` at 0, `passing` a quarter in, a mirrored `a` at half way,
// a mirrored `passing` three quarters in, `a` again at the end.
std::shared_ptr<AnimationClip> Cycle(const std::string& name, float frames, const Pose& a,
                                     const Pose& passing) {
    auto clip = Clip(name, frames);
    Key(*clip, 0, a);
    Key(*clip, frames * 0.25f, passing);
    Key(*clip, frames * 0.5f, Mirror(a));
    Key(*clip, frames * 0.75f, Mirror(passing));
    Key(*clip, frames, a);
    return clip;
}

// A loop that breathes: `p` at both ends, the chest a little raised in the middle.
std::shared_ptr<AnimationClip> Breathing(const std::string& name, float frames, const Pose& p) {
    auto clip = Clip(name, frames);
    Pose in = p;
    in[B::Chest] = Euler(-2, 0, 0) * in[B::Chest];
    in.hips.y -= 0.008f;
    Key(*clip, 0, p);
    Key(*clip, frames * 0.5f, in);
    Key(*clip, frames, p);
    return clip;
}

std::shared_ptr<AnimationClip> Held(const std::string& name, float frames, const Pose& p) {
    auto clip = Clip(name, frames);
    Key(*clip, 0, p);
    Key(*clip, frames, p);
    return clip;
}

Pose WalkContact() {
    Pose p = Relaxed();
    Leg(p, false, 25, 5);
    Leg(p, true, -20, 25);
    Arm(p, true, 75, 20, 20);
    Arm(p, false, 75, -20, 8);
    p.hips.y = 0.93f;
    return p;
}

Pose WalkPassing() {
    Pose p = Relaxed();
    Leg(p, false, 0, 5);
    Leg(p, true, 5, 45);
    p.hips.y = 0.96f;
    return p;
}

Pose RunContact() {
    Pose p;
    Leg(p, false, 45, 20);
    Leg(p, true, -30, 80);
    Arm(p, true, 70, 35, 85);
    Arm(p, false, 70, -35, 85);
    p[B::Spine] = Euler(10, 0, 0);
    p.hips.y = 0.9f;
    return p;
}

Pose RunFlight() {
    Pose p;
    Leg(p, false, 10, 30);
    Leg(p, true, 30, 100);
    Arm(p, true, 70, 0, 85);
    Arm(p, false, 70, 0, 85);
    p[B::Spine] = Euler(10, 0, 0);
    p.hips.y = 0.98f;
    return p;
}

Pose Crouch(float leftLift, float rightLift) {
    Pose p;
    Leg(p, false, leftLift, 115);
    Leg(p, true, rightLift, 115);
    Arm(p, true, 65, 25, 35);
    Arm(p, false, 65, 25, 35);
    p[B::Spine] = Euler(25, 0, 0);
    p[B::Neck] = Euler(-15, 0, 0);
    p.hips.y = 0.55f;
    return p;
}

// On hands and knees: the body pitched forward, thighs straight down, shins on the ground.
Pose Crawl(float legSwing, float armSwing) {
    Pose p;
    const float pitch = 70;
    p[B::Hips] = Euler(pitch, 0, 0);
    p[B::Neck] = Euler(-60, 0, 0);
    for (bool right : {false, true}) {
        const float s = right ? -1.0f : 1.0f;
        p[right ? B::RightUpperLeg : B::LeftUpperLeg] = Euler(-pitch - s * legSwing, 0, 0);
        // The shin lies flat on the ground behind the knee whatever the thigh's swing; the foot
        // lies on its instep, toes pointing back.
        p[right ? B::RightLowerLeg : B::LeftLowerLeg] = Euler(90 + s * legSwing, 0, 0);
        p[right ? B::RightFoot : B::LeftFoot] = Euler(90, 0, 0);
        // Straight down in the world is down-and-forward in the pitched chest's frame.
        const float a = (pitch + s * armSwing) * engine::Mathf::Deg2Rad;
        ArmTowards(p, right, Vector3(right ? 0.08f : -0.08f, -std::cos(a), std::sin(a)), 5);
    }
    p.hips.y = 0.5f;
    return p;
}

Pose JumpTakeOff() {
    Pose p;
    Leg(p, false, 40, 60, -20);
    Leg(p, true, 40, 60, -20);
    Arm(p, true, 50, -30, 20);
    Arm(p, false, 50, -30, 20);
    p.hips.y = 0.85f;
    return p;
}

Pose JumpStretch() {
    Pose p;
    Leg(p, false, 10, 20, 20);
    Leg(p, true, 10, 20, 20);
    Arm(p, true, 20, 40, 30);
    Arm(p, false, 20, 40, 30);
    p.hips.y = 1.0f;
    return p;
}

Pose JumpTuck() {
    Pose p;
    Leg(p, false, 60, 90);
    Leg(p, true, 60, 90);
    Arm(p, true, 40, 30, 40);
    Arm(p, false, 40, 30, 40);
    p.hips.y = 0.95f;
    return p;
}

Pose LandImpact() {
    Pose p;
    Leg(p, false, 50, 90);
    Leg(p, true, 50, 90);
    Arm(p, true, 45, 30, 30);
    Arm(p, false, 45, 30, 30);
    p[B::Spine] = Euler(20, 0, 0);
    p.hips.y = 0.72f;
    return p;
}

Pose ClimbReach() {
    Pose p;
    ArmTowards(p, true, Vector3(0.15f, 1.0f, 0.35f), 30);
    ArmTowards(p, false, Vector3(-0.3f, 0.6f, 0.5f), 80);
    Leg(p, true, 50, 80);
    Leg(p, false, 10, 20);
    return p;
}

// Sitting on the floor, legs out in front, leaning back a little on straight arms.
Pose FloorSit(float hipsHeight) {
    Pose p;
    for (bool right : {false, true}) {
        p[right ? B::RightUpperLeg : B::LeftUpperLeg] = Euler(-88, right ? -6.0f : 6.0f, 0);
        Arm(p, right, 65, -35, 5);
    }
    p[B::Spine] = Euler(-8, 0, 0);
    p[B::Neck] = Euler(8, 0, 0);
    p.hips.y = hipsHeight;
    return p;
}

Pose HandsUp() {
    Pose p;
    p[B::RightUpperArm] = Euler(0, 0, 15);
    p[B::RightLowerArm] = Euler(0, 0, 75);
    p[B::LeftUpperArm] = Euler(0, 0, -15);
    p[B::LeftLowerArm] = Euler(0, 0, -75);
    return p;
}

// The floor sit's hips sit this high above the ground.
constexpr float kSitHips = 0.15f;
// The pose clip's sit is lifted by what the pose menu lowers the model by.
constexpr float kPoseSitLift = 1.12f;

std::shared_ptr<AnimationClip> Poses() {
    auto clip = Clip("Take 001", 12);
    const Pose tPose;
    const Pose handsUp = HandsUp();
    const Pose sit = FloorSit(kSitHips + kPoseSitLift);
    for (float f : {0.0f, 1.0f})
        Key(*clip, f, tPose);
    for (float f : {5.0f, 6.0f, 7.0f})
        Key(*clip, f, handsUp);
    for (float f : {9.0f, 10.0f, 11.0f, 12.0f})
        Key(*clip, f, sit);
    return clip;
}

HumanoidClips Make() {
    HumanoidClips c;
    c.idle = Breathing("Idle", 60, Relaxed());
    c.walk = Cycle("Walk", 30, WalkContact(), WalkPassing());
    c.run = Cycle("Run", 20, RunContact(), RunFlight());
    c.crouchIdle = Breathing("Crouch Idle", 60, Crouch(75, 75));
    c.crouchWalk = Cycle("Crouch Walk", 36, Crouch(85, 60), Crouch(72, 72));
    c.crawlIdle = Breathing("Crawl Idle", 60, Crawl(0, 0));
    c.crawl = Cycle("Crawl", 40, Crawl(15, 15), Crawl(0, 0));
    c.jump = Clip("Jump", 15);
    Key(*c.jump, 0, JumpTakeOff());
    Key(*c.jump, 6, JumpStretch());
    Key(*c.jump, 15, JumpTuck());
    c.land = Clip("Land", 10);
    Key(*c.land, 0, LandImpact());
    Key(*c.land, 10, Relaxed());
    c.climb = Cycle("Climb", 30, ClimbReach(), Relaxed());
    c.sit = Held("Sit", 30, FloorSit(kSitHips));
    c.poses = Poses();
    return c;
}

}  // namespace

const HumanoidClips& SharedHumanoidClips() {
    static const HumanoidClips clips = Make();
    return clips;
}

}  // namespace content
