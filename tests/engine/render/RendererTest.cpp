/*
 * Checks how renderers and mesh filters share assets or take their own copies, and what renderers
 * report about bounds and visibility. The accessors named shared return the assigned object
 * itself, whereas material, materials and mesh create a private copy on first use and put it in
 * the shared slot. Reading one of those therefore changes the component, and several tests depend
 * on the order of such calls. The rest covers null slots, inactive objects, instantiated copies
 * and baking a skinned mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>(Shader::Find("Lit"));
    m->SetName(name);
    return m;
}

TEST(Renderer, MaterialMakesOneOwnCopyOnFirstAccessAndLeavesTheSharedOneAlone) {
    TestWorld world;
    auto shared = Named("Bullet");
    auto* a = Primitives::CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    auto* b = Primitives::CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // This getter has a side effect: it clones the shared material, adds the suffix to the name
    // and makes the clone the one this renderer uses.
    std::shared_ptr<Material> own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Bullet (Instance)");
    EXPECT_EQ(a->material(), own) << "a second access returns the same copy";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws its copy";
    own->SetName("Hunter Bullet Material");
    own->SetColor("_BaseColor", Color::red());
    // Both the shared material and the other renderer that uses it must be untouched by edits to
    // the copy.
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Assigning drops the private copy, so the next access clones afresh and does not bring back
    // the old one.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), own) << "assigning a shared material again starts a new copy";
}

TEST(Renderer, SharedMaterialsKeepEmptySlotsAndCopiesLeaveThemEmpty) {
    TestWorld world;
    auto* r = Primitives::CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    auto first = Named("Skin");
    auto third = Named("Cloth");
    // Slots are matched by position, so a null in the middle has to be kept; removing it would
    // move Cloth to the slot of another submesh.
    r->SetSharedMaterials({first, nullptr, third});
    ASSERT_EQ(r->sharedMaterials().size(), 3u);
    EXPECT_EQ(r->sharedMaterials()[1], nullptr);
    auto own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0]->name(), "Skin (Instance)");
    EXPECT_EQ(own[1], nullptr);
    EXPECT_EQ(own[2]->name(), "Cloth (Instance)");
    EXPECT_EQ(r->sharedMaterials()[0], own[0]);
    // With no slots at all, both getters return null, and material has nothing to clone.
    r->SetSharedMaterials({});
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
}

TEST(Renderer, BoundsAreTheWorldBoxOfTheMeshAsTheTransformPlacesIt) {
    TestWorld world;
    GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Cube);
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    Bounds b = go->GetComponent<MeshRenderer>()->bounds();
    // Half sizes 1 x 0.5 x 0.5 turned 45 degrees about Y: cos45 * 1 + sin45 * 0.5 on x and z.
    const float across = std::sqrt(0.5f) * 1.5f;
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    EXPECT_NEAR(b.center.z, 3, 1e-5f);
    EXPECT_NEAR(b.extents.x, across, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, across, 1e-5f);
    // Without a mesh the bounds shrink to zero extents, so callers need not check for a mesh
    // first.
    go->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->bounds().extents, Vector3::zero());
}

TEST(Renderer, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    TestWorld world;
    GameObject* shown = Primitives::CreatePrimitive(PrimitiveType::Cube);
    GameObject* hidden = Primitives::CreatePrimitive(PrimitiveType::Cube);
    GameObject* off = Primitives::CreatePrimitive(PrimitiveType::Cube);
    GameObject* gone = Primitives::CreatePrimitive(PrimitiveType::Cube);
    hidden->SetActive(false);
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    Destroy(gone);
    // Gives the destroy a frame to take effect before the list is read.
    world.Step();
    EXPECT_EQ(Renderer::AllEnabled(), std::vector<Renderer*>{shown->GetComponent<MeshRenderer>()});
    // Activation shows in the list at once, with no step in between.
    hidden->SetActive(true);
    EXPECT_EQ(Renderer::AllEnabled().size(), 2u);
}

TEST(Renderer, AnInstantiatedRendererSharesTheMaterialsAndMeshOfItsTemplate) {
    TestWorld world;
    GameObject* original = Primitives::CreatePrimitive(PrimitiveType::Capsule);
    auto shared = Named("Figure");
    original->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    // The copy gets its own components, but these point at the same material and mesh objects as
    // the original.
    GameObject* copy = Instantiate(original);
    auto* r = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), shared);
    EXPECT_EQ(r->meshToDraw(), Primitives::SharedMesh(PrimitiveType::Capsule).get());
    // Taking a private material on the copy must not reach back to the original, which the next
    // line confirms.
    EXPECT_NE(r->material(), shared);
    EXPECT_EQ(original->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
}

TEST(SkinnedMeshRenderer, BakeMeshCopiesTheCurrentPoseAndKeepsTheTargetsName) {
    TestWorld world;
    auto* skinned = GameObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
    auto source = Primitives::CreateMesh(PrimitiveType::Capsule);
    skinned->SetSharedMesh(source);
    Mesh baked("Runtime Self Paint Hit Mesh");
    // The target is a mesh the caller owns and can bake into; its name stays, while its vertices,
    // UVs and triangles are replaced.
    baked.MarkDynamic();
    skinned->BakeMesh(baked);
    EXPECT_EQ(baked.name(), "Runtime Self Paint Hit Mesh");
    EXPECT_EQ(baked.vertices(), source->vertices());
    EXPECT_EQ(baked.uv(), source->uv());
    EXPECT_EQ(baked.triangles(), source->triangles());
    // The baked mesh keeps an identity of its own, so it is a copy of the data and not another
    // handle to the source.
    EXPECT_NE(baked.resourceId(), source->resourceId());
    EXPECT_EQ(skinned->localBounds().size(), Vector3(1, 2, 1));
}

TEST(MeshFilter, MeshGivesThisObjectItsOwnCopy) {
    TestWorld world;
    auto* filter = Primitives::CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshFilter>();
    // Works like material on a renderer: the first access clones the shared mesh and installs the
    // clone. The suffix here is " Instance", without the brackets used for materials.
    auto own = filter->mesh();
    EXPECT_NE(own, Primitives::SharedMesh(PrimitiveType::Cube));
    EXPECT_EQ(own->name(), "Cube Instance");
    EXPECT_EQ(filter->mesh(), own);
    // The shared accessor now returns the clone too, while the built-in cube mesh stays as it was
    // for other objects.
    EXPECT_EQ(filter->sharedMesh(), own);
}

}  // namespace
