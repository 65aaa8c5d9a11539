/*
 * Assembles a simple humanoid out of scaled primitive meshes under one child object of the figure.
 * MakeFigureBody derives four paints from a single colour, creates the holder object, and calls
 * Part once for each body piece. The pieces take their layer from the holder, so its layer has to
 * be set before the first of them is made.
 */
#include "content/arena/FigureBody.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Makes a new material on each call, so recolouring one figure leaves the others alone.
std::shared_ptr<engine::Material> Paint(const std::string& name, Color colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
    material->SetName(name);
    material->SetColor(colour);
    return material;
}

// One part: the shared primitive mesh scaled to `size` (the primitives are 1 m across; capsules
// and cylinders 2 m tall), centred at `centre` in the figure's space.
void Part(const char* name, engine::Transform* body, PrimitiveType shape, Vector3 centre, Vector3 size,
          const std::shared_ptr<engine::Material>& material) {
    auto* part = GameObject::Create(name, body);
    part->SetLayer(body->gameObject()->layer());
    part->transform()->SetLocalPosition(centre);
    // These two meshes are already 2 m tall, so the height is halved to make `size` come out in
    // metres: the torso's 0.72 becomes a scale of 0.36.
    bool tall = shape == PrimitiveType::Capsule || shape == PrimitiveType::Cylinder;
    part->transform()->SetLocalScale(tall ? Vector3(size.x, size.y * 0.5f, size.z) : size);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::SharedMesh(shape));
    part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

}  // namespace

GameObject* MakeFigureBody(GameObject* figure, Color colour) {
    if (!figure) {
        engine::Log::Error("A figure body needs a figure to go on.");
        return nullptr;
    }
    // The limb colour multiplies this alpha by 1 and the torso uses it directly, so a translucent
    // input still gives both an alpha of 1.
    colour.a = 1.0f;
    const Color limbs = colour * Color(0.65f, 0.65f, 0.65f, 1.0f);
    // Moves each channel 45 % of the way to white: 0.2 becomes 0.56, while the limbs get 0.13.
    const Color head = Color::Lerp(colour, Color::white(), 0.45f);
    const std::string name = figure->name();
    auto torsoPaint = Paint(name + " Torso", colour);
    auto limbPaint = Paint(name + " Limbs", limbs);
    auto headPaint = Paint(name + " Head", head);
    auto visorPaint = Paint(name + " Visor", Color(0.08f, 0.09f, 0.12f));

    auto* body = GameObject::Create("Figure Body", figure->transform());
    body->SetLayer(figure->layer());
    engine::Transform* t = body->transform();
    Part("Torso", t, PrimitiveType::Capsule, {0, 1.13f, 0}, {0.5f, 0.72f, 0.32f}, torsoPaint);
    Part("Head", t, PrimitiveType::Sphere, {0, 1.62f, 0}, {0.34f, 0.34f, 0.34f}, headPaint);
    // The front face lies at z = 0.18, just beyond the head's radius of 0.17, so the visor stays
    // visible.
    Part("Visor", t, PrimitiveType::Cube, {0, 1.65f, 0.15f}, {0.24f, 0.08f, 0.06f}, visorPaint);
    Part("Left Arm", t, PrimitiveType::Capsule, {-0.33f, 1.1f, 0}, {0.13f, 0.62f, 0.13f}, limbPaint);
    Part("Right Arm", t, PrimitiveType::Capsule, {0.33f, 1.1f, 0}, {0.13f, 0.62f, 0.13f}, limbPaint);
    Part("Left Leg", t, PrimitiveType::Capsule, {-0.13f, 0.42f, 0}, {0.17f, 0.84f, 0.17f}, limbPaint);
    Part("Right Leg", t, PrimitiveType::Capsule, {0.13f, 0.42f, 0}, {0.17f, 0.84f, 0.17f}, limbPaint);
    return body;
}

}  // namespace content
