/*
 * Checks a walking character by running it in a small simulated world and reading back its speed,
 * position, animator parameters and footstep sound. Each test builds a fresh TestWorld, lets the
 * character settle on a floor through Settled, feeds it keys, the stick or a direct call, steps
 * the world and compares. Input goes through static calls and belongs to no world, so the stick is
 * held by a scoped object and Left Shift is released by hand. The expected numbers assume 60
 * frames a second, which makes one frame of gravity 9.81 / 60, about 0.16 m/s.
 */
#include "game/character/ThirdPersonController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/flow/AudioManager.h"
#include "tests/character/CharacterFixtures.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::VirtualInput;
using namespace character_fixtures;

namespace {

// animator is null when the options ask for none, so a test that turns it off must check before
// using it.
struct Walker {
    ThirdPersonController* locomotion;
    engine::Animator* animator;
    engine::CharacterController* mover;
};

struct WalkerOptions {
    bool animator = true;
    std::string startState = "Locomotion_Stand";
    bool audio = false;
};

// A character standing on a floor at the origin, facing +z, with no camera (the stick's axes are
// world x and z).
Walker WalkerScene(const WalkerOptions& o = {}) {
    Floor();
    if (o.audio) {
        auto* go = GameObject::Create("Audio Manager");
        go->AddComponent<AudioManager>()->footStep = engine::AudioClip::Tone("footStep", 0.5f, 440);
    }
    auto* go = GameObject::Create("Walker");
    auto* mover = Capsule(go, Vector3(0, 0.1f, 0));
    engine::Animator* animator = o.animator ? ContractAnimator(go, o.startState) : nullptr;
    auto* locomotion = go->AddComponent<ThirdPersonController>();
    return {locomotion, animator, mover};
}

// Lets the body settle on the floor.
Walker Settled(TestWorld& world, const WalkerOptions& o = {}) {
    auto walker = world.Build([&] { return WalkerScene(o); });
    // Twenty frames are a third of a second, while a free fall of 0.1 m takes about 0.14 s, so the
    // body is down before a test measures anything.
    world.Step(20);
    EXPECT_TRUE(walker.locomotion->IsGrounded());
    return walker;
}

// Holds the stick for as long as the object lives. Tests create it after Settled so the walker
// settles without input, and the destructor lets go even when an assertion leaves the test early.
struct StickHeld {
    explicit StickHeld(Vector2 deflection) { VirtualInput::HoldStick(deflection); }
    ~StickHeld() { VirtualInput::ReleaseStick(); }
};

}  // namespace

TEST(ThirdPersonController, ADeflectionAbove0Point1MovesAtTheFullStanceSpeed) {
    struct Case {
        float deflection, speed;
    };
    // 0.1 itself counts as no input and 0.11 already gives the full 4 m/s: deflection above the
    // threshold selects walking, it does not scale the speed.
    for (auto c : {Case{0.1f, 0.0f}, Case{0.11f, 4.0f}, Case{0.5f, 4.0f}, Case{1.0f, 4.0f}}) {
        TestWorld world;
        auto walker = Settled(world);
        const Vector3 start = walker.locomotion->transform()->position();
        StickHeld stick(Vector2(0, c.deflection));
        world.Advance(1.0f);
        EXPECT_NEAR(walker.locomotion->CurrentSpeed(), c.speed, 1e-3f) << c.deflection;
        const Vector3 moved = walker.locomotion->transform()->position() - start;
        if (c.speed == 0.0f)
            EXPECT_LT(std::abs(moved.z), 1e-4f);
        else
            EXPECT_GT(moved.z, 3.0f) << c.deflection;
        EXPECT_FALSE(std::isnan(moved.x));
    }
}

TEST(ThirdPersonController, CAndZToggleStancesAndRunOnlySpeedsUpStanding) {
    struct Case {
        const char* what;
        std::vector<std::vector<engine::KeyCode>> frames;  // keys tapped, one frame each
        bool crouching, crawling;
        float runSpeed;  // with Left Shift held
    };
    using K = engine::KeyCode;
    // A repeated key leaves its own stance for standing, the other key switches straight across,
    // and Z wins when both arrive in one frame. Only the standing rows reach 7.5 m/s with Shift
    // held.
    for (const auto& c :
         {Case{"standing", {}, false, false, 7.5f}, Case{"C crouches", {{K::C}}, true, false, 2.5f},
          Case{"C twice stands", {{K::C}, {K::C}}, false, false, 7.5f},
          Case{"Z crawls", {{K::Z}}, false, true, 1.0f},
          Case{"C and Z in one frame crawl", {{K::C, K::Z}}, false, true, 1.0f},
          Case{"C from crawling crouches", {{K::Z}, {K::C}}, true, false, 2.5f},
          Case{"Z from crouching crawls", {{K::C}, {K::Z}}, false, true, 1.0f},
          Case{"Z from crawling stands", {{K::Z}, {K::Z}}, false, false, 7.5f}}) {
        TestWorld world;
        auto walker = Settled(world);
        for (const auto& keys : c.frames) {
            for (auto k : keys)
                Tap(k);
            world.Step();
        }
        EXPECT_EQ(walker.locomotion->IsCrouching(), c.crouching) << c.what;
        EXPECT_EQ(walker.locomotion->IsCrawling(), c.crawling) << c.what;
        engine::Input::FeedKey(K::LeftShift, true);
        StickHeld stick(Vector2(1, 0));
        world.Advance(1.5f);
        EXPECT_NEAR(walker.locomotion->CurrentSpeed(), c.runSpeed, 1e-3f) << c.what;
        const float height = c.crawling ? 0.7f : (c.crouching ? 1.3f : 1.8f);
        EXPECT_NEAR(walker.mover->height(), height, 1e-3f) << c.what;
        // A centre at half the height keeps the capsule's bottom at the feet in each stance:
        // crouching, 0.65 - 1.3 / 2 = 0. A fixed centre would lift the body or sink it into the
        // floor.
        EXPECT_NEAR(walker.mover->center().y, height / 2, 1e-3f) << c.what;
        engine::Input::FeedKey(K::LeftShift, false);
    }
}

TEST(ThirdPersonController, JumpTakesOffAt5Point42OnlyStandingOutsideJumpAndLandStates) {
    struct Case {
        const char* what;
        std::string state;
        engine::KeyCode stance;
        bool animator;
        bool jumps;
    };
    using K = engine::KeyCode;
    for (const auto& c : {Case{"standing", "Locomotion_Stand", K::None, true, true},
                          Case{"without an animator", "", K::None, false, true},
                          Case{"crouching", "Locomotion_Stand", K::C, true, false},
                          Case{"crawling", "Locomotion_Stand", K::Z, true, false},
                          Case{"in the state named Jump", "Jump", K::None, true, false},
                          Case{"in the state named Land", "Land", K::None, true, false},
                          Case{"in a state tagged Land", "Landing Roll", K::None, true, false}}) {
        TestWorld world;
        WalkerOptions options;
        options.animator = c.animator;
        options.startState = c.state;
        auto walker = Settled(world, options);
        if (c.stance != K::None) {
            Tap(c.stance);
            world.Step(30);
        }
        const float feet = walker.locomotion->transform()->position().y;
        Tap(K::Space);
        world.Step();
        const float takeOff = std::sqrt(2.0f * 9.81f * 1.5f);
        if (!c.jumps) {
            // A grounded body keeps a slightly downward vertical speed, so a negative value means
            // the key started no take-off.
            EXPECT_LT(walker.locomotion->VerticalSpeed(), 0.0f) << c.what;
            world.Step(10);
            EXPECT_NEAR(walker.locomotion->transform()->position().y, feet, 1e-3f) << c.what;
            continue;
        }
        EXPECT_NEAR(takeOff, 5.42f, 0.01f);
        // The jump sets 5.42 m/s and the same frame then subtracts one frame of gravity: 5.425 -
        // 0.1635 = 5.261.
        EXPECT_NEAR(walker.locomotion->VerticalSpeed(), takeOff - 9.81f / 60.0f, 1e-3f) << c.what;
        // Moving with the new speed would already raise the feet by 5.42 / 60 = 0.09 m, well
        // outside this tolerance.
        EXPECT_NEAR(walker.locomotion->transform()->position().y, feet, 0.02f)
            << "the frame's move used the vertical speed from before the jump";
        if (walker.animator) {
            EXPECT_TRUE(walker.animator->GetBool("Jump"));
            EXPECT_FALSE(walker.animator->GetBool("Land"));
        }
        float top = feet;
        // The flight lasts about 2 * 5.42 / 9.81 = 1.1 s, so 90 frames cover both the highest
        // point and the landing checked below.
        for (int i = 0; i < 90; ++i) {
            world.Step();
            top = std::max(top, walker.locomotion->transform()->position().y);
        }
        // Half a frame at take-off speed is 5.42 / 120 = 0.045 m, so the tolerance has to allow
        // for the height lost to stepping in whole frames.
        EXPECT_NEAR(top - feet, 1.5f, 0.06f) << c.what;
        EXPECT_TRUE(walker.locomotion->IsGrounded());
    }
}

TEST(ThirdPersonController, SpeedIsTheShareOfTheRunSpeedAndZeroWithAZeroReference) {
    for (float run : {7.5f, 0.0f}) {
        TestWorld world;
        auto walker = Settled(world);
        // runSpeed is only the reference here: Shift is not held, so the walker moves at 4 m/s in
        // both passes. With 7.5 the parameter is 4 / 7.5 = 0.533; with 0 the division has to be
        // avoided, or the animator would receive infinity.
        walker.locomotion->runSpeed = run;
        StickHeld stick(Vector2(0, 1));
        world.Advance(2.0f);
        EXPECT_NEAR(walker.animator->GetFloat("Speed"), run > 0 ? 4.0f / 7.5f : 0.0f, 0.005f) << run;
        EXPECT_TRUE(walker.animator->GetBool("IsGrounded"));
    }
}

TEST(ThirdPersonController, FootstepsLoopWhileWalkingOnTheGroundAndStopWhenDisabled) {
    TestWorld world;
    WalkerOptions options;
    options.audio = true;
    auto walker = Settled(world, options);
    auto* steps = AudioManager::Instance()->FootStepSource();
    EXPECT_FALSE(steps->isPlaying());
    {
        StickHeld stick(Vector2(0, 1));
        world.Advance(1.0f);
        EXPECT_TRUE(steps->isPlaying());
        EXPECT_NEAR(steps->pitch, 0.9f + 0.3f * 4.0f / 7.5f, 1e-3f);
        walker.locomotion->enabled = false;
        // Checked without a step: disabling has to silence the loop itself. Starting again may
        // wait for the next frame.
        EXPECT_FALSE(steps->isPlaying());
        walker.locomotion->enabled = true;
        world.Step();
        EXPECT_TRUE(steps->isPlaying());
    }
    world.Advance(1.0f);
    EXPECT_FALSE(steps->isPlaying()) << "stopped below 0.2 m/s";
}

TEST(ThirdPersonController, AnExternalTraversalHoldsTheBodyAndLandsAfterwards) {
    TestWorld world;
    auto walker = Settled(world);
    // Settling on the floor can already have raised Land; clearing it makes the check at the end
    // speak for the new landing alone.
    walker.animator->ResetTrigger("Land");
    Tap(engine::KeyCode::C);
    world.Step();
    walker.locomotion->BeginExternalTraversal();
    EXPECT_FALSE(walker.locomotion->IsCrouching());
    const Vector3 held = walker.locomotion->transform()->position();
    {
        StickHeld stick(Vector2(0, 1));
        world.Advance(0.5f);
    }
    EXPECT_EQ(walker.locomotion->transform()->position(), held) << "no gravity and no move";
    walker.locomotion->EndExternalTraversal(Vector3(2, 1, 0));
    // The exit velocity is split: the horizontal part becomes the impact, which drag wears down,
    // and y becomes the vertical speed, which gravity works on.
    EXPECT_EQ(walker.locomotion->impact, Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(walker.locomotion->VerticalSpeed(), 1.0f);
    world.Step(60);
    EXPECT_TRUE(walker.locomotion->IsGrounded());
    EXPECT_TRUE(walker.animator->GetBool("Land")) << "grounded before, still a landing";
    EXPECT_GT(walker.locomotion->transform()->position().x, held.x + 0.3f) << "the launch carried it";
}

TEST(ThirdPersonController, AnImpactMovesOnlyAbove0Point2AndDecaysByTheDrag) {
    struct Case {
        float push;
        bool moves;
    };
    for (auto c : {Case{0.15f, false}, Case{3.0f, true}}) {
        TestWorld world;
        auto walker = Settled(world);
        const Vector3 start = walker.locomotion->transform()->position();
        walker.locomotion->AddForce(Vector3(c.push, 0, 0));
        world.Step();
        const float decayed = c.push * (1.0f - 3.0f / 60.0f);
        EXPECT_NEAR(walker.locomotion->impact.x, decayed, 1e-4f) << "ground drag";
        // The move uses the push from before the decay: 3 / 60 = 0.05 m. The decayed 2.85 would
        // give 0.0475, just outside the 0.002 tolerance.
        const float moved = walker.locomotion->transform()->position().x - start.x;
        if (c.moves)
            EXPECT_NEAR(moved, c.push / 60.0f, 2e-3f);
        else
            EXPECT_NEAR(moved, 0.0f, 1e-5f);
    }
}

TEST(ThirdPersonController, InPaintModeItStopsKeepsFallingAndIgnoresJumpAndStances) {
    PaintingFlags flags;
    TestWorld world;
    auto walker = Settled(world);
    StickHeld stick(Vector2(0, 1));
    world.Advance(1.0f);
    SelfPaintingController::PointerModeActive = true;
    Tap(engine::KeyCode::Space);
    Tap(engine::KeyCode::C);
    world.Advance(1.0f);
    EXPECT_NEAR(walker.locomotion->CurrentSpeed(), 0.0f, 1e-3f);
    EXPECT_FALSE(walker.locomotion->IsCrouching());
    EXPECT_LT(walker.locomotion->VerticalSpeed(), 0.0f);
    walker.locomotion->transform()->SetPosition(Vector3(0, 3, 0));
    // Half a second of free fall covers about 1.2 m, which takes the body from 3 m to about 1.8 m,
    // clear of the 2.5 limit.
    world.Step(30);
    EXPECT_LT(walker.locomotion->transform()->position().y, 2.5f) << "gravity still pulls";
}

TEST(ThirdPersonController, ACameraLookingStraightDownGivesNoForwardAndNoNaN) {
    TestWorld world;
    auto walker = Settled(world);
    auto* camera = GameObject::Create("Camera");
    // Pitched by 90 degrees, the camera's forward is (0, -1, 0), which has no horizontal part.
    // Normalising that leftover zero vector by plain division would give NaN, and a NaN position
    // or rotation stays NaN from then on.
    camera->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    walker.locomotion->cameraTransform = camera->transform();
    const Vector3 start = walker.locomotion->transform()->position();
    StickHeld stick(Vector2(0, 1));
    world.Advance(0.5f);
    const Vector3 now = walker.locomotion->transform()->position();
    EXPECT_FALSE(std::isnan(now.x) || std::isnan(now.y) || std::isnan(now.z));
    EXPECT_LT(Vector3::Distance(now, start), 1e-3f);
    EXPECT_FALSE(std::isnan(walker.locomotion->transform()->rotation().w));
}
