/*
 * Keeps the list of enabled renderers that the pipeline draws from, the material slots of each
 * renderer and its world bounds. OnEnable and OnDisable maintain the list, and AllEnabled reads
 * and tidies it. `slots` and `ownCopy` run in parallel: a flag tells whether the slot's material
 * belongs to this renderer alone or may be shared, and every change to one must keep the other the
 * same length.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// The enabled renderers as handles: one of a destroyed engine reads empty and is dropped.
std::vector<Ref<Renderer>>& Enabled() {
    // Never deleted, so the list still exists if a renderer is disabled while the program shuts
    // down.
    static auto* list = new std::vector<Ref<Renderer>>();
    return *list;
}
}  // namespace

// The copy shares the materials, so none of them counts as its own: the flags start as false, and
// material() on the copy makes a new instance.
Renderer::Renderer(const Renderer& other)
    : Component(other), slots(other.slots), ownCopy(other.ownCopy.size(), false), block(other.block) {}

Renderer::~Renderer() = default;

void Renderer::OnEnable() {
    Enabled().emplace_back(this);
}

void Renderer::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Renderer>& r) { return r.get() == this || !r; }),
               list.end());
}

std::vector<Renderer*> Renderer::AllEnabled() {
    std::vector<Renderer*> out;
    AllEnabled(out);
    return out;
}

// Clears `out` but keeps its capacity, so a caller can reuse one vector every frame. Dead handles
// are squeezed out in place: A, empty, B becomes A, B with `kept` = 2. Renderers that are inactive
// or being destroyed stay in the list but are not returned.
void Renderer::AllEnabled(std::vector<Renderer*>& out) {
    auto& list = Enabled();
    out.clear();
    out.reserve(list.size());
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Renderer* r = list[i].get();
        if (!r) continue;
        list[kept++] = list[i];
        if (!r->IsDestroying() && r->isActiveAndEnabled()) out.push_back(r);
    }
    list.resize(kept);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    ownCopy.assign(slots.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots.empty()) {
        slots.push_back(std::move(material));
        ownCopy.push_back(false);
    } else {
        slots[0] = std::move(material);
        ownCopy[0] = false;
    }
}

// Copies a shared material at the first request and puts the copy in the slot, so changes made
// through it do not reach other renderers. Later requests return the same copy; a missing slot or
// an empty one gives null.
std::shared_ptr<Material> Renderer::InstanceOf(size_t slot) {
    if (slot >= slots.size() || !slots[slot]) return nullptr;
    if (!ownCopy[slot]) {
        auto copy = std::make_shared<Material>(*slots[slot]);
        copy->SetName(slots[slot]->name() + " (Instance)");
        slots[slot] = std::move(copy);
        ownCopy[slot] = true;
    }
    return slots[slot];
}

std::shared_ptr<Material> Renderer::material() {
    return InstanceOf(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // The material given is taken as this renderer's own, so material() returns it without
    // copying. Index 0 is valid here because SetSharedMaterial adds a slot if there was none.
    ownCopy[0] = slots[0] != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < slots.size(); ++i)
        out.push_back(InstanceOf(i));
    return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
    ownCopy.assign(slots.size(), true);
    for (size_t i = 0; i < slots.size(); ++i)
        ownCopy[i] = slots[i] != nullptr;
}

Bounds Renderer::localBounds() const {
    // Without a mesh the bounds are a default Bounds.
    const Mesh* mesh = meshToDraw();
    return mesh ? mesh->bounds() : Bounds();
}

Matrix4x4 Renderer::drawMatrix() const {
    Transform* t = transform();
    return t ? t->localToWorldMatrix() : Matrix4x4::identity();
}

Bounds Renderer::bounds() const {
    Bounds local = localBounds();
    // The box of the transformed box: the centre moves, the extents take the absolute matrix.
    Matrix4x4 m = drawMatrix();
    Vector3 center = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 extents;
    // Absolute values keep the box large enough under any rotation: a cube with extents of 0.5
    // turned 45 degrees about Y gets 0.354 + 0.354 = 0.707 along X and Z. Translation is left out,
    // as it only moves the centre.
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    }
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

}  // namespace engine
