/*
 * Assembles a minimal skeleton in its constructor from a table of bones, parents and offsets, then
 * adds a Skeleton that finds the bones by name and an Animator with the given controller. Tests
 * reach the bones through the fixture's own array, which is filled while the table is read.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// A bare humanoid for animation tests: the root carries the Animator and the Skeleton, a model
// root below it holds the bones (arms out along X in the rest pose, legs down), each bone named
// after its role. Upper arms are 0.3 m, forearms 0.25 m, thighs 0.45 m, shins 0.4 m.
struct SkeletonFixture {
    using B = engine::HumanBodyBones;

    engine::GameObject* root = nullptr;
    engine::Skeleton* skeleton = nullptr;
    engine::Animator* animator = nullptr;

    explicit SkeletonFixture(const std::string& name = "Figure",
                             std::shared_ptr<engine::AnimatorController> controller = nullptr) {
        using engine::Vector3;
        root = engine::GameObject::Create(name);
        auto* model = engine::GameObject::Create("Model", root->transform());
        struct Layout {
            B bone, parent;
            Vector3 offset;
        };
        // A parent's row must come before its children's, because the loop looks the parent up in
        // the array, where later rows are still null. LastBone is no real parent here: it marks
        // the hips as hanging from the model root. The offsets add up along the chain, so a foot
        // rests at 1.0 - 0.05 - 0.45 - 0.4 = 0.1 m.
        const Layout layout[] = {
            {B::Hips, B::LastBone, {0, 1.0f, 0}},
            {B::Spine, B::Hips, {0, 0.1f, 0}},
            {B::Chest, B::Spine, {0, 0.2f, 0}},
            {B::Neck, B::Chest, {0, 0.2f, 0}},
            {B::Head, B::Neck, {0, 0.1f, 0}},
            {B::LeftUpperArm, B::Chest, {-0.2f, 0.15f, 0}},
            {B::LeftLowerArm, B::LeftUpperArm, {-0.3f, 0, 0}},
            {B::LeftHand, B::LeftLowerArm, {-0.25f, 0, 0}},
            {B::RightUpperArm, B::Chest, {0.2f, 0.15f, 0}},
            {B::RightLowerArm, B::RightUpperArm, {0.3f, 0, 0}},
            {B::RightHand, B::RightLowerArm, {0.25f, 0, 0}},
            {B::LeftUpperLeg, B::Hips, {-0.1f, -0.05f, 0}},
            {B::LeftLowerLeg, B::LeftUpperLeg, {0, -0.45f, 0}},
            {B::LeftFoot, B::LeftLowerLeg, {0, -0.4f, 0}},
            {B::RightUpperLeg, B::Hips, {0.1f, -0.05f, 0}},
            {B::RightLowerLeg, B::RightUpperLeg, {0, -0.45f, 0}},
            {B::RightFoot, B::RightLowerLeg, {0, -0.4f, 0}},
        };
        for (const Layout& s : layout) {
            engine::Transform* parent = s.parent == B::LastBone ? model->transform() : bones[Index(s.parent)];
            // The object must carry exactly the name that Skeleton gives the role, since
            // MapBonesByName below relies on it.
            auto* go = engine::GameObject::Create(std::string(engine::Skeleton::BoneName(s.bone)), parent);
            go->transform()->SetLocalPosition(s.offset);
            bones[Index(s.bone)] = go->transform();
        }
        // Mapping has to wait until the bones exist.
        skeleton = root->AddComponent<engine::Skeleton>();
        skeleton->MapBonesByName(model->transform());
        animator = root->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = std::move(controller);
    }

    // Returns null for a role without a row in the table.
    engine::Transform* bone(B b) const { return bones[Index(b)]; }

private:
    static size_t Index(B b) { return static_cast<size_t>(b); }
    std::array<engine::Transform*, engine::kHumanBoneCount> bones{};
};
