/*
 * Spawns hunter bullets into small collider scenes and checks their look, flight, end, effects and
 * trace. The helpers build walls, hiders and effect templates, and a shot then flies as the
 * TestWorld is stepped. Results are read from the objects left in the scene, the caught state of
 * hiders and the "shot" and "shot_end" events. The templates given to ConfigureVfx are shared by
 * the shots that follow, so they have to be set before the shot they should affect. A
 * TraceRecorder likewise has to exist before the event it should see.
 */
#include "game/ai/HunterProjectile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Names.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameStartup.h"
#include "game/ai/HiderTarget.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Constructed ahead of the TestWorld in every test here, so the start-up hooks are registered
// before a world exists.
struct Hooks {
    Hooks() { RegisterGameStartupHooks(); }
};

const Color kYellow(1, 0.8f, 0.12f, 1);

// `size` is the full extent about `center`: the default 0.2 m depth puts the near face 0.1 m
// before the centre's z.
GameObject* Wall(const char* name, Vector3 center, Vector3 size = Vector3(4, 4, 0.2f)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

// A hider standing at `feet`: its capsule on a child object, as a character's body would be.
HiderTarget* Hider(const char* name, Vector3 feet) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(feet);
    // The collider sits on a child while HiderTarget sits on the root, so a hit has to be led back
    // to the parent. The trace shows both: "hit" names this body and "hider" the root.
    GameObject* body = GameObject::Create("Hider Body", go->transform());
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    // Centre at 0.9 with height 1.8 puts the bottom at the feet. Shots at y 1 or 1.2 meet the
    // straight side, so the surface lies 0.35 m before the hider's z.
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    return go->AddComponent<HiderTarget>();
}

// Fixes the radius at 0.075 m and the mask at all layers. With the defaults a shot could fly 18 *
// 3 = 54 m, so in these scenes it ends by a hit unless a test shortens its life.
HunterProjectile* Shoot(Vector3 from, Vector3 direction, Transform* owner = nullptr, float lifetime = 3.0f,
                        float speed = 18.0f) {
    return HunterProjectile::Spawn(from, direction, speed, 0.075f, lifetime, kYellow, owner, ~0);
}

// Builds an inactive effect template from pairs of duration and start lifetime. The first pair
// goes on the root and each further one on an inactive child; an empty list leaves an object
// without particles.
GameObject* Effect(const char* name, std::vector<std::pair<float, float>> systems) {
    GameObject* go = GameObject::Create(name);
    for (size_t i = 0; i < systems.size(); ++i) {
        GameObject* part = i == 0 ? go : GameObject::Create("Part", go->transform());
        auto* ps = part->AddComponent<engine::ParticleSystem>();
        ps->main.loop = false;
        ps->main.playOnAwake = false;
        ps->main.duration = systems[i].first;
        ps->main.startLifetime = systems[i].second;
        // World space, no play on awake and inactive parts are the reverse of what the template
        // test expects of a bullet's copy, so each of those changes can be seen there.
        ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        if (i > 0) part->SetActive(false);
    }
    go->SetActive(false);
    return go;
}

// Inactive objects count, so an effect template adds one to the number of its copies. Objects
// already being destroyed do not count, even if they are still found.
int Count(const char* name) {
    int n = 0;
    for (Transform* t : engine::FindObjectsOfType<Transform>(true))
        if (t->gameObject()->name() == name && !t->gameObject()->IsDestroying()) ++n;
    return n;
}

}  // namespace

TEST(HunterProjectile, SpawnMakesATintedSphereOfTheSweptDiameterFlyingAlongTheDirection) {
    Hooks hooks;
    TestWorld world;
    Transform* shooter = GameObject::Create("Shooter")->transform();
    struct Case {
        Vector3 direction, flight;
    };
    // A zero direction, and one only 0.017 long, fall back to forward. (3, 0, 4) has length 5 and
    // is normalised to (0.6, 0, 0.8), so the speed stays 18 whatever the length given.
    for (Case c :
         {Case{Vector3(0, 0, 0), Vector3::forward()}, Case{Vector3(0.01f, 0.01f, 0.01f), Vector3::forward()},
          Case{Vector3(3, 0, 4), Vector3(0.6f, 0, 0.8f)}}) {
        HunterProjectile* p =
            HunterProjectile::Spawn({1, 2, 3}, c.direction, 18, 0.1f, 3, kYellow, shooter, 5);
        GameObject* body = p->gameObject();
        EXPECT_EQ(body->name(), "Hunter Bullet");
        EXPECT_EQ(body->transform()->position(), Vector3(1, 2, 3));
        EXPECT_LT(Vector3::Distance(p->Velocity(), c.flight * 18.0f), 1e-4f);
        EXPECT_LT(Vector3::Distance(body->transform()->forward(), c.flight), 1e-4f);
        // Twice the radius of 0.1, because the scale sets the sphere's diameter.
        EXPECT_EQ(body->transform()->localScale(), Vector3(0.2f, 0.2f, 0.2f));
        EXPECT_EQ(body->GetComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(p->Owner(), shooter);
        EXPECT_EQ(p->CollisionMask(), 5);
        EXPECT_FLOAT_EQ(p->DestroyTime(), engine::Time::time() + 3.0f);
        auto* renderer = body->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(p->BulletMaterial(), nullptr);
        EXPECT_EQ(renderer->material(), p->BulletMaterial());
        EXPECT_NE(p->BulletMaterial(), engine::Primitives::DefaultMaterial()) << "a copy of its own";
        EXPECT_EQ(p->BulletMaterial()->name(), "Hunter Bullet Material");
        EXPECT_EQ(p->BulletMaterial()->color(), kYellow);
        // The tint must stay on the bullet's own copy: colouring the shared default material would
        // recolour whatever else uses it.
        EXPECT_NE(engine::Primitives::DefaultMaterial()->color(), kYellow);
        engine::Destroy(body);
    }
}

TEST(HunterProjectile, ATemplateBodyKeepsItsLookAndOnlyItsOwnColliderIsSwitchedOff) {
    Hooks hooks;
    TestWorld world;
    GameObject* body = Effect("Tracer", {{0.5f, 0.3f}, {0.5f, 0.3f}});
    body->AddComponent<engine::SphereCollider>();
    GameObject* glow = GameObject::Create("Glow", body->transform());
    glow->AddComponent<engine::SphereCollider>();
    // The arguments are the hit effect, the muzzle effect and the bullet body; null leaves that
    // one out.
    HunterProjectile::ConfigureVfx(nullptr, nullptr, body);
    HunterProjectile* p = Shoot({0, 1, 0}, {0, 0, 1});
    GameObject* copy = p->gameObject();
    EXPECT_NE(copy, body);
    EXPECT_EQ(copy->name(), "Hunter Bullet");
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->localScale(), Vector3::one()) << "a template is never scaled";
    EXPECT_FALSE(copy->GetComponent<engine::Collider>()->enabled);
    EXPECT_TRUE(copy->transform()->Find("Glow")->gameObject()->GetComponent<engine::Collider>()->enabled);
    // No tinted material is made when a template supplies the look.
    EXPECT_EQ(p->BulletMaterial(), nullptr);
    for (auto* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        EXPECT_TRUE(ps->gameObject()->activeInHierarchy());
        // The template does not play on awake, so the copy's systems must have been started by the
        // spawn, after the inactive part was switched on.
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(ps->main.simulationSpace, engine::ParticleSystemSimulationSpace::Local);
        EXPECT_EQ(ps->main.cullingMode, engine::ParticleSystemCullingMode::AlwaysSimulate);
    }
    EXPECT_FALSE(body->activeSelf()) << "the template itself is left alone";
}

TEST(HunterProjectile, FliesStraightOnScaledTimeAndExpiresBeforeItWouldHit) {
    Hooks hooks;
    TestWorld world(0.05f);
    // Steps of 0.05 s at 10 m/s move it 0.5 m each, and the 1 s of life is 20 steps.
    HunterProjectile* p = Shoot({0, 1, 0}, {0, 0, 1}, nullptr, 1.0f, 10.0f);
    world.Step();
    EXPECT_LT(Vector3::Distance(p->transform()->position(), Vector3(0, 1, 0.5f)), 1e-4f);

    // A frame of no time neither moves it nor sweeps.
    engine::Time::SetTimeScale(0.0f);
    // These frames use up no life either: the expiry is held in scaled time, and the count of
    // steps below goes on from the one already flown.
    world.Step(3);
    EXPECT_LT(Vector3::Distance(p->transform()->position(), Vector3(0, 1, 0.5f)), 1e-4f);
    engine::Time::SetTimeScale(1.0f);

    // Expiry is tested first: in the frame it reaches its end it does not hit what lies ahead.
    HiderTarget* hider = Hider("Hider", {0, 0, 10.6f});
    TraceRecorder trace;
    world.Step(18);  // 0.95 s of flight: 9.5 m
    ASSERT_EQ(Count("Hunter Bullet"), 1);
    world.Step();
    EXPECT_EQ(Count("Hunter Bullet"), 0);
    EXPECT_FALSE(hider->IsCaught());
    const auto ends = trace.Events("shot_end");
    ASSERT_EQ(ends.size(), 1u);
    // An expired shot still records its end, with empty names for what it struck.
    EXPECT_EQ(ends[0]["hit"], "");
    EXPECT_EQ(ends[0]["hider"], "");
    EXPECT_EQ(ends[0]["caught"], false);

    // A zero velocity never moves and expires on time.
    HunterProjectile* still =
        HunterProjectile::Spawn({5, 1, 0}, {0, 0, 1}, 0.0f, 0.075f, 0.5f, kYellow, nullptr, ~0);
    // 0.45 s, just short of the 0.5 s of life. The two steps that follow reach 0.55 s, past the
    // end with room for rounding.
    world.Step(9);
    EXPECT_EQ(still->transform()->position(), Vector3(5, 1, 0));
    world.Step(2);
    EXPECT_EQ(Count("Hunter Bullet"), 0);
}

// The shield at z 1 belongs to the shooter's hierarchy, the hider stands at z 4 and the wall at z
// 8. An owned shot passes the shield and stops at whichever comes next. Without an owner the
// shield is a collider like any other.
TEST(HunterProjectile, StopsAtTheFirstColliderOutsideItsShooterAndCatchesOnlyHidersInPlay) {
    Hooks hooks;
    struct Case {
        const char* name;
        bool owned;  // the shooter's own collider lies in front and the shot is its
        bool hiderCaughtBefore;
        bool hiderInFront;  // a hider before the wall
        const char* hit;
        bool caught;
    };
    const Case cases[] = {
        {"owner's collider passed over", true, false, true, "Hider Body", true},
        {"no owner: the shooter's collider stops it", false, false, true, "Shooter Shield", false},
        {"a caught hider stops it without a catch", true, true, true, "Hider Body", false},
        {"a wall stops it", true, false, false, "Wall", false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        TraceRecorder trace;
        GameObject* shooter = GameObject::Create("Shooter");
        GameObject* shield = Wall("Shooter Shield", {0, 1, 1}, {1, 1, 0.1f});
        shield->transform()->SetParent(shooter->transform());
        // The other place is 5 m to the side, clear of the shot's line, so the wall is met first.
        HiderTarget* hider = Hider("Hider", c.hiderInFront ? Vector3(0, 0, 4) : Vector3(5, 0, 4));
        Wall("Wall", {0, 1, 8});
        // Before the handler is added below, so this catch is not counted and `catches` holds only
        // what the shot does.
        if (c.hiderCaughtBefore) hider->Catch();
        int catches = 0;
        HiderTarget::KnockedDown().Add([&catches](HiderTarget*) { ++catches; });

        Shoot({0, 1, 0}, {0, 0, 1}, c.owned ? shooter->transform() : nullptr);
        world.Advance(1.0f);
        EXPECT_EQ(Count("Hunter Bullet"), 0) << c.name;
        EXPECT_EQ(catches, c.caught ? 1 : 0) << c.name;
        const auto ends = trace.Events("shot_end");
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0]["hit"], c.hit) << c.name;
        EXPECT_EQ(ends[0]["caught"], c.caught) << c.name;
        // The hider is named even when it was caught before: "hider" tells whose body was struck,
        // "caught" whether this shot did it.
        EXPECT_EQ(ends[0]["hider"],
                  std::string(c.hiderInFront && std::string(c.hit) == "Hider Body" ? "Hider" : ""))
            << c.name;
        EXPECT_EQ(ends[0]["owner"], c.owned ? "Shooter" : "") << c.name;
    }
}

// The shot begins on the capsule's axis, 0.35 m inside its surface. There is no surface ahead to
// enter, so the overlap at the start has to count as a hit.
TEST(HunterProjectile, AShotStartingInsideAHiderCatchesIt) {
    Hooks hooks;
    TestWorld world;
    HiderTarget* hider = Hider("Hider", {0, 0, 0});
    Shoot({0, 1, 0}, {0, 0, 1});
    world.Step();
    EXPECT_TRUE(hider->IsCaught());
    EXPECT_EQ(Count("Hunter Bullet"), 0);
}

// The expected lifetimes fit the longest duration plus start lifetime plus 0.25 s, but at least
// 1.25 s: 0.5 + 0.3 + 0.25 = 1.05 is raised to 1.25, and 2 + 1.5 + 0.25 = 3.75 stands. The system
// on an inactive child counts too.
TEST(HunterProjectile, EffectsSitOffTheSurfaceAndLiveAsLongAsTheirParticles) {
    Hooks hooks;
    TestWorld world(0.05f);
    struct Lifetime {
        std::vector<std::pair<float, float>> systems;
        float seconds;
    };
    for (const Lifetime& l : {Lifetime{{}, 1.25f}, Lifetime{{{0.5f, 0.3f}}, 1.25f},
                              Lifetime{{{2.0f, 1.5f}}, 3.75f}, Lifetime{{{0.5f, 0.3f}, {2.0f, 1.5f}}, 3.75f}})
        EXPECT_FLOAT_EQ(HunterProjectile::GetEffectLifetime(Effect("Effect", l.systems)), l.seconds);
    EXPECT_FLOAT_EQ(HunterProjectile::GetEffectLifetime(nullptr), 1.25f);

    GameObject* hit = Effect("Hit Effect", {{2.0f, 1.5f}});
    GameObject* muzzle = Effect("Muzzle Effect", {{0.5f, 0.3f}});
    HunterProjectile::ConfigureVfx(hit, muzzle, nullptr);
    Wall("Wall", {0, 1, 5});  // its near face at z 4.9
    Shoot({0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(Count("Muzzle Effect"), 2) << "the template and its copy at the muzzle";
    // The bullet's front touches the wall when its centre has gone 4.9 - 0.075 = 4.825 m, about
    // 0.27 s after the shot, so the impact lies well inside this half second.
    world.Advance(0.5f);
    ASSERT_EQ(Count("Hit Effect"), 2);
    GameObject* copy = nullptr;
    for (Transform* t : engine::FindObjectsOfType<Transform>(true))
        if (t->gameObject()->name() == "Hit Effect" && t->gameObject() != hit) copy = t->gameObject();
    ASSERT_NE(copy, nullptr);
    // The effect is set 0.08 m off the wall along its normal and, as the next check shows, faces
    // back along it.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), Vector3(0, 1, 4.9f - 0.08f)), 1e-3f);
    EXPECT_LT(Vector3::Distance(copy->transform()->forward(), Vector3(0, 0, -1)), 1e-3f);
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(Count("Muzzle Effect"), 2) << "1.25 s not over yet";
    // Now 1.5 s after the shot, past the 1.25 s of the muzzle effect.
    world.Advance(1.0f);
    EXPECT_EQ(Count("Muzzle Effect"), 1);
    world.Advance(2.0f);
    EXPECT_EQ(Count("Hit Effect"), 2) << "3.23 s after the impact";
    world.Advance(0.6f);
    EXPECT_EQ(Count("Hit Effect"), 1) << "3.75 s after the impact";
}

TEST(HunterProjectile, ReleasesItsMaterialCopyWithItsObject) {
    Hooks hooks;
    TestWorld world;
    // Weak, so the test itself does not keep the material alive and can see when the last owner
    // lets go.
    std::weak_ptr<engine::Material> copy;
    {
        HunterProjectile* p = Shoot({0, 1, 0}, {0, 0, 1}, nullptr, 0.2f);
        copy = p->BulletMaterial();
    }
    ASSERT_FALSE(copy.expired());
    world.Advance(0.5f);
    EXPECT_TRUE(copy.expired());

    // Destroyed from outside, as the end of the match does: released too, and no end of shot traced.
    TraceRecorder trace;
    HunterProjectile* p = Shoot({0, 1, 0}, {0, 0, 1});
    copy = p->BulletMaterial();
    engine::Destroy(p->gameObject());
    // The destruction takes effect as the world steps, so the release is checked only after it.
    world.Step();
    EXPECT_TRUE(copy.expired());
    EXPECT_TRUE(trace.Events("shot_end").empty());
    // Shows that the recorder was running, which gives the empty "shot_end" list its meaning.
    ASSERT_EQ(trace.Events("shot").size(), 1u);
}

TEST(HunterProjectile, TracesEachShotAndWhereItEnded) {
    Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    GameObject* shooter = GameObject::Create("Hunter AI");
    HiderTarget* hider = Hider("Hider Sit", {0, 0, 6});
    // The direction has length 2 and is traced as a unit vector below.
    Shoot({0, 1.2f, 0}, {0, 0, 2}, shooter->transform());
    world.Advance(1.0f);
    ASSERT_TRUE(hider->IsCaught());
    const auto shots = trace.Events("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["obj"], "Hunter Bullet");
    EXPECT_EQ(shots[0]["owner"], "Hunter AI");
    // Exact comparison: 1.2f widened to double is about 1.20000005, so this holds only because the
    // trace writes the shortened number.
    EXPECT_EQ(shots[0]["pos"], nlohmann::json::parse("[0.0, 1.2, 0.0]"));
    EXPECT_EQ(shots[0]["dir"], nlohmann::json::parse("[0.0, 0.0, 1.0]"));
    const auto ends = trace.Events("shot_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["hit"], "Hider Body");
    EXPECT_EQ(ends[0]["hider"], "Hider Sit");
    EXPECT_EQ(ends[0]["caught"], true);
    // The tolerance is a little over the 0.075 m radius, so both the point of contact at 5.65 and
    // the bullet's centre at 5.575 would fit.
    EXPECT_NEAR(ends[0]["pos"][2].get<double>(), 6.0 - 0.35, 0.08);
}
