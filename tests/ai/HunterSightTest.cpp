// The AI hunter's sight: range, view cone, the close reveal, the seven sample points and what
// blocks them. The hunter stands dormant at the origin facing +z, its eye 1.55 m up; the hiders'
// box centres are 0.9 m up.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/physics/Physics.h"
#include "game/ai/HunterBrain.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
using hunter_test::Block;
using hunter_test::Hunter;
using hunter_test::LayerHider;
using hunter_test::MakeHunter;

namespace {

constexpr float kDrop = 0.65f;  // eye height 1.55 above the box centre at 0.9

// Feet of a hider whose box centre lies `distance` from the eye, `degrees` right of +z.
Vector3 FeetAt(float distance, float degrees) {
    const float flat = std::sqrt(distance * distance - kDrop * kDrop);
    const float a = degrees * engine::Mathf::Deg2Rad;
    return Vector3(flat * std::sin(a), 0.0f, flat * std::cos(a));
}

bool Sees(Hunter& h, HiderTarget* hider) {
    Vector3 point;
    return h.brain->TryGetVisiblePoint(hider, point);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(HunterSight, RangeAndViewConeFromTheBoxCentre) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        float distance, degrees;
        bool seen;
    };
    const Case cases[] = {
        {"19.9 m ahead", 19.9f, 0.0f, true},
        {"20.1 m ahead", 20.1f, 0.0f, false},
        {"25 m ahead", 25.0f, 0.0f, false},
        {"62 degrees right", 10.0f, 62.0f, true},
        {"63 degrees right", 10.0f, 63.0f, false},
        {"62 degrees left", 10.0f, -62.0f, true},
        {"63 degrees left", 10.0f, -63.0f, false},
        {"behind, 1 m from the eye", 1.0f, 180.0f, true},
        {"behind, 2 m from the eye", 2.0f, 180.0f, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, hider] = world.Build([&c] {
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_pair(made, LayerHider("Hider Stand", FeetAt(c.distance, c.degrees)));
        });
        EXPECT_EQ(Sees(h, hider), c.seen) << c.what;
    }
}

TEST(HunterSight, AVerticalLimitRejectsAHiderFarBelowWhileTheDefaultNeverDoes) {
    hunter_test::Hooks hooks;
    for (float verticalFieldOfView : {180.0f, 30.0f}) {
        TestWorld world;
        auto [h, hider] = world.Build([] {
            Hunter made = MakeHunter({0, 0, 0}, false);
            // The centre 5.65 m below the eye and 10 m ahead: 29.5 degrees down.
            return std::make_pair(made, LayerHider("Hider Sit", {0, -5, 10}));
        });
        h.brain->verticalFieldOfView = verticalFieldOfView;
        EXPECT_EQ(Sees(h, hider), verticalFieldOfView > 100.0f) << verticalFieldOfView;
    }
}

TEST(HunterSight, TheFirstClearSampleInTheFixedOrderIsTheVisiblePoint) {
    hunter_test::Hooks hooks;
    // A capsule 0.35 m wide and 1.8 m tall: half extents (0.35, 0.9, 0.35).
    const float v = 0.78f * 0.9f, s = 0.65f * 0.35f;
    const Vector3 c(0, 0.9f, 8);
    // Seen from the eye on the +z axis the sample side is +x, the eye's right.
    const std::vector<Vector3> samples = {c,
                                          c + Vector3(0, v, 0),
                                          c - Vector3(0, 0.7f * v, 0),
                                          c + Vector3(s, 0, 0),
                                          c - Vector3(s, 0, 0),
                                          c + Vector3(0.65f * s, 0.55f * v, 0),
                                          c + Vector3(-0.65f * s, 0.55f * v, 0)};
    const Vector3 eye(0, 1.55f, 0);
    for (size_t blocked = 0; blocked <= samples.size(); ++blocked) {
        TestWorld world;
        auto [h, hider] = world.Build([&] {
            Hunter made = MakeHunter({0, 0, 0}, false);
            // A small cube half way along the ray to each blocked sample stops that ray only.
            for (size_t i = 0; i < blocked; ++i)
                Block("Pebble", (eye + samples[i]) * 0.5f, Vector3(0.04f, 0.04f, 0.04f));
            return std::make_pair(made, LayerHider("Hider Hands", {0, 0, 8}));
        });
        Vector3 point;
        const bool seen = h.brain->TryGetVisiblePoint(hider, point);
        if (blocked == samples.size()) {
            EXPECT_FALSE(seen) << "every sample blocked";
            continue;
        }
        ASSERT_TRUE(seen) << blocked << " blocked";
        EXPECT_NEAR(Vector3::Distance(point, samples[blocked]), 0.0f, 1e-3f) << blocked << " blocked";
    }
}

TEST(HunterSight, AnotherHiderInFrontBlocksAndTheHuntersOwnCollidersNeverDo) {
    hunter_test::Hooks hooks;
    TestWorld world;
    struct Scene {
        Hunter h;
        HiderTarget* near;
        HiderTarget* far;
    };
    Scene scene = world.Build([] {
        Hunter made = MakeHunter({0, 0, 0}, false);
        // A box of the hunter's own, right in front of its eye.
        GameObject* shield = GameObject::Create("Shield", made.go->transform());
        shield->transform()->SetLocalPosition(Vector3(0, 1.5f, 0.6f));
        shield->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.5f, 1.5f, 0.1f));
        return Scene{made, LayerHider("Hider Sit", {0, 0, 4}), LayerHider("Hider Stand", {0, 0, 8})};
    });
    Vector3 point;
    EXPECT_TRUE(scene.h.brain->TryGetVisiblePoint(scene.near, point)) << "through its own shield";
    EXPECT_FALSE(scene.h.brain->TryGetVisiblePoint(scene.far, point)) << "behind the other hider";
}

TEST(HunterSight, NothingComesOutNaNOnASharedSpotOrStraightAbove) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        Vector3 feet;
        bool seen;
    };
    // The box centre on the eye itself; 5 m straight above it (the side falls back to the
    // hunter's right).
    const Case cases[] = {{"on the eye", {0, 0.65f, 0}, false}, {"straight above", {0, 5.65f, 0}, true}};
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, hider] = world.Build([&c] {
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_pair(made, LayerHider("Hider Stand", c.feet));
        });
        Vector3 point(1, 2, 3);
        EXPECT_EQ(h.brain->TryGetVisiblePoint(hider, point), c.seen) << c.what;
        EXPECT_TRUE(Finite(point)) << c.what;
    }
}
