// The AI hiders' whistles: the first soon after the hunter comes near, then a steady rhythm on
// real time, silence while the hunter is paused or away and once the hider is caught, and the
// hunter told of each whistle. The hunter hunts standing still, blind and deaf to the hider
// 10 m behind it, so that only the whistles reach it.
#include "game/ai/HiderWhistleEmitter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ai/HunterBrain.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::Vector3;
using hunter_test::Hunter;
using hunter_test::LayerHider;
using hunter_test::MakeHunter;

namespace {

// Slack for upper bounds: 0.2 s plus one and a half sixtieths makes 0.225 s, so a first delay of
// at most 1.1 s may be heard as late as 1.325 s.
constexpr double kCheck = 0.2 + 1.5 / 60.0;  // a whistle waits for the next check

struct Scene {
    Hunter h;
    HiderTarget* hider = nullptr;
    HiderWhistleEmitter* emitter = nullptr;
};

// The hider and its emitter are made inside the world's build callback. The hunter's speed and
// mask are changed only after that returns, but before a test advances the world.
Scene Build(TestWorld& world, Vector3 feet = {0, 0, -10}) {
    Scene s = world.Build([feet] {
        hunter_test::Slab("Ground", -25, 25, -25, 25);
        hunter_test::Bake();
        Scene made{MakeHunter({0, 0, 0}, true)};
        made.hider = LayerHider("Hider Sit", feet);
        made.emitter = made.hider->gameObject()->AddComponent<HiderWhistleEmitter>();
        return made;
    });
    // Zero speed keeps the distance between the two fixed, which the checks on distance and
    // audible range rely on.
    s.h.agent->speed = 0.0f;
    s.h.brain->hiderMask = 0;
    return s;
}

// Takes the real-time stamp of each matching event in trace order, so gaps between neighbours can
// be compared whatever the time scale.
std::vector<double> RealTimes(const TraceRecorder& trace, const std::string& ev) {
    std::vector<double> out;
    for (const auto& e : trace.Events(ev))
        out.push_back(e["rt"].get<double>());
    return out;
}

}  // namespace

TEST(HiderWhistleEmitter, AFirstWhistleSoonThenOneEveryFewSecondsOfRealTime) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        bool reversed;
        float timeScale;
    };
    const Case cases[] = {
        {"as set", false, 1.0f}, {"bounds reversed", true, 1.0f}, {"half speed", false, 0.5f}};
    for (const Case& c : cases) {
        TestWorld world;
        TraceRecorder trace;
        // Read before the scene exists, so the first delay is counted from no later than the
        // emitter's creation.
        const double start = engine::Time::realtimeSinceStartup();
        Scene s = Build(world);
        // The bounds are swapped but the expectations below stay the same, so the emitter must
        // accept a range in either order.
        if (c.reversed) {
            s.emitter->firstWhistleDelay = {1.1f, 0.25f};
            s.emitter->whistleInterval = {7.5f, 4.5f};
        }
        engine::Time::SetTimeScale(c.timeScale);
        world.Advance(40.0f);
        const std::vector<double> whistles = RealTimes(trace, "whistle");
        // Five is certain even at the slowest: 1.325 s for the first, then four gaps of at most
        // 7.725 s, gives 32.225 s of the 40.
        ASSERT_GE(whistles.size(), 5u) << c.what;
        EXPECT_GE(whistles[0] - start, 0.25 - 1e-3) << c.what;
        EXPECT_LE(whistles[0] - start, 1.1 + kCheck) << c.what;
        for (size_t i = 1; i < whistles.size(); ++i) {
            EXPECT_GE(whistles[i] - whistles[i - 1], 4.5 - 1e-3) << c.what;
            EXPECT_LE(whistles[i] - whistles[i - 1], 7.5 + kCheck) << c.what;
        }
        const auto first = trace.Events("whistle")[0];
        EXPECT_EQ(first["obj"], "Hider Sit");
        // Distance runs to the hider's aim point, not its feet.
        EXPECT_NEAR(first["dist"].get<double>(), Vector3::Distance(s.h.Position(), s.hider->AimPoint()),
                    0.01);
        // No audio service here: the hunter hears every whistle all the same.
        EXPECT_EQ(trace.Strings("heard", "kind").size(), whistles.size()) << c.what;
        EXPECT_EQ(trace.Events("sound").size(), 0u);
    }
}

TEST(HiderWhistleEmitter, TheAudibleDistanceItselfCountsAsNear) {
    hunter_test::Hooks hooks;
    for (float beyond : {0.0f, 0.01f}) {
        TestWorld world;
        TraceRecorder trace;
        Scene s = Build(world, {0, 0, -20});
        // Range is set from the measured distance: equal to it the hider must whistle, 1 cm short
        // of it the hider must stay silent. Two seconds suffice, as a first whistle is due within
        // 1.325 s.
        s.emitter->audibleDistance = Vector3::Distance(s.h.Position(), s.hider->AimPoint()) - beyond;
        world.Advance(2.0f);
        EXPECT_EQ(trace.Events("whistle").empty(), beyond > 0.0f) << beyond << " m beyond";
    }
}

TEST(HiderWhistleEmitter, SilentWhileTheHunterIsPausedWithANewFirstDelayAfter) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Scene s = Build(world);
    world.Advance(2.0f);
    // Exactly one: the first comes within 1.325 s, and a second cannot come before 0.25 + 4.5 =
    // 4.75 s.
    ASSERT_EQ(trace.Events("whistle").size(), 1u);
    s.h.brain->SetPaused(true);
    world.Advance(20.0f);
    EXPECT_EQ(trace.Events("whistle").size(), 1u) << "no whistle while paused";
    // Infinity means nothing is scheduled, so no overdue whistle is left waiting for the end of
    // the pause.
    EXPECT_EQ(s.emitter->NextWhistleTime(), std::numeric_limits<float>::infinity());
    const double resumed = engine::Time::realtimeSinceStartup();
    s.h.brain->SetPaused(false);
    world.Advance(2.0f);
    const std::vector<double> whistles = RealTimes(trace, "whistle");
    ASSERT_EQ(whistles.size(), 2u);
    // The lower bound rules out an overdue whistle at the next check, at most 0.225 s after
    // resuming; the 2 s window rules out a full interval of 4.5 s or more.
    EXPECT_GE(whistles[1] - resumed, 0.25 - 1e-3);
    EXPECT_LE(whistles[1] - resumed, 1.1 + kCheck);
}

TEST(HiderWhistleEmitter, ACaughtHiderNeverWhistlesAgain) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Scene s = Build(world);
    world.Advance(2.0f);
    ASSERT_EQ(trace.Events("whistle").size(), 1u);
    s.hider->Catch();
    world.Advance(30.0f);
    EXPECT_EQ(trace.Events("whistle").size(), 1u);
}

TEST(HiderWhistleEmitter, NobodyWhistlesForAHunterThatDoesNotHunt) {
    hunter_test::Hooks hooks;
    TestWorld world;
    TraceRecorder trace;
    Scene s = Build(world);
    s.h.brain->startHunting = false;
    world.Advance(20.0f);
    EXPECT_TRUE(trace.Events("whistle").empty());
    // The hider is 10 m away, near enough to whistle in the other tests, yet it does not count as
    // near while the hunter is not hunting.
    EXPECT_FALSE(s.emitter->HunterWasNearby());
}
