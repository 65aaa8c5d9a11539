#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/backend/RenderBackend.h"
#include "tests/support/TestWorld.h"

using engine::BoneWeight;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

BoneWeight Weights(int a, float wa, int b = 0, float wb = 0.0f) {
    BoneWeight w;
    w.boneIndex[0] = a;
    w.weight[0] = wa;
    w.boneIndex[1] = b;
    w.weight[1] = wb;
    return w;
}

// A stick of two bones, "Lower" at the renderer's origin and "Upper" 1 m above it, skinning a
// column of vertices: one on each bone, one shared half and half at the joint. Two sub-meshes.
// The renderer's object stands away from the world origin, so that skinning into its own space
// shows.
struct Stick {
    GameObject* root = nullptr;
    Transform* lower = nullptr;
    Transform* upper = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>("Stick");

    Stick() {
        root = GameObject::Create("Figure");
        root->transform()->SetPosition(Vector3(5, 0, 2));
        root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        lower = GameObject::Create("Lower", root->transform())->transform();
        upper = GameObject::Create("Upper", lower)->transform();
        upper->SetLocalPosition(Vector3(0, 1, 0));
        auto* body = GameObject::Create("Body", root->transform());
        renderer = body->AddComponent<SkinnedMeshRenderer>();

        mesh->SetVertices(
            {{0.1f, 0.5f, 0}, {0.1f, 1.0f, 0}, {0.1f, 1.5f, 0}, {-0.1f, 0.5f, 0}, {-0.1f, 1.5f, 0}});
        mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}});
        mesh->SetUVs({{0, 0}, {0, 0.5f}, {0, 1}, {1, 0}, {1, 1}});
        mesh->SetBoneWeights(
            {Weights(0, 1), Weights(0, 0.5f, 1, 0.5f), Weights(1, 1), Weights(0, 1), Weights(1, 2.0f)});
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles({0, 1, 3}, 0);
        mesh->SetTriangles({1, 2, 4, 3, 1, 4}, 1);
        // Bind poses: mesh space (the body's, here the root's) into each bone's space.
        mesh->SetBindposes({lower->worldToLocalMatrix() * body->transform()->localToWorldMatrix(),
                            upper->worldToLocalMatrix() * body->transform()->localToWorldMatrix()});
        renderer->SetSharedMesh(mesh);
        renderer->bones = {lower, upper};
        renderer->rootBone = lower;
    }

    const std::vector<Vector3>& Drawn() const { return renderer->meshToDraw()->vertices(); }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

}  // namespace

TEST(SkinnedMesh, InTheBindPoseTheMeshDrawsAsModelled) {
    TestWorld world;
    Stick s;
    for (size_t v = 0; v < s.mesh->vertices().size(); ++v)
        ExpectNear(s.Drawn()[v], s.mesh->vertices()[v], "bind pose");
}

TEST(SkinnedMesh, VerticesFollowTheirBonesByWeightInTheRenderersSpace) {
    TestWorld world;
    Stick s;
    // The upper bone turns 90 degrees about forward: its +Y goes to -X.
    s.upper->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const auto& drawn = s.Drawn();
    ExpectNear(drawn[0], Vector3(0.1f, 0.5f, 0), "on the lower bone");
    ExpectNear(drawn[2], Vector3(-0.5f, 1.1f, 0), "on the upper bone");
    ExpectNear(drawn[4], Vector3(-0.5f, 0.9f, 0), "weights are normalised");
    // Half and half: the mean of where each bone alone would put it.
    ExpectNear(drawn[1], Vector3(0.05f, 1.05f, 0), "shared");
    ExpectNear(s.renderer->meshToDraw()->normals()[2], Vector3(0, 1, 0), "normals turn with the bone");

    // Moving the whole figure moves nothing in the renderer's own space.
    const std::vector<Vector3> before = drawn;
    s.root->transform()->SetPosition(Vector3(-3, 4, 1));
    for (size_t v = 0; v < before.size(); ++v)
        ExpectNear(s.Drawn()[v], before[v], "same pose");
    // Moving the lower bone moves everything.
    s.lower->SetLocalPosition(Vector3(0, 0.5f, 0));
    ExpectNear(s.Drawn()[0], Vector3(0.1f, 1.0f, 0), "moved with its bone");
}

TEST(SkinnedMesh, BakeMeshWritesTheDrawnPoseAndKeepsEverythingElseOfTheMesh) {
    TestWorld world;
    Stick s;
    s.upper->SetLocalRotation(Quaternion::Euler(30, 0, 60));
    s.lower->SetLocalRotation(Quaternion::Euler(0, 20, -10));
    Mesh baked("Runtime Self Paint Hit Mesh");
    baked.MarkDynamic();
    s.renderer->BakeMesh(baked);
    const Mesh* drawn = s.renderer->meshToDraw();
    EXPECT_EQ(baked.vertices(), drawn->vertices());
    EXPECT_EQ(baked.normals(), drawn->normals());
    EXPECT_NE(baked.vertices(), s.mesh->vertices());
    EXPECT_EQ(baked.vertexCount(), s.mesh->vertexCount());
    EXPECT_EQ(baked.uv(), s.mesh->uv());
    ASSERT_EQ(baked.subMeshCount(), 2);
    EXPECT_EQ(baked.GetTriangles(0), s.mesh->GetTriangles(0));
    EXPECT_EQ(baked.GetTriangles(1), s.mesh->GetTriangles(1));
    EXPECT_EQ(baked.name(), "Runtime Self Paint Hit Mesh");
    EXPECT_TRUE(baked.isDynamic());
    EXPECT_TRUE(baked.boneWeights().empty());
    EXPECT_TRUE(baked.bindposes().empty());

    // On an identity child of the renderer's object the baked mesh lands on the drawn body.
    auto* copy = GameObject::Create("Hit Copy", s.renderer->transform());
    const Matrix4x4 rendererToWorld = s.renderer->transform()->localToWorldMatrix();
    for (size_t v = 0; v < baked.vertices().size(); ++v) {
        ExpectNear(copy->transform()->TransformPoint(baked.vertices()[v]),
                   rendererToWorld.MultiplyPoint3x4(drawn->vertices()[v]), "world");
    }
}

TEST(SkinnedMesh, BoundsFollowThePose) {
    TestWorld world;
    Stick s;
    const auto rest = s.renderer->localBounds();
    EXPECT_NEAR(rest.max().y, 1.5f, 1e-5f);
    EXPECT_NEAR(rest.min().x, -0.1f, 1e-5f);
    s.upper->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const auto bent = s.renderer->localBounds();
    EXPECT_NEAR(bent.max().y, 1.1f, 1e-5f);
    EXPECT_NEAR(bent.min().x, -0.5f, 1e-5f);
    // The world box is the posed box where the renderer stands (turned 90 about up: x -> -z).
    const auto world_ = s.renderer->bounds();
    EXPECT_NEAR(world_.max().z, 2.5f, 1e-4f);
    EXPECT_NEAR(world_.max().y, 1.1f, 1e-4f);
}

TEST(SkinnedMesh, WithoutBonesOrSkinningDataTheMeshDrawsAsItIs) {
    TestWorld world;
    Stick s;
    s.renderer->bones.clear();
    EXPECT_EQ(s.renderer->meshToDraw(), s.mesh.get());
    auto plain = std::make_shared<Mesh>("Plain");
    plain->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    plain->SetTriangles({0, 1, 2});
    s.renderer->bones = {s.lower, s.upper};
    s.renderer->SetSharedMesh(plain);
    EXPECT_EQ(s.renderer->meshToDraw(), plain.get());
    Mesh baked;
    s.renderer->BakeMesh(baked);
    EXPECT_EQ(baked.vertices(), plain->vertices());
}

TEST(SkinnedMesh, AWeightOnAMissingBoneIsReportedOnceAndIgnored) {
    TestWorld world;
    Stick s;
    s.renderer->bones = {s.lower};  // the upper bone's weights now name nothing
    s.upper->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    s.renderer->meshToDraw();
    s.lower->SetLocalPosition(Vector3(0, 1, 0));
    const auto& drawn = s.Drawn();
    ExpectNear(drawn[1], Vector3(0.1f, 2.0f, 0), "the lower bone's half alone, renormalised");
    ExpectNear(drawn[2], Vector3(0.1f, 1.5f, 0), "held by nothing: stays as modelled");
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"SkinnedMeshRenderer: the mesh \"Stick\" weighs vertices to bone 1, "
                                       "which the renderer does not have (it has 1)."});
}

namespace {

// Counts what reaches the device, and which meshes.
class CountingBackend final : public engine::RenderBackend {
public:
    std::vector<const Mesh*> drawn;
    const char* name() const override { return "counting"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void BeginPass(engine::RenderTexture*, engine::RectInt) override {}
    void Clear(bool, bool, engine::Color) override {}
    void Draw(const engine::FrameConstants&, const engine::DrawCommand& command) override {
        drawn.push_back(command.mesh);
    }
    void Blit(const engine::Texture*, engine::RenderTexture*, const engine::Material&,
              std::span<const engine::RectInt>, bool) override {}
    void CopyTexture(const engine::Texture&, engine::RenderTexture&) override {}
    void CopyTextureRegion(const engine::Texture&, engine::RectInt, engine::RenderTexture&) override {}
    void ReadPixels(const engine::RenderTexture*, engine::RectInt, engine::Color32*) override {}
    bool CreateRenderTexture(engine::RenderTexture&) override { return true; }
    bool PrepareShader(const engine::Shader&) override { return true; }
    void Forget(uint64_t) override {}
};

}  // namespace

TEST(SkinnedMesh, OutsideEveryViewItIsNeitherDrawnNorSkinnedAndItsCullingBoxHoldsAnyPose) {
    TestWorld world;
    CountingBackend backend;
    engine::RenderBackend::SetCurrent(&backend);
    auto* eye = GameObject::Create("Main Camera");
    eye->AddComponent<engine::Camera>();
    eye->transform()->SetPosition(Vector3(5, 1, -6));  // looking along +Z at the figure
    Stick s;
    s.renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Lit")));
    // Any pose around the root stays inside the culling box, so a seen figure is never culled.
    s.upper->SetLocalRotation(Quaternion::Euler(0, 0, 120));
    engine::Bounds exact = s.renderer->bounds();
    engine::Bounds box = s.renderer->cullingBounds();
    for (Vector3 corner : {exact.min(), exact.max()})
        EXPECT_TRUE(box.Contains(corner));

    engine::RenderPipeline::RenderCameras();
    ASSERT_EQ(backend.drawn.size(), 1u);  // the skinned copy, with its one material
    const Mesh* skinned = backend.drawn[0];
    std::vector<Vector3> before = skinned->vertices();

    // Behind the camera: nothing is drawn, and a new pose is not skinned until it is seen again.
    backend.drawn.clear();
    s.root->transform()->SetPosition(Vector3(5, 0, -30));
    s.upper->SetLocalRotation(Quaternion::Euler(0, 0, 10));
    engine::RenderPipeline::RenderCameras();
    EXPECT_TRUE(backend.drawn.empty());
    EXPECT_EQ(skinned->vertices(), before);

    s.root->transform()->SetPosition(Vector3(5, 0, 2));
    engine::RenderPipeline::RenderCameras();
    EXPECT_EQ(backend.drawn.size(), 1u);
    EXPECT_NE(skinned->vertices(), before);
    engine::RenderBackend::SetCurrent(nullptr);
}
