/*
 * Exercises the humanoid that the content code assembles at run time: its skeleton and skinned
 * body, the clips and controller that move it, its ragdoll, and a copy made by Instantiate. A test
 * that needs a live figure opens a TestWorld first and builds a Figure in it. It then sets
 * animator parameters or freezes a pose, steps the world, and reads back bone transforms and the
 * drawn mesh. Ground contact is judged from the lowest drawn vertex and not from the foot bones,
 * so a knee or hand below the floor is caught too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/characters/Humanoid.h"
#include "content/characters/HumanoidBody.h"
#include "content/characters/HumanoidClips.h"
#include "content/characters/HumanoidController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

using engine::Animator;
using engine::AvatarIKGoal;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using B = engine::HumanBodyBones;

namespace {

// Holds plain pointers into the scene and destroys nothing itself. Build it after the TestWorld,
// since the constructor already creates scene objects.
struct Figure {
    GameObject* root;
    Animator* animator;
    engine::SkinnedMeshRenderer* body;

    explicit Figure(const content::HumanoidOptions& options = {}) {
        root = content::MakeHumanoid("Robot", nullptr, engine::Color(0.2f, 0.6f, 0.9f, 1), options);
        // The Animator is looked up on the root itself, the renderer among the root and its
        // children. Either lookup can come back null, so the first test asserts both before it
        // uses them.
        animator = root->GetComponent<Animator>();
        body = root->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    }

    Transform* bone(B b) const { return animator->GetBoneTransform(b); }
    // Relies on the model root being the first child of the figure; another child placed before it
    // would be returned instead.
    Transform* model() const { return root->transform()->GetChild(0); }

    // The lowest point of the drawn body in the world.
    float LowestPoint() const { return Lowest().second; }
    // The body part that reaches lowest, to tell which one goes through the ground.
    std::string LowestPart() const { return Lowest().first; }

    // Walks the vertex range of each part in the mesh being drawn, so the result reflects the
    // current pose and not the bind pose. The ranges describe the body mesh, and they fit here
    // because skinning keeps the vertex order. On equal heights the earlier part wins, and with no
    // vertices at all the name stays empty and the height 1e9.
    std::pair<std::string, float> Lowest() const {
        const auto& m = body->transform()->localToWorldMatrix();
        const auto& vertices = body->meshToDraw()->vertices();
        std::pair<std::string, float> lowest{"", 1e9f};
        for (const auto& part : content::HumanoidParts()) {
            for (int v = part.firstVertex; v < part.firstVertex + part.vertexCount; ++v) {
                float y = m.MultiplyPoint3x4(vertices[size_t(v)]).y;
                if (y < lowest.second) lowest = {part.name, y};
            }
        }
        return lowest;
    }
};

// Depth-first search below t; t itself is not tested. A match is any name that contains "Gun", and
// a child is tested before its own children, so the outermost match on a branch is returned. Null
// means there is none.
Transform* FindGun(Transform* t) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->name().find("Gun") != std::string::npos) return c;
        if (Transform* deeper = FindGun(c)) return deeper;
    }
    return nullptr;
}

// Freezes the figure on a frame of the poses clip, the way the lobby and the pose menu do.
void FreezeOnPoseFrame(Animator* animator, int frame) {
    const auto& clip = content::SharedHumanoidClips().poses;
    // A figure frozen earlier still has speed 0, so it is set back to 1 for the jump. The last
    // line drops it to 0 again, which keeps later world steps from moving the clip on.
    animator->speed = 1.0f;
    // Play takes its start as a fraction of the clip, hence the division by the length: a frame at
    // 0.2 s in a clip of 0.5 s would start at 0.4.
    animator->Play(Animator::StringToHash("Base Layer.Take 001"), 0,
                   clip->TimeOfFrame(float(frame)) / clip->length);
    // A zero-length update applies the new state's pose at once without advancing time, so callers
    // can read the bones straight after this function.
    animator->Update(0.0f);
    animator->speed = 0.0f;
}

// Steers the right hand from inside the animator's IK pass. It depends on a layer with iKPass set;
// without that the callback would not run and the hand would keep its animated pose.
struct Aimer : engine::Behaviour {
    PLEXO_COMPONENT(Aimer, 0)
    Vector3 target;
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        Vector3 shoulder = a->GetBoneTransform(B::RightUpperArm)->position();
        a->SetIKPosition(AvatarIKGoal::RightHand, target);
        // The hand looks along the line from shoulder to target, not along the forearm. The gun
        // test measures its aim on that same line.
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::LookRotation(target - shoulder, Vector3::up()));
        // With both weights at 1 the goal fully replaces the animated hand; a smaller weight would
        // leave the hand between the clip's pose and the target.
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    }
};

}  // namespace

TEST(ProceduralHumanoid, HasAnUnanimatedModelRootOverAHumanSkeletonAndAMaterialInEverySlot) {
    TestWorld world;
    Figure f;
    ASSERT_NE(f.animator, nullptr);
    ASSERT_NE(f.body, nullptr);
    EXPECT_EQ(f.model()->gameObject()->name(), "Model");
    EXPECT_TRUE(f.animator->isHuman());
    EXPECT_EQ(f.bone(B::Hips)->parent(), f.model());
    // The renderer needs one material per submesh, so the two counts must match before the null
    // check below says anything about every slot.
    EXPECT_EQ(f.body->sharedMaterials().size(), size_t(f.body->sharedMesh()->subMeshCount()));
    for (const auto& m : f.body->sharedMaterials())
        EXPECT_NE(m, nullptr);
    EXPECT_EQ(f.body->bones.size(), size_t(engine::kHumanBoneCount));
    // An assertion and not an expectation, because the next line indexes layer 0.
    ASSERT_EQ(f.animator->layerCount(), 1);
    EXPECT_TRUE(f.animator->runtimeAnimatorController->layers[0].iKPass);

    // Read before the first step, so the comparison afterwards covers all 20 steps of animation.
    const Vector3 modelAt = f.model()->localPosition();
    world.Step(20);
    EXPECT_EQ(f.model()->localPosition(), modelAt) << "clips key the hips and below, never the model root";
    // The state name is given here with its layer prefix; the locomotion test passes the bare
    // name, and IsName has to accept both.
    EXPECT_TRUE(f.animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Locomotion_Stand"));
    EXPECT_NEAR(f.LowestPoint(), 0.0f, 0.02f) << "standing on the ground"
                                              << " (" << f.LowestPart() << ")";
    EXPECT_TRUE(world.Log().Warnings().empty());
    EXPECT_EQ(FindGun(f.root->transform()), nullptr) << "no gun unless asked";
}

// Works on the shared mesh data alone, with no world and no figure. Separate texture regions mean
// that paint put on one body part can't show up on another.
TEST(ProceduralHumanoid, EveryBodyPartHasItsOwnRegionOfTheTextureAndFacesOutwards) {
    const auto mesh = content::HumanoidBodyMesh();
    const auto& parts = content::HumanoidParts();
    const auto& uv = mesh->uv();
    ASSERT_EQ(uv.size(), size_t(mesh->vertexCount()));
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& p = parts[i];
        for (int v = p.firstVertex; v < p.firstVertex + p.vertexCount; ++v) {
            EXPECT_TRUE(uv[size_t(v)].x >= p.uvRegion.xMin() && uv[size_t(v)].x <= p.uvRegion.xMax() &&
                        uv[size_t(v)].y >= p.uvRegion.yMin() && uv[size_t(v)].y <= p.uvRegion.yMax())
                << p.name << " vertex " << v;
        }
        // Starting at i + 1 compares each pair once and never a part with itself.
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const auto &a = p.uvRegion, &b = parts[j].uvRegion;
            // The strict comparisons let two regions share an edge: spans 0 to 0.5 and 0.5 to 1
            // don't overlap, because 0.5 < 0.5 is false.
            bool overlap =
                a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
            EXPECT_FALSE(overlap) << p.name << " and " << parts[j].name;
        }
    }
    // Clockwise front faces: each triangle's (b - a) x (c - a) agrees with its vertices' normals.
    const auto& pos = mesh->vertices();
    const auto& n = mesh->normals();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        ASSERT_FALSE(tris.empty());
        // Three indices make a triangle, and t + 2 < size keeps the reads inside the list. The
        // message divides back, so t = 6 is reported as triangle 2.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            size_t a = size_t(tris[t]), b = size_t(tris[t + 1]), c = size_t(tris[t + 2]);
            // Only the sign of the dot product counts, so neither vector is normalized. A triangle
            // without area has a zero cross product and fails the strict check as well.
            Vector3 face = Vector3::Cross(pos[b] - pos[a], pos[c] - pos[a]);
            EXPECT_GT(Vector3::Dot(face, n[a] + n[b] + n[c]), 0.0f) << "triangle " << t / 3 << " of " << s;
        }
    }
    EXPECT_TRUE(mesh->IndicesInRange());
}

TEST(ProceduralHumanoid, ThePosesClipHoldsEachPoseAcrossItsNeighbouringFrames) {
    const auto& clip = content::SharedHumanoidClips().poses;
    EXPECT_NE(clip->name.find("Take 001"), std::string::npos);
    EXPECT_EQ(clip->frameRate, 30.0f);
    // Compares the rotations of every bone at two frames, to within 0.01 degrees. Positions are
    // not compared, so a difference in hip height alone would go unnoticed.
    auto same = [&](int f1, int f2) {
        for (int b = 0; b < engine::kHumanBoneCount; ++b) {
            Quaternion q1, q2;
            clip->SampleRotation(static_cast<B>(b), clip->TimeOfFrame(float(f1)), q1);
            clip->SampleRotation(static_cast<B>(b), clip->TimeOfFrame(float(f2)), q2);
            if (Quaternion::Angle(q1, q2) > 0.01f) return false;
        }
        return true;
    };
    // Three holds are covered: frames 0 to 1, 5 to 7 and 9 to 11. A freeze time that rounds to a
    // point between two equal frames still samples the same pose. The two negative checks make
    // sure that the holds really differ from one another.
    EXPECT_TRUE(same(0, 1));
    EXPECT_TRUE(same(5, 6));
    EXPECT_TRUE(same(6, 7));
    EXPECT_TRUE(same(9, 10));
    EXPECT_TRUE(same(10, 11));
    EXPECT_FALSE(same(0, 6));
    EXPECT_FALSE(same(6, 10));

    TestWorld world;
    auto controller = content::HumanoidController();
    // Without this flag the loop would pass silently if no state had the name.
    bool found = false;
    for (const auto& state : controller->layers[0].states) {
        if (state.name != "Take 001") continue;
        found = true;
        EXPECT_EQ(state.motion, clip);
        EXPECT_FALSE(state.loop);
    }
    EXPECT_TRUE(found);
}

TEST(ProceduralHumanoid, FrozenOnAPoseFrameItHoldsThePose) {
    struct Case {
        int frame;
        // Only the sign of a negative value is used: -0.4 and -0.9 both lead to the plain check
        // that the lower hand is below the head. The 0.15 asks for at least 15 cm of clearance.
        float handsAboveHead;  // metres, positive when both hands are over the head
        bool sitOffset;
    };
    for (Case c : {Case{content::kTPoseFrame, -0.4f, false}, Case{content::kHandsUpFrame, 0.15f, false},
                   Case{content::kSitPoseFrame, -0.9f, true}}) {
        TestWorld world;
        Figure f;
        world.Step();
        FreezeOnPoseFrame(f.animator, c.frame);
        // The sitting clip leaves the model root where it is, so the test lowers it by 1.12 m to
        // bring the body to the ground. Clips don't key this transform, so the offset survives the
        // steps that follow. It has to come before the hand is read, or the shift would count as
        // movement.
        if (c.sitOffset) f.model()->SetLocalPosition(f.model()->localPosition() + Vector3(0, -1.12f, 0));
        const Vector3 hand = f.bone(B::RightHand)->position();
        world.Step(10);
        EXPECT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), hand), 1e-6f) << "frame " << c.frame;
        const float head = f.bone(B::Head)->position().y;
        // Taking the lower hand means that one raised arm is not enough for the hands-up pose.
        const float hands = std::min(f.bone(B::LeftHand)->position().y, f.bone(B::RightHand)->position().y);
        if (c.handsAboveHead > 0) {
            EXPECT_GT(hands - head, c.handsAboveHead) << "frame " << c.frame;
        } else {
            EXPECT_LT(hands - head, 0.0f) << "frame " << c.frame;
        }
        EXPECT_NEAR(f.LowestPoint(), 0.0f, 0.03f)
            << "on the ground at frame " << c.frame << " (" << f.LowestPart() << ")";
    }
}

TEST(ProceduralHumanoid, LocomotionFollowsTheParameters) {
    // Steps of 0.05 s make ten of them half a second, which has to be enough for each change
    // between the locomotion states.
    TestWorld world(0.05f);
    Figure f;
    auto state = [&] { return f.animator->GetCurrentAnimatorStateInfo(0); };
    f.animator->SetFloat("Speed", 1.0f);
    world.Step(10);
    EXPECT_TRUE(state().IsName("Locomotion_Stand"));
    const float running = f.bone(B::LeftUpperLeg)->localRotation().eulerAngles().x;
    // Euler angles may come back in the range 0 to 360, where a leg 20 degrees behind reads 340.
    // The minimum of 340 and 20 gives the real swing of 20.
    EXPECT_GT(std::min(running, 360 - running), 1.0f) << "the legs swing";

    f.animator->SetBool("IsCrouching", true);
    world.Step(10);
    EXPECT_TRUE(state().IsName("Locomotion_Crouch"));
    EXPECT_LT(f.bone(B::Hips)->localPosition().y, 0.7f);
    EXPECT_NEAR(f.LowestPoint(), 0.0f, 0.05f) << "crouching on the ground"
                                              << " (" << f.LowestPart() << ")";
    // IsCrouching stays true here, so this also checks that crawling wins while both flags are
    // set. Both must be cleared before the figure stands again.
    f.animator->SetBool("IsCrawling", true);
    world.Step(10);
    EXPECT_TRUE(state().IsName("Locomotion_Crawl"));
    EXPECT_NEAR(f.LowestPoint(), 0.0f, 0.06f) << "crawling on the ground"
                                              << " (" << f.LowestPart() << ")";
    f.animator->SetBool("IsCrawling", false);
    f.animator->SetBool("IsCrouching", false);
    world.Step(10);
    EXPECT_TRUE(state().IsName("Locomotion_Stand"));

    f.animator->SetTrigger("Jump");
    world.Step(4);
    EXPECT_TRUE(state().IsTag("Jump"));
    f.animator->SetTrigger("Land");
    // Two steps, 0.1 s, are short enough to find the landing state still current. The 20 steps
    // after it show that landing returns to standing without any further parameter.
    world.Step(2);
    EXPECT_TRUE(state().IsTag("Land"));
    world.Step(20);
    EXPECT_TRUE(state().IsName("Locomotion_Stand"));

    // Unlike the frozen sitting pose above, the Sit state must reach the ground with the model
    // root left unmoved.
    f.animator->SetBool("IsSitting", true);
    world.Step(20);
    EXPECT_TRUE(state().IsName("Sit"));
    EXPECT_NEAR(f.LowestPoint(), 0.0f, 0.03f) << "sitting on the ground"
                                              << " (" << f.LowestPart() << ")";
    EXPECT_TRUE(world.Log().Warnings().empty());
}

TEST(ProceduralHumanoid, TheHandLookingAlongTheAimPointsTheGunThere) {
    TestWorld world;
    Figure f({.gun = true});
    auto* aimer = f.root->AddComponent<Aimer>();
    Transform* gun = FindGun(f.bone(B::RightHand));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent(), f.bone(B::RightHand));
    for (Vector3 aim : {Vector3(0.3f, 1.5f, 5), Vector3(-2, 1.0f, 4), Vector3(1, 3, 2)}) {
        // The target lies 0.45 m from the shoulder on the line to the aim point, which must be
        // within arm's reach for the 1 mm check to hold. As target and aim share that line,
        // looking at one is looking at the other.
        const Vector3 shoulder = f.bone(B::RightUpperArm)->position();
        aimer->target = shoulder + (aim - shoulder).normalized() * 0.45f;
        world.Step();
        EXPECT_LT(Vector3::Distance(f.bone(B::RightHand)->position(), aimer->target), 1e-3f);
        // A dot product of 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(Vector3::Dot(gun->forward(), (aim - shoulder).normalized()), 0.9999f);
    }
}

TEST(ProceduralHumanoid, BakingKeepsTheMeshLayoutAndMatchesTheDrawnBody) {
    TestWorld world(0.1f);
    Figure f;
    f.animator->SetFloat("Speed", 0.6f);
    // Three steps of walking take the body out of its bind pose; without them the last check, that
    // baked and source vertices differ, could not hold.
    world.Step(3);
    engine::Mesh baked("Runtime Self Paint Hit Mesh");
    f.body->BakeMesh(baked);
    const auto source = f.body->sharedMesh();
    EXPECT_EQ(baked.vertexCount(), source->vertexCount());
    EXPECT_EQ(baked.uv(), source->uv());
    // Asserted first, since the loop uses the source's submesh numbers to index the baked mesh
    // too.
    ASSERT_EQ(baked.subMeshCount(), source->subMeshCount());
    for (int s = 0; s < source->subMeshCount(); ++s)
        EXPECT_EQ(baked.GetTriangles(s), source->GetTriangles(s));
    EXPECT_EQ(baked.vertices(), f.body->meshToDraw()->vertices());
    EXPECT_NE(baked.vertices(), source->vertices()) << "walking is not the T-pose";
}

TEST(ProceduralHumanoid, TheFrozenRagdollFollowsTheAnimationAndFallsAsOneBodyOnceWoken) {
    TestWorld world(1.0f / 50.0f);
    auto* floor = GameObject::Create("Floor");
    // The box is 1 m thick and centred at -0.5, so its top face is at height 0. The figure then
    // starts 2 cm above it.
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 20));
    Figure f;
    f.root->transform()->SetPosition(Vector3(0, 0.02f, 0));
    // Passing true includes inactive objects, so a body can't be missed because its object is
    // switched off. Eleven bodies and ten joints fit a single tree: each body but one hangs from
    // another.
    auto bodies = f.root->GetComponentsInChildren<engine::Rigidbody>(true);
    ASSERT_EQ(bodies.size(), 11u);
    for (auto* b : bodies) {
        EXPECT_TRUE(b->isKinematic());
        EXPECT_FALSE(b->useGravity());
        EXPECT_FALSE(b->detectCollisions());
        std::vector<engine::Collider*> colliders;
        b->GetComponents(colliders);
        ASSERT_FALSE(colliders.empty()) << b->gameObject()->name();
        for (auto* c : colliders)
            EXPECT_FALSE(c->enabled) << b->gameObject()->name();
    }
    EXPECT_EQ(f.root->GetComponentsInChildren<engine::CharacterJoint>(true).size(), 10u);

    // Alive: the animation runs the bones and the bodies go with them.
    f.animator->SetFloat("Speed", 1.0f);
    world.Step(10);
    auto* shin = f.bone(B::LeftLowerLeg)->gameObject()->GetComponent<engine::Rigidbody>();
    // A kinematic body has to be carried along by its animated bone, or the ragdoll would start
    // from a stale pose.
    EXPECT_LT(Vector3::Distance(shin->position(), f.bone(B::LeftLowerLeg)->position()), 1e-4f);

    // Caught: the animator stops and the bodies take over, pushed from behind.
    const float upperArm =
        Vector3::Distance(f.bone(B::RightUpperArm)->position(), f.bone(B::RightLowerArm)->position());
    // The animator is stopped before the bodies are released; left running, it would keep writing
    // the bones that physics now has to move.
    f.animator->enabled = false;
    for (auto* b : bodies) {
        std::vector<engine::Collider*> colliders;
        b->GetComponents(colliders);
        for (auto* c : colliders)
            c->enabled = true;
        b->SetIsKinematic(false);
        b->SetUseGravity(true);
        b->SetDetectCollisions(true);
        b->WakeUp();
    }
    auto* chest = f.bone(B::Chest)->gameObject()->GetComponent<engine::Rigidbody>();
    // Applied at the centre of mass, the impulse pushes the chest forward and slightly up without
    // giving it a spin of its own.
    chest->AddForceAtPosition(Vector3(0, 0.65f, 3.5f), chest->worldCenterOfMass(),
                              engine::ForceMode::Impulse);
    const float standingTop = f.body->bounds().max().y;
    // 150 steps of 1/50 s give the body three seconds to fall and settle.
    world.Step(150);
    EXPECT_LT(f.bone(B::Hips)->position().y, 0.35f) << "down on the floor";
    EXPECT_GT(f.LowestPoint(), -0.08f) << "not through it (" << f.LowestPart() << ")";
    EXPECT_LT(f.body->bounds().max().y, standingTop - 0.8f) << "the drawn body lies down with its bones";
    EXPECT_NEAR(Vector3::Distance(f.bone(B::RightUpperArm)->position(), f.bone(B::RightLowerArm)->position()),
                upperArm, 0.03f)
        << "the joints hold the limbs together";
}

TEST(ProceduralHumanoid, AnInstantiatedCopyAnimatesAndDrawsItsOwnBones) {
    TestWorld world(0.1f);
    Figure original;
    GameObject* copy = engine::Instantiate(original.root);
    auto* animator = copy->GetComponent<Animator>();
    auto* body = copy->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(animator->GetBoneTransform(B::Hips)->IsChildOf(copy->transform()));
    // Each bone reference must have been remapped into the copy; one left pointing at the original
    // would make the copy's skin follow the wrong figure.
    for (const auto& bone : body->bones)
        EXPECT_TRUE(bone->IsChildOf(copy->transform()));
    // With its animator off the original stays upright, so any crouch seen in it would have leaked
    // from the copy, and the two drawn bounds must come apart.
    original.animator->enabled = false;
    animator->SetBool("IsCrouching", true);
    world.Step(5);
    EXPECT_LT(animator->GetBoneTransform(B::Hips)->localPosition().y, 0.7f);
    EXPECT_GT(original.bone(B::Hips)->localPosition().y, 0.9f);
    EXPECT_LT(body->bounds().max().y, original.body->bounds().max().y - 0.2f);
}
