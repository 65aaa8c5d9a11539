#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/painting/SelfPaintingController.h"

namespace character_fixtures {

using engine::GameObject;
using engine::Vector3;

// The painting controller's pointer flags are process-wide: every test starts and ends with them off.
struct PaintingFlags {
    PaintingFlags() { Clear(); }
    ~PaintingFlags() { Clear(); }
    static void Clear() {
        SelfPaintingController::PointerModeActive = false;
        SelfPaintingController::BlockCameraLook = false;
        SelfPaintingController::LookTrackpadPressed = false;
    }
};

inline engine::BoxCollider* Block(const std::string& name, Vector3 centre, Vector3 size,
                                  engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

// A floor whose top is at height 0 around the origin.
inline engine::BoxCollider* Floor(float halfSize = 20.0f) {
    return Block("Floor", Vector3(0, -0.5f, 0), Vector3(halfSize * 2, 1, halfSize * 2));
}

// A character's capsule, 1.8 m tall with a 0.3 m radius, feet at `feet`. Its skin is thinner than
// the gap climbing keeps to a wall, so a climber hanging still does not touch the wall.
inline engine::CharacterController* Capsule(GameObject* go, Vector3 feet) {
    go->transform()->SetPosition(feet);
    auto* mover = go->GetComponent<engine::CharacterController>();
    if (!mover) mover = go->AddComponent<engine::CharacterController>();
    mover->SetHeight(1.8f);
    mover->SetRadius(0.3f);
    mover->SetCenter(Vector3(0, 0.9f, 0));
    mover->SetSkinWidth(0.04f);
    return mover;
}

// The characters' animator contract with no transitions, so triggers stay set where the test can
// read them; `startState` is the state layer 0 starts in.
inline std::shared_ptr<engine::AnimatorController> ContractController(
    const std::string& startState, std::shared_ptr<engine::AnimationClip> poses) {
    using Type = engine::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::AnimatorController>("Contract");
    for (const char* f : {"Speed", "VerticalSpeed"})
        controller->AddParameter(f, Type::Float);
    for (const char* b : {"IsGrounded", "IsCrouching", "IsCrawling", "IsSitting"})
        controller->AddParameter(b, Type::Bool);
    for (const char* t : {"Jump", "Land"})
        controller->AddParameter(t, Type::Trigger);
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Locomotion_Stand").loop = true;
    layer.AddState("Jump");
    layer.AddState("Land");
    layer.AddState("Landing Roll").tag = "Land";
    layer.AddState("Take 001", std::move(poses));
    layer.defaultState = startState;
    return controller;
}

inline engine::Animator* ContractAnimator(GameObject* go, const std::string& startState = "Locomotion_Stand",
                                          std::shared_ptr<engine::AnimationClip> poses = nullptr) {
    auto* animator = go->GetComponent<engine::Animator>();
    if (!animator) animator = go->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = ContractController(startState, std::move(poses));
    return animator;
}

inline void Tap(engine::KeyCode key) {
    engine::Input::FeedKey(key, true);
    engine::Input::FeedKey(key, false);
}

}  // namespace character_fixtures
