#pragma once

#include <string>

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

// A character's capsule, 1.8 m tall with a 0.3 m radius, feet at `feet`.
inline engine::CharacterController* Capsule(GameObject* go, Vector3 feet) {
    go->transform()->SetPosition(feet);
    auto* mover = go->GetComponent<engine::CharacterController>();
    if (!mover) mover = go->AddComponent<engine::CharacterController>();
    mover->SetHeight(1.8f);
    mover->SetRadius(0.3f);
    mover->SetCenter(Vector3(0, 0.9f, 0));
    return mover;
}

inline void Tap(engine::KeyCode key) {
    engine::Input::FeedKey(key, true);
    engine::Input::FeedKey(key, false);
}

}  // namespace character_fixtures
