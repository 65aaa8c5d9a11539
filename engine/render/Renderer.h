#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;
class Mesh;

// Base of the components that draw a mesh: its materials (one slot a sub-mesh; empty slots draw
// nothing), a per-renderer property block and its box in the world.
class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return IsEnabledSelf(); }
    void SetEnabled(bool on) { SetEnabledSelf(on); }

    // The materials as assigned, shared with whatever else uses them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return slots.empty() ? nullptr : slots.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of its first material, made on first access from the shared one
    // and named "<name> (Instance)"; later accesses return the same copy. Null for an empty slot.
    std::shared_ptr<Material> material();
    // Uses `material` as this renderer's own first material (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every slot, made as material() makes the first.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The world-space box around the mesh as the transform places it.
    Bounds bounds() const;
    // The box in the space the mesh is drawn in (the mesh's bounds).
    virtual Bounds localBounds() const;
    // A world-space box that holds what is drawn, for deciding what a camera can see; cheaper than
    // bounds() where finding the exact box costs work (a skinned mesh).
    virtual Bounds cullingBounds() const { return bounds(); }

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block; }
    void SetPropertyBlock(const MaterialPropertyBlock& properties) { block = properties; }
    bool HasPropertyBlock() const { return !block.isEmpty(); }
    const MaterialPropertyBlock* propertyBlock() const { return block.isEmpty() ? nullptr : &block; }

    // What is drawn: null draws nothing.
    virtual const Mesh* meshToDraw() const = 0;
    // Where the mesh's vertices are placed in the world: the transform's matrix, unless the
    // renderer builds its mesh in world space.
    virtual Matrix4x4 drawMatrix() const;
    // Called before a view draws this renderer, with the view's world-to-view matrix, for meshes
    // that face the viewer.
    virtual void PrepareForView(const Matrix4x4& worldToView) { (void)worldToView; }

    // Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<Renderer*> AllEnabled();

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> InstanceOf(size_t slot);

    std::vector<std::shared_ptr<Material>> slots;
    std::vector<bool> ownCopy;  // slot holds this renderer's own copy
    MaterialPropertyBlock block;
};

}  // namespace engine
