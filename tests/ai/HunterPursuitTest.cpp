// The AI hunter's investigation, chase and attack on small baked floors: deadlines and search
// points, the chase's stopping distance and repath spacing, losing a target, the attack's
// timers, the shot, and facing the point it aims at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterBrain.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Vector3;
using hunter_test::Hunter;
using hunter_test::LayerHider;
using hunter_test::MakeHunter;
using State = HunterBrain::HunterState;

namespace {

// A 40 m square floor centred on the origin. The slab must exist before the bake, and both come
// before the hunter is made, so that its agent starts on a baked floor.
void BigFloor() {
    hunter_test::Slab("Ground", -20, 20, -20, 20);
    hunter_test::Bake();
}

// Starts the hunt and runs one frame, so the brain is already patrolling when the test gives it a
// stimulus. With `still` the agent's speed is zeroed before that frame: the states go on changing,
// but the hunter keeps its place and the distances in the test stay exact.
void Release(TestWorld& world, Hunter& h, bool still) {
    if (still) h.agent->speed = 0.0f;
    h.brain->startHunting = true;
    world.Step();
}

// Height is left out because the whistle's centre is 0.9 m up while the agent's destinations lie
// on the floor; a full 3D distance would count that difference against the search radius.
float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The game times of one kind of event, in the order they were traced. They stay doubles so that
// differences between two of them can be compared with tolerances as small as 1e-4.
std::vector<double> Times(const TraceRecorder& trace, const std::string& ev) {
    std::vector<double> out;
    for (const auto& e : trace.Events(ev))
        out.push_back(e["t"].get<double>());
    return out;
}

}  // namespace

TEST(HunterInvestigation, TheDeadlineAllowsForThePathAndTheScans) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        float centreZ;
        float allowance;
    };
    // A corridor along z: 20 m of path gives 20 / 2.35 + 2 + 3 x 1.8; close by the 5 s floor.
    const Case cases[] = {{"20 m of path", 8.0f, 15.91f}, {"3 m of path", -9.0f, 10.4f}};
    // The short case worked out: 3 m gives 3 / 2.35 + 2 = 3.28 s, less than the 5 s floor, so the
    // travel part becomes 5 s and the three scans add 5.4 s, 10.4 s in all. A fresh world for each
    // case keeps the first investigation out of the second.
    for (const Case& c : cases) {
        TestWorld world;
        Hunter h = world.Build([] {
            hunter_test::Slab("Corridor", -2, 2, -14, 14);
            hunter_test::Bake();
            return MakeHunter({0, 0, -12}, false);
        });
        Release(world, h, true);
        h.brain->HearWhistle(h.bystander, {0, 0.9f, c.centreZ}, 500.0f);
        ASSERT_EQ(h.brain->State(), State::InvestigateTravel) << c.what;
        // The deadline is a point in game time, so the current time is taken off to get the
        // allowance. No frame runs between the whistle and this line, which means that the whole
        // allowance is still left.
        EXPECT_NEAR(h.brain->PauseShiftedTimers().stateDeadline - engine::Time::time(), c.allowance, 0.05f)
            << c.what;
    }
}

TEST(HunterInvestigation, ItSearchesThreePointsAroundTheCentreThenPatrols) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        BigFloor();
        return MakeHunter({0, 0, 0}, false);
    });
    Release(world, h, false);
    const Vector3 centre(6, 0.9f, 4);
    h.brain->HearWhistle(h.bystander, centre, 500.0f);
    std::vector<Vector3> searchPoints;
    std::vector<float> scanStarts;
    // Read after the whistle, so the first change the loop can see is the one from travelling to
    // the centre into the first scan.
    State previous = h.brain->State();
    // The loop ends with the return to the patrol; the limit of 1200 frames, 20 s, only keeps a
    // hunter that never returns from hanging the test.
    for (int i = 0; i < 60 * 20 && h.brain->State() != State::PatrolTravel; ++i) {
        world.Step();
        const State now = h.brain->State();
        // Only the frame of the change counts, not each frame spent in the scan, so there is one
        // start for each scan.
        if (now == State::InvestigateSearch && previous != now) scanStarts.push_back(engine::Time::time());
        // Going from a scan back to travelling means a new search point was chosen. The agent's
        // destination is read in that same frame, before a later point can replace it.
        if (now == State::InvestigateTravel && previous == State::InvestigateSearch)
            searchPoints.push_back(h.agent->destination());
        previous = now;
    }
    ASSERT_EQ(searchPoints.size(), 3u);
    for (const Vector3& p : searchPoints)
        EXPECT_LE(HorizontalDistance(p, centre), 4.5f + 0.01f);
    ASSERT_GE(scanStarts.size(), 3u);
    // The gap between two starts holds a whole scan and the walk to the next point, so 1.8 s is a
    // lower bound and not the expected value.
    for (size_t i = 1; i < scanStarts.size(); ++i)
        EXPECT_GE(scanStarts[i] - scanStarts[i - 1], 1.8f - 1e-3f) << "each scan lasts 1.8 s";
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
}

TEST(HunterInvestigation, SearchPointsThatCannotBeReachedCostAShorterScanEach) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        BigFloor();
        return MakeHunter({0, 0, 0}, false);
    });
    Release(world, h, true);
    // The whistle comes from the hunter's own position, so one frame is enough to get from
    // travelling to the first scan, and `searchFrom` lies at its start.
    h.brain->HearWhistle(h.bystander, h.Position(), 500.0f);
    world.Step();
    ASSERT_EQ(h.brain->State(), State::InvestigateSearch) << "already there";
    const float searchFrom = engine::Time::time();
    h.agent->enabled = false;  // off the mesh: no search point can be reached any more
    std::vector<float> used;   // when each point was spent
    int remaining = h.brain->InvestigationPointsRemaining();
    // A whole scan and three short ones take 1.8 + 3 x 1.08 = 5.04 s, so the 12 s limit is reached
    // only if the search fails to end.
    while (h.brain->State() == State::InvestigateSearch && engine::Time::time() < searchFrom + 12.0f) {
        world.Step();
        // A point is spent when the counter changes, even though the hunter never leaves the
        // search state: with no path to any point there is no travelling in between to watch for.
        if (h.brain->InvestigationPointsRemaining() != remaining) {
            remaining = h.brain->InvestigationPointsRemaining();
            used.push_back(engine::Time::time() - searchFrom);
        }
    }
    const float ended = engine::Time::time() - searchFrom;
    ASSERT_EQ(used.size(), 3u);
    // Changes are noticed only after a whole frame, so each measured time can be late by up to
    // about one frame; the tolerance of one and a half covers that.
    const float frame = world.FixedStep();
    EXPECT_NEAR(used[0], 1.8f, 1.5f * frame) << "the first scan is whole";
    EXPECT_NEAR(used[1] - used[0], 1.08f, 1.5f * frame);
    EXPECT_NEAR(used[2] - used[1], 1.08f, 1.5f * frame);
    EXPECT_NEAR(ended - used[2], 1.08f, 1.5f * frame) << "then back to the patrol, well before the deadline";
    EXPECT_NE(h.brain->State(), State::InvestigateTravel);
}

TEST(HunterInvestigation, APlaceThatCannotBeReachedSendsTheHunterBackToItsPatrol) {
    hunter_test::Hooks hooks;
    TestWorld world;
    Hunter h = world.Build([] {
        hunter_test::Slab("Ground", -8, 8, -8, 8);
        hunter_test::Slab("Roof", 30, 40, -5, 5, 6.0f);  // a floor of its own, no way up
        hunter_test::Bake();
        return MakeHunter({0, 0, 0}, false);
    });
    Release(world, h, true);
    TraceRecorder trace;
    // No frame runs after the whistle. It is heard and answered with an investigation, and the
    // failed path sends the hunter back to its patrol within this same call.
    h.brain->HearWhistle(h.bystander, {35, 6.9f, 0}, 500.0f);
    EXPECT_EQ(trace.Strings("heard", "reaction"), std::vector<std::string>{"investigate"});
    EXPECT_EQ(h.brain->State(), State::PatrolTravel);
}

TEST(HunterChase, ItStopsShortOfTheTargetAndRenewsTheDestinationAtMostEveryQuarterSecond) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, -8}, false);
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 7}));
    });
    TraceRecorder trace;
    Release(world, h, true);
    // 24 frames, 0.4 s, are enough for the hunter to recognise a hider in plain view; the chase
    // and attack tests below rely on the same wait.
    world.Step(24);
    ASSERT_EQ(h.brain->CurrentTarget(), hider);
    EXPECT_EQ(h.brain->State(), State::Chase);
    EXPECT_FLOAT_EQ(h.agent->stoppingDistance, 7.44f);
    // The next repath time moves only when the destination is renewed, so each new value marks one
    // renewal. At 0.25 s, or 15 frames, apart, the 60 frames below leave room for about four.
    std::vector<float> repaths{h.brain->PauseShiftedTimers().nextRepathTime};
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const float next = h.brain->PauseShiftedTimers().nextRepathTime;
        if (next != repaths.back()) repaths.push_back(next);
    }
    ASSERT_GE(repaths.size(), 3u);
    for (size_t i = 1; i < repaths.size(); ++i)
        EXPECT_GE(repaths[i] - repaths[i - 1], 0.25f - 1e-4f);
    EXPECT_EQ(trace.Events("attack").size(), 0u) << "15 m is beyond the shooting range";
}

TEST(HunterChase, SixSecondsUnseenGiveAnInvestigationOfTheLastSeenPlace) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, -8}, false);
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 7}));
    });
    TraceRecorder trace;
    Release(world, h, true);
    world.Step(24);
    ASSERT_EQ(h.brain->CurrentTarget(), hider);
    // Kept before the hider is moved, because the investigation must go to this place and not to
    // where the hider is now.
    const Vector3 seen = h.brain->LastSeenPosition();
    hider->transform()->SetPosition({0, 0, 60});  // out of sight and hearing
    // 5.8 s is just under the six-second limit and the further 0.5 s takes it to 6.3 s, so the two
    // checks stand on either side of it.
    world.Advance(5.8f);
    EXPECT_EQ(h.brain->CurrentTarget(), hider) << "still chased";
    world.Advance(0.5f);
    EXPECT_EQ(h.brain->CurrentTarget(), nullptr);
    EXPECT_EQ(h.brain->State(), State::InvestigateTravel);
    EXPECT_NEAR(Vector3::Distance(h.brain->InvestigationCenter(), seen), 0.0f, 1e-4f);
    EXPECT_EQ(trace.Strings("target", "why"), (std::vector<std::string>{"seen", "lost"}));
}

TEST(HunterChase, ATargetDestroyedMidChaseIsGoneAndTheHunterSearchesOnTheSpot) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, -8}, false);
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 7}));
    });
    TraceRecorder trace;
    Release(world, h, true);
    world.Step(24);
    ASSERT_EQ(h.brain->State(), State::Chase);
    // The component goes with its object, so `hider` must not be dereferenced from here on.
    engine::Destroy(hider->gameObject());
    world.Step(20);
    EXPECT_EQ(h.brain->CurrentTarget(), nullptr);
    EXPECT_EQ(h.brain->State(), State::PatrolSearch);
    const auto targets = trace.Events("target");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1]["why"], "gone");
    // The event names no hider, as the object it would name no longer exists.
    EXPECT_FALSE(targets[1].contains("hider"));
}

TEST(HunterAttack, WithinRangeItAimsThenShootsOnItsTimersAndLowersTheArmWhenItLosesSight) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        // The traced distance runs from the eye at 1.55 m to the box centre at 0.9 m: sqrt(9.98² +
        // 0.65²) = 10.0 m, though the feet are only 9.98 m apart.
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 9.98f}));
    });
    h.brain->projectileCollisionMask = 0;  // shots that catch nobody, so that the attack goes on
    TraceRecorder trace;
    Release(world, h, true);
    world.Step(24);
    ASSERT_EQ(h.brain->CurrentTarget(), hider);
    EXPECT_EQ(h.brain->State(), State::Attack) << "in the frame of the recognition";
    EXPECT_EQ(trace.Strings("hunter_state", "state"),
              (std::vector<std::string>{"PatrolTravel", "Chase", "Attack"}));
    const auto attacks = trace.Events("attack");
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_NEAR(attacks[0]["dist"].get<double>(), 10.0, 0.01);
    EXPECT_TRUE(h.agent->isStopped());
    EXPECT_FLOAT_EQ(h.rig->DesiredWeight(), 1.0f);

    // Shots are due about 0.45, 1.8 and 3.15 s after the attack began, the fourth at 4.5 s. The
    // attack is at most 0.4 s old here, so by the end it has lasted between 3.2 and 3.6 s and
    // exactly three have been fired.
    world.Advance(3.2f);
    const double attackAt = attacks[0]["t"].get<double>();
    std::vector<double> shots = Times(trace, "shot");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_GE(shots[0] - attackAt, 0.45 - 1e-4);
    EXPECT_LT(shots[0] - attackAt, 0.45 + 1.5 / 60);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], 1.35 - 1e-4);
    EXPECT_EQ(trace.Events("shot")[0]["owner"], "Hunter AI");

    // Out of sight for a moment: the chase lowers the arm; back in sight the next attack still
    // waits for the cool-down of the last shot.
    hider->transform()->SetPosition({0, 0, 60});
    world.Step(10);
    EXPECT_EQ(h.brain->State(), State::Chase);
    EXPECT_FLOAT_EQ(h.rig->DesiredWeight(), 0.0f);
    hider->transform()->SetPosition({0, 0, 9.98f});
    const double lastShot = Times(trace, "shot").back();
    world.Advance(3.0f);
    ASSERT_EQ(trace.Events("attack").size(), 2u);
    const double secondAttack = trace.Events("attack")[1]["t"].get<double>();
    shots = Times(trace, "shot");
    ASSERT_GT(shots.size(), 3u);
    // The fourth shot has to meet both timers: the cool-down runs on from the last shot of the
    // first attack, while the aiming time starts afresh with the second attack.
    EXPECT_GE(shots[3] - lastShot, 1.35 - 1e-4);
    EXPECT_GE(shots[3] - secondAttack, 0.45 - 1e-4);
}

TEST(HunterAttack, WhenOnlyASideSampleShowsItTurnsToThatPointAndShoots) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        // A thin post hides the capsule's centre line; its right side, 8.1 degrees off, shows.
        hunter_test::Block("Post", {0, 1.2f, 0.8f}, {0.05f, 2.4f, 0.05f});
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 1.6f}));
    });
    h.brain->projectileCollisionMask = 0;
    TraceRecorder trace;
    Release(world, h, true);
    world.Step(24);
    ASSERT_EQ(h.brain->State(), State::Attack);
    // The centre, upper and lower samples all have x = 0 and lie behind the post. The ray to the
    // first side sample passes the post's depth 0.11 m to the right, clear of it, so this is the
    // first visible point.
    const Vector3 aim = h.brain->CurrentVisibleAimPoint();
    EXPECT_NEAR(aim.x, 0.65f * 0.35f, 1e-3f) << "the first side sample";
    world.Advance(2.0f);
    const auto shots = Times(trace, "shot");
    ASSERT_FALSE(shots.empty()) << "the hunter aims without firing";
    EXPECT_GE(shots[0] - trace.Events("attack")[0]["t"].get<double>(), 0.45 - 1e-4);
}
