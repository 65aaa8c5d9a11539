// Small baked worlds for the AI hunter: floors of boxes, a ramp, the armed humanoid with its aim
// rig, agent and brain, and a hider far off so that the hunt does not end at once.
#pragma once

#include "content/characters/Humanoid.h"
#include "content/gameplay/HunterAiFigure.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterBrain.h"

namespace hunter_test {

using engine::GameObject;
using engine::Vector3;

// Registers the game's start-up hooks so that the hider registry starts empty; before the world.
struct Hooks {
    Hooks() { RegisterGameStartupHooks(); }
};

// A walkable box whose top lies at `top`, spanning x0..x1 and z0..z1.
inline GameObject* Slab(const char* name, float x0, float x1, float z0, float z1, float top = 0.0f,
                        int area = engine::NavMesh::WalkableArea) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3((x0 + x1) / 2, top - 0.25f, (z0 + z1) / 2));
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(x1 - x0, 0.5f, z1 - z0));
    go->AddComponent<engine::NavMeshSource>()->area = area;
    return go;
}

// A walkable ramp across x0..x1 from (z0, y0) up to (z1, y1).
inline GameObject* Ramp(float x0, float x1, float z0, float y0, float z1, float y1) {
    GameObject* go = GameObject::Create("Ramp");
    engine::PhysicsMesh mesh;
    mesh.vertices = {{x0, y0, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    go->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    go->AddComponent<engine::NavMeshSource>();
    return go;
}

inline void Bake() {
    auto* surface = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.3f;
    surface->agentHeight = 2.0f;
}

// One storey: x -8..8, z -8..8 at height 0.
inline void FlatFloor() {
    Slab("Ground", -8, 8, -8, 8);
    Bake();
}

// The ground (z -8..6.8), a 30 degree ramp up to a deck 3 m up (z 12..20), or no ramp.
inline void TwoStoreys(bool withRamp = true) {
    Slab("Ground", -8, 8, -8, 6.8f);
    if (withRamp) Ramp(-2, 2, 6.8f, 0, 12.0f, 3.0f);
    Slab("Deck", -8, 8, 12, 20, 3.0f);
    Bake();
}

struct Hunter {
    GameObject* go = nullptr;
    HunterBrain* brain = nullptr;
    HunterAimRig* rig = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    HiderTarget* bystander = nullptr;

    Vector3 Position() const { return go->transform()->position(); }
    bool GunShown() const { return rig->Gun() && rig->Gun()->gameObject()->activeSelf(); }
};

// The hunter as "GamePlay" makes it, at `at`; a hider stands still at `hiderAt`.
inline Hunter MakeHunter(Vector3 at, bool startHunting = true, bool withHider = true,
                         Vector3 hiderAt = Vector3(100, 0, 100)) {
    Hunter h;
    h.go = content::MakeHunterAiFigure(at, engine::Color::white());
    h.animator = h.go->GetComponent<engine::Animator>();
    h.rig = h.go->GetComponent<HunterAimRig>();
    h.agent = h.go->GetComponent<engine::NavMeshAgent>();
    h.brain = h.go->GetComponent<HunterBrain>();
    h.brain->startHunting = startHunting;
    if (withHider) {
        GameObject* hider = GameObject::Create("Hider Stand");
        hider->transform()->SetPosition(hiderAt);
        // One ragdoll bone, so that the hider is whole and its creation warns of nothing.
        auto* bone = GameObject::Create("Hips", hider->transform());
        bone->transform()->SetLocalPosition(Vector3(0, 1, 0));
        bone->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 0.3f));
        bone->AddComponent<engine::Rigidbody>();
        h.bystander = hider->AddComponent<HiderTarget>();
    }
    return h;
}

// A hider on layer 7 standing at `feet`: a capsule of `radius` and 1.8 m (its box centre 0.9 m up)
// and one ragdoll bone.
inline HiderTarget* LayerHider(const char* name, Vector3 feet, float radius = 0.35f) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(7);
    go->transform()->SetPosition(feet);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    capsule->SetHeight(1.8f);
    capsule->SetRadius(radius);
    GameObject* hips = GameObject::Create("Hips", go->transform());
    hips->transform()->SetLocalPosition(Vector3(0, 1, 0));
    hips->AddComponent<engine::Rigidbody>();
    hips->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f, 0.2f, 0.2f));
    return go->AddComponent<HiderTarget>();
}

// A blocking box (layer 0) centred at `centre`.
inline GameObject* Block(const char* name, Vector3 centre, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

}  // namespace hunter_test
