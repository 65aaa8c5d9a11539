/*
 * Puts a complete character together from the shared rest pose, body mesh and animator controller.
 * MakeHumanoid creates the bone objects from the rest table, registers them with the Skeleton,
 * binds the skinned mesh to them, then adds the optional gun and ragdoll and last the Animator.
 * The `bones` array, indexed by bone number, links these steps, so it must be filled before any of
 * them.
 */
#include "content/characters/Humanoid.h"

#include <array>
#include <memory>
#include <vector>

#include "content/characters/HumanoidBody.h"
#include "content/characters/HumanoidController.h"
#include "content/characters/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Transform;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> LitMaterial(const std::string& name, engine::Color colour) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
    m->SetName(name);
    m->SetColor(colour);
    return m;
}

// Made on first use and then shared by every humanoid, so a change to it shows on all of them. The
// gun material works the same way.
std::shared_ptr<engine::Material> VisorMaterial() {
    static const auto material = LitMaterial("Humanoid Visor", engine::Color(0.06f, 0.08f, 0.12f, 1));
    return material;
}

std::shared_ptr<engine::Material> GunMaterial() {
    static const auto material = LitMaterial("Humanoid Gun", engine::Color(0.15f, 0.15f, 0.17f, 1));
    return material;
}

void GunPart(const char* name, Transform* gun, Vector3 position, Vector3 size) {
    auto* part = GameObject::Create(name, gun);
    part->transform()->SetLocalPosition(position);
    part->transform()->SetLocalScale(size);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(GunMaterial());
}

// Held in the palm, the barrel along the fingers (the hand's +Z).
void AddGun(Transform* hand) {
    // The barrel is 0.24 m long and centred 0.06 m ahead of the gun's origin, so it reaches from
    // 0.02 m to 0.26 m in front of the hand bone.
    auto* gun = GameObject::Create(kHumanoidGunName, hand);
    gun->transform()->SetLocalPosition(Vector3(0, 0.0f, 0.08f));
    GunPart("Gun Barrel", gun->transform(), Vector3(0, 0.035f, 0.06f), Vector3(0.04f, 0.05f, 0.24f));
    GunPart("Gun Grip", gun->transform(), Vector3(0, -0.01f, -0.03f), Vector3(0.035f, 0.09f, 0.045f));
}

}  // namespace

GameObject* MakeHumanoid(const std::string& name, Transform* parent, engine::Color colour,
                         const HumanoidOptions& options) {
    auto* root = GameObject::Create(name, parent);
    auto* model = GameObject::Create(kHumanoidModelName, root->transform());
    auto* body = GameObject::Create(kHumanoidBodyName, model->transform());

    std::array<Transform*, engine::kHumanBoneCount> bones{};
    // The table lists parents before children; otherwise `up` would still be null for a child and
    // the bone would hang outside the model.
    for (const HumanoidRestBone& rest : HumanoidRestPose()) {
        // LastBone as parent marks the root of the skeleton, which goes directly under the model
        // object.
        Transform* up = rest.parent == HumanBodyBones::LastBone ? model->transform()
                                                                : bones[static_cast<size_t>(rest.parent)];
        auto* bone = GameObject::Create(std::string(engine::Skeleton::BoneName(rest.bone)), up);
        bone->transform()->SetLocalPosition(rest.localPosition);
        bone->transform()->SetLocalRotation(rest.localRotation);
        bones[static_cast<size_t>(rest.bone)] = bone->transform();
    }
    auto* skeleton = root->AddComponent<engine::Skeleton>();
    for (int b = 0; b < engine::kHumanBoneCount; ++b)
        skeleton->SetBone(static_cast<HumanBodyBones>(b), bones[static_cast<size_t>(b)]);

    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMesh(HumanoidBodyMesh());
    skin->rootBone = bones[static_cast<size_t>(HumanBodyBones::Hips)];
    // Vertex weights refer to bones by enum value, so this list has to keep that order and match
    // the mesh's bind poses one for one.
    skin->bones.assign(bones.begin(), bones.end());
    // Slot order follows the submeshes: 0 is the body, 1 the visor. The body material is new for
    // each humanoid, so each can have its own colour.
    skin->SetSharedMaterials({LitMaterial(name + " Body", colour), VisorMaterial()});

    if (options.gun) AddGun(bones[static_cast<size_t>(HumanBodyBones::RightHand)]);
    // Works from the Skeleton, so it comes after the SetBone loop and after the bones are in their
    // rest pose.
    if (options.ragdoll) AddHumanoidRagdoll(*skeleton);

    auto* animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = HumanoidController();
    animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
    return root;
}

}  // namespace content
