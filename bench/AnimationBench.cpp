// Costs of animating one character: skinning the humanoid's body on the CPU after a pose change,
// baking it into a mesh (what the paint ray's collision copy takes), one animator update (pose
// from a blend of two clips, the IK pass and a hand goal), and one analytic two-bone solve.
#include <benchmark/benchmark.h>

#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace engine;

// Aims the right hand at a point ahead, as the player hunter's arm pose does every frame.
class HandGoal final : public Behaviour {
public:
    PLEXO_COMPONENT(HandGoal, 0)

protected:
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, transform()->TransformPoint(Vector3(0.25f, 1.45f, 0.4f)));
        a->SetIKRotation(AvatarIKGoal::RightHand, transform()->rotation());
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    }
};

struct Character {
    LogCapture log;
    Engine engine;
    GameObject* root = content::MakeHumanoid("Robot", nullptr, Color(0.3f, 0.6f, 0.9f, 1), {.gun = true});
    Animator* animator = root->GetComponent<Animator>();
    SkinnedMeshRenderer* body = root->GetComponentInChildren<SkinnedMeshRenderer>();

    Character() {
        root->AddComponent<HandGoal>();
        animator->SetFloat("Speed", 0.75f);  // walk and run blended
        animator->Update(0.0f);
    }
};

void BM_SkinHumanoid(benchmark::State& state) {
    Character c;
    float t = 0.0f;
    for (auto _ : state) {
        // A new pose each time, so every call skins.
        t += 1.0f / 60.0f;
        c.animator->GetBoneTransform(HumanBodyBones::Hips)->SetLocalRotation(Quaternion::Euler(0, t, 0));
        benchmark::DoNotOptimize(c.body->meshToDraw());
    }
    state.SetItemsProcessed(state.iterations() * c.body->sharedMesh()->vertexCount());
}
BENCHMARK(BM_SkinHumanoid)->Unit(benchmark::kMicrosecond);

void BM_BakeHumanoid(benchmark::State& state) {
    Character c;
    Mesh baked("Runtime Self Paint Hit Mesh");
    baked.MarkDynamic();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        c.animator->GetBoneTransform(HumanBodyBones::Hips)->SetLocalRotation(Quaternion::Euler(0, t, 0));
        c.body->BakeMesh(baked);
        benchmark::DoNotOptimize(baked.vertices().data());
    }
}
BENCHMARK(BM_BakeHumanoid)->Unit(benchmark::kMicrosecond);

void BM_AnimatorUpdate(benchmark::State& state) {
    Character c;
    for (auto _ : state)
        c.animator->Update(1.0f / 60.0f);
}
BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);

void BM_TwoBoneSolve(benchmark::State& state) {
    const TwoBoneChain rest{{0.2f, 1.45f, 0},
                            {0.48f, 1.45f, 0},
                            {0.73f, 1.45f, 0.05f},
                            Quaternion::identity(),
                            Quaternion::Euler(0, -10, 0),
                            Quaternion::Euler(0, 90, 0)};
    TwoBoneGoal goal;
    goal.targetPosition = Vector3(0.3f, 1.2f, 0.4f);
    goal.targetRotation = Quaternion::LookRotation(Vector3(0, -0.3f, 1));
    goal.hintPosition = Vector3(0.6f, 1.2f, 0.1f);
    goal.positionWeight = goal.rotationWeight = 1.0f;
    goal.hintWeight = 0.8f;
    for (auto _ : state) {
        TwoBoneChain chain = rest;
        benchmark::DoNotOptimize(goal);
        TwoBoneIK::Solve(chain, goal);
        benchmark::DoNotOptimize(chain);
    }
}
BENCHMARK(BM_TwoBoneSolve)->Unit(benchmark::kNanosecond);

}  // namespace
