/*
 * Fits a skeleton with the rigid bodies, colliders and joints of a ragdoll, left dormant so that
 * the bones can still be animated. AddHumanoidRagdoll walks kBodies once; for each listed bone the
 * skeleton has, it adds a body, then its colliders, then a joint to the body made earlier on the
 * parent bone. To let the ragdoll fall, a caller has to make the bodies non-kinematic, turn on
 * gravity and collision detection, and enable the colliders.
 */
#include "content/characters/HumanoidRagdoll.h"

#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace content {

using engine::HumanBodyBones;
using engine::Vector3;
using B = HumanBodyBones;

namespace {

enum class Shape { Box, Sphere, Capsule };

// One body: its bone, the bone whose body it hangs from, its mass and its collider in the bone's
// own frame (box: centre and size; sphere: centre and radius in size.x; capsule along the bone's
// Y: centre, radius in size.x, height in size.y), and its joint (the twist axis along the bone,
// the swing axis, the twist range and the two swing limits, in degrees).
struct RagdollBody {
    B bone;
    B parent;
    float mass;
    Shape shape;
    Vector3 center, size;
    // Left unset for the hips, which get no joint.
    Vector3 axis, swingAxis;
    float lowTwist, highTwist, swing1, swing2;
};

constexpr B kNone = B::LastBone;

// Parents must come before their children: a child listed first would find no Rigidbody on its
// parent and stay unjointed. Left and right rows match, except that the arms' centres and twist
// axes change sign in x, as the arms run along X in the rest pose. Each arm box starts at its
// joint: the upper arm's, 0.28 long and centred 0.14 out, spans 0 to 0.28. Knees and elbows get
// one wide swing limit and one narrow, 80 and 5 for the knee, so they bend much like hinges. The
// masses add up to 52.
const RagdollBody kBodies[] = {
    {B::Hips, kNone, 10, Shape::Box, {0, 0, 0}, {0.32f, 0.22f, 0.22f}, {}, {}, 0, 0, 0, 0},
    {B::Chest,
     B::Hips,
     12,
     Shape::Box,
     {0, 0.08f, 0},
     {0.38f, 0.34f, 0.24f},
     {0, 1, 0},
     {1, 0, 0},
     -20,
     20,
     30,
     20},
    {B::Head,
     B::Chest,
     4,
     Shape::Sphere,
     {0, 0.12f, 0.01f},
     {0.12f, 0, 0},
     {0, 1, 0},
     {1, 0, 0},
     -40,
     40,
     40,
     30},
    {B::LeftUpperArm,
     B::Chest,
     2,
     Shape::Box,
     {-0.14f, 0, 0},
     {0.28f, 0.1f, 0.1f},
     {-1, 0, 0},
     {0, 0, 1},
     -60,
     60,
     80,
     80},
    {B::LeftLowerArm,
     B::LeftUpperArm,
     1.5f,
     Shape::Box,
     {-0.21f, 0, 0},
     {0.42f, 0.085f, 0.085f},
     {-1, 0, 0},
     {0, 1, 0},
     -30,
     30,
     90,
     10},
    {B::RightUpperArm,
     B::Chest,
     2,
     Shape::Box,
     {0.14f, 0, 0},
     {0.28f, 0.1f, 0.1f},
     {1, 0, 0},
     {0, 0, 1},
     -60,
     60,
     80,
     80},
    {B::RightLowerArm,
     B::RightUpperArm,
     1.5f,
     Shape::Box,
     {0.21f, 0, 0},
     {0.42f, 0.085f, 0.085f},
     {1, 0, 0},
     {0, 1, 0},
     -30,
     30,
     90,
     10},
    {B::LeftUpperLeg,
     B::Hips,
     6,
     Shape::Capsule,
     {0, -0.21f, 0},
     {0.075f, 0.5f, 0},
     {0, -1, 0},
     {1, 0, 0},
     -20,
     20,
     70,
     30},
    {B::LeftLowerLeg,
     B::LeftUpperLeg,
     3.5f,
     Shape::Capsule,
     {0, -0.23f, 0},
     {0.058f, 0.5f, 0},
     {0, -1, 0},
     {1, 0, 0},
     -5,
     5,
     80,
     5},
    {B::RightUpperLeg,
     B::Hips,
     6,
     Shape::Capsule,
     {0, -0.21f, 0},
     {0.075f, 0.5f, 0},
     {0, -1, 0},
     {1, 0, 0},
     -20,
     20,
     70,
     30},
    {B::RightLowerLeg,
     B::RightUpperLeg,
     3.5f,
     Shape::Capsule,
     {0, -0.23f, 0},
     {0.058f, 0.5f, 0},
     {0, -1, 0},
     {1, 0, 0},
     -5,
     5,
     80,
     5},
};

// Every case has to set collider, since it is used straight after the switch; a new shape needs a
// case of its own.
void AddCollider(engine::GameObject* go, Shape shape, Vector3 center, Vector3 size) {
    engine::Collider* collider = nullptr;
    switch (shape) {
        case Shape::Box: {
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->SetCenter(center);
            box->SetSize(size);
            collider = box;
            break;
        }
        case Shape::Sphere: {
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->SetCenter(center);
            sphere->SetRadius(size.x);
            collider = sphere;
            break;
        }
        case Shape::Capsule: {
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->SetCenter(center);
            capsule->SetRadius(size.x);
            capsule->SetHeight(size.y);
            collider = capsule;
            break;
        }
    }
    collider->enabled = false;
}

}  // namespace

// Adds components without looking for ones already there, so call it once per skeleton.
void AddHumanoidRagdoll(engine::Skeleton& skeleton) {
    for (const RagdollBody& part : kBodies) {
        engine::Transform* bone = skeleton.GetBone(part.bone);
        // A missing bone costs its own body and its children's joints: without a chest, the head
        // and upper arms still get bodies but hang from nothing.
        if (!bone) continue;
        auto* body = bone->gameObject()->AddComponent<engine::Rigidbody>();
        body->SetMass(part.mass);
        // A kinematic body follows its transform and ignores forces, so the animated pose wins
        // until this is cleared.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetDetectCollisions(false);
        AddCollider(bone->gameObject(), part.shape, part.center, part.size);
        // The shins carry the feet: a box under each ankle, as the foot sits in the rest pose.
        if (part.bone == B::LeftLowerLeg || part.bone == B::RightLowerLeg)
            AddCollider(bone->gameObject(), Shape::Box, {0, -0.425f, 0.07f}, {0.1f, 0.09f, 0.26f});
        if (part.parent == kNone) continue;
        engine::Transform* parentBone = skeleton.GetBone(part.parent);
        auto* parentBody = parentBone ? parentBone->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
        if (!parentBody) continue;
        auto* joint = bone->gameObject()->AddComponent<engine::CharacterJoint>();
        joint->SetConnectedBody(parentBody);
        // The pivot is the child bone's own origin, so a forearm turns at the elbow and a shin at
        // the knee.
        joint->SetAnchor(Vector3::zero());
        joint->SetAxis(part.axis);
        joint->SetSwingAxis(part.swingAxis);
        joint->SetTwistLimits(part.lowTwist, part.highTwist);
        joint->SetSwingLimits(part.swing1, part.swing2);
    }
}

}  // namespace content
