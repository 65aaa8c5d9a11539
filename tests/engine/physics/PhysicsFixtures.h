/*
 * Gives a test one call per collider: a named object is created and posed by Place, then gets its
 * collider, its dimensions and its trigger flag. The collider comes back as the result, and from
 * it a test reaches the object, its transform or a place to add a body. Placement holds the
 * optional settings, so the plain case needs only a name, a position and a size.
 */
#pragma once

// Small scenery for the physics tests: colliders made directly in the active scene.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physics_fixtures {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

struct Placement {
    int layer = 0;
    bool trigger = false;
    Quaternion rotation = Quaternion::identity();
    engine::Transform* parent = nullptr;
};

// The pose is set in world space after the parent is attached, so a child's position is not an
// offset: a box placed at z 6 under a parent at z 5 ends up at local z 1. The trigger flag is left
// to the caller, because no collider exists yet.
inline GameObject* Place(const std::string& name, Vector3 position, const Placement& p) {
    GameObject* go = GameObject::Create(name, p.parent);
    go->SetLayer(p.layer);
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(p.rotation);
    return go;
}

inline engine::BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, Placement p = {}) {
    auto* c = Place(name, position, p)->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(p.trigger);
    return c;
}

inline engine::SphereCollider* Sphere(const std::string& name, Vector3 position, float radius,
                                      Placement p = {}) {
    auto* c = Place(name, position, p)->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(p.trigger);
    return c;
}

inline engine::CapsuleCollider* Capsule(const std::string& name, Vector3 position, float radius, float height,
                                        Placement p = {}) {
    auto* c = Place(name, position, p)->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetIsTrigger(p.trigger);
    return c;
}

// A square of two triangles in the object's XZ plane, `size` wide, facing +Y (clockwise seen
// from above), with uv0 running 0..1 along +X and +Z.
inline engine::PhysicsMesh UpFacingQuad(float size) {
    float h = size * 0.5f;
    engine::PhysicsMesh mesh;
    // Corner order decides the facing. For size 4, h is 2, and the first triangle's edges (0, 0,
    // 4) and (4, 0, 4) cross to (0, 16, 0), which is +Y. Swapping two indices would turn a
    // triangle over, and rays from above would miss it.
    mesh.vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.uv0 = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return mesh;
}

inline engine::MeshCollider* Mesh(const std::string& name, Vector3 position, const engine::PhysicsMesh& mesh,
                                  Placement p = {}) {
    auto* c = Place(name, position, p)->AddComponent<engine::MeshCollider>();
    c->SetSharedMesh(mesh);
    c->SetIsTrigger(p.trigger);
    return c;
}

}  // namespace physics_fixtures
