// The AI hunter's perception ticks: gradual recognition, the choice among candidates, hearing of
// moving hiders and the whistle entry point. The hunter stands still on a baked floor at the
// origin facing +z (its agent has no speed); ticks come every 8 frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/ai/HunterBrain.h"
#include "tests/ai/HunterFixtures.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using engine::GameObject;
using engine::Vector3;
using hunter_test::Hunter;
using hunter_test::LayerHider;
using hunter_test::MakeHunter;
using nlohmann::json;
using State = HunterBrain::HunterState;

namespace {

// A floor of 40 x 40 m.
void BigFloor() {
    // The edges lie 20 m from the origin, so a hider moved to z 30 or 40 no longer stands on the
    // floor. The tests use those places only to take a hider out of sight and hearing.
    hunter_test::Slab("Ground", -20, 20, -20, 20);
    hunter_test::Bake();
}

// Releases a hunter that does not walk or turn by itself.
void ReleaseStill(TestWorld& world, Hunter& h) {
    // The speed is zeroed before the release, so there is no frame in which the hunter could walk.
    // The cases count on distances measured from the origin.
    h.agent->speed = 0.0f;
    h.brain->startHunting = true;
    // This step already holds the first perception tick. After it Step(8) brings the second tick
    // and Step(24) the fourth, which is how the tests below count.
    world.Step();
}

// Moves `hider` round a circle of 0.3 m about where it stands, at `speed` m/s.
void Circle(HiderTarget* hider, float speed) {
    // Read once and captured by value: the ring stays about the place where the hider stood at the
    // call, so a test that moves the hider has to do it before calling this.
    const Vector3 centre = hider->transform()->position();
    auto* p = hider->gameObject()->AddComponent<Probe>();
    p->onUpdate = [centre, speed](Probe& self) {
        // Angle is arc length over radius, which makes `speed` the speed along the ring: at 3.2
        // m/s the hider turns 10.7 rad/s, one round in about 0.59 s.
        const float a = engine::Time::time() * speed / 0.3f;
        self.transform()->SetPosition(centre + Vector3(std::cos(a), 0, std::sin(a)) * 0.3f);
    };
}

// Gives the levels in the order recorded, falling ones included, so the length of the list is also
// the number of recognition events.
std::vector<double> Levels(const TraceRecorder& trace) {
    std::vector<double> out;
    for (const auto& e : trace.Events("recognition"))
        out.push_back(e["level"].get<double>());
    return out;
}

}  // namespace

// The expected levels fit a tick of 8/60 s in which a still hider adds 0.267 and each m/s of speed
// about 0.24 more. At 3.2 m/s that makes 0.267 + 0.768 = 1.035, enough in one tick. At 2.9 m/s it
// is 0.963, just short, and the second tick brings 1.926. The target is taken once the level
// reaches 1, and the traced level is not clamped there.
TEST(HunterRecognition, AStillHiderTakesFourTicksAFastOneOneAndAnyOneCloseByNone) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        Vector3 feet;
        float speed;
        // One entry for each tick up to and including the one that acquires the target.
        std::vector<double> levels;
    };
    const Case cases[] = {
        {"still at 8 m", {0, 0, 8}, 0.0f, {0.267, 0.533, 0.8, 1.067}},
        {"circling at 3.2 m/s", {0, 0, 8}, 3.2f, {1.035}},
        {"circling at 2.9 m/s", {0, 0, 8}, 2.9f, {0.963, 1.926}},
        {"still, 1.2 m behind the eye", {0, 0, -1}, 0.0f, {1.0}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, hider] = world.Build([&c] {
            BigFloor();
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_pair(made, LayerHider("Hider Stand", c.feet));
        });
        if (c.speed > 0.0f) {
            Circle(hider, c.speed);
            world.Advance(3.0f);  // the measured speed settles
        }
        // Recording begins before the release because the release step holds the first tick.
        TraceRecorder trace;
        ReleaseStill(world, h);
        // All four ticks run in every case, so the shorter lists also show that recognition stops
        // once a target is held: at 3.2 m/s three more ticks pass without an event.
        world.Step(24);  // to the fourth tick, before any shot
        // Fatal on a mismatch, because the loop below indexes the trace by the expected count.
        ASSERT_EQ(Levels(trace).size(), c.levels.size()) << c.what;
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_NEAR(Levels(trace)[i], c.levels[i], 0.02) << c.what << " tick " << i;
        const auto events = trace.Events("recognition");
        for (size_t i = 1; i < events.size(); ++i)
            EXPECT_EQ(events[i]["f"].get<int>() - events[i - 1]["f"].get<int>(), 8) << c.what;
        const auto targets = trace.Events("target");
        ASSERT_EQ(targets.size(), 1u) << c.what;
        EXPECT_EQ(targets[0]["why"], "seen");
        EXPECT_EQ(targets[0]["hider"], "Hider Stand");
        EXPECT_EQ(targets[0]["f"], events.back()["f"]) << "acquired in the frame of its last recognition";
        EXPECT_EQ(h.brain->CurrentTarget(), hider);
        // The level that acquired the target, 1.067 in the first case, is not kept: progress and
        // suspect are both cleared when the suspect becomes the target.
        EXPECT_FLOAT_EQ(h.brain->RecognitionProgress(), 0.0f);
        EXPECT_EQ(h.brain->SuspectedTarget(), nullptr);
    }
}

// A tick without sight takes away 0.267, as much as a still hider gains in one: the levels run
// 0.267, 0.533, 0.267, 0. The suspect is kept as long as some level is left.
TEST(HunterRecognition, DecaysATickAtATimeAndEmptiesTheSuspectAtZero) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 8}));
    });
    TraceRecorder trace;
    ReleaseStill(world, h);
    world.Step(8);  // two ticks: 0.533
    ASSERT_EQ(h.brain->SuspectedTarget(), hider);
    hider->transform()->SetPosition({0, 0, 30});  // out of sight and beyond hearing
    // Three ticks pass but only two change the level. The third finds it at 0 and records nothing,
    // hence four events in all and not five.
    world.Step(24);
    const auto events = trace.Events("recognition");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NEAR(events[2]["level"].get<double>(), 0.267, 0.001);
    EXPECT_EQ(events[2]["hider"], "Hider Stand");
    EXPECT_FALSE(events[2].contains("dist")) << "not seen at that tick";
    EXPECT_NEAR(events[3]["level"].get<double>(), 0.0, 1e-9);
    EXPECT_FALSE(events[3].contains("hider")) << "the suspect is emptied at 0";
    EXPECT_EQ(h.brain->SuspectedTarget(), nullptr);
    EXPECT_EQ(h.brain->CurrentTarget(), nullptr);
}

TEST(HunterRecognition, TheNearestCandidateWinsAndANewOneStartsFromNothing) {
    hunter_test::Hooks hooks;
    TestWorld world;
    struct Scene {
        Hunter h;
        // `near` receives the hider 9.5 m off and `far` the one 5.4 m off, so the first suspect is
        // `far`.
        HiderTarget *near, *far;
    };
    Scene s = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return Scene{made, LayerHider("Hider Sit", {3, 0, 9}), LayerHider("Hider Stand", {-2, 0, 5})};
    });
    TraceRecorder trace;
    ReleaseStill(world, s.h);
    world.Step(8);
    EXPECT_EQ(s.h.brain->SuspectedTarget(), s.far) << "the one 5.4 m off, not the one 9.5 m off";
    s.far->transform()->SetPosition({0, 0, 30});
    // The third tick. A level carried over from the old suspect would read 0.533 + 0.267 = 0.8
    // here.
    world.Step(8);
    EXPECT_EQ(s.h.brain->SuspectedTarget(), s.near);
    const auto events = trace.Events("recognition");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[2]["level"].get<double>(), 0.267, 0.001) << "restarted for the new suspect";
    EXPECT_EQ(events[2]["hider"], "Hider Sit");
}

TEST(HunterRecognition, CaughtHidersAndTheVisibleTargetEndTheSearchForOthers) {
    hunter_test::Hooks hooks;
    TestWorld world;
    struct Scene {
        Hunter h;
        HiderTarget *caught, *first, *second;
    };
    Scene s = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return Scene{made, LayerHider("Hider Hands", {0, 0, 3}), LayerHider("Hider Sit", {2, 0, 8}),
                     LayerHider("Hider Stand", {-2, 0, 6})};
    });
    // Caught before the release, so no tick meets this hider in play. At 3 m it would otherwise
    // win by distance.
    s.caught->Catch();
    // Out of the way for the first acquisition: at 6.3 m it would be chosen before `first`, which
    // is 8.2 m off.
    s.second->transform()->SetPosition({-2, 0, 30});
    TraceRecorder trace;
    ReleaseStill(world, s.h);
    world.Step(24);
    ASSERT_EQ(s.h.brain->CurrentTarget(), s.first) << "the caught hider, nearer, is never a candidate";

    // A nearer hider in view changes nothing while the target shows.
    s.second->transform()->SetPosition({-2, 0, 6});
    // Four more ticks, enough to recognise a still hider from nothing. That the trace stays at 4
    // recognition events therefore means no search ran.
    world.Step(32);
    EXPECT_EQ(s.h.brain->CurrentTarget(), s.first);
    EXPECT_EQ(s.h.brain->SuspectedTarget(), nullptr);
    EXPECT_EQ(trace.Events("recognition").size(), 4u);

    // The target out of sight: the other is recognised and taken in its place.
    s.first->transform()->SetPosition({2, 0, 30});
    world.Step(32);
    EXPECT_EQ(s.h.brain->CurrentTarget(), s.second);
    // The history of the whole test: two acquisitions, both by sight, the second replacing the
    // first.
    EXPECT_EQ(trace.Strings("target", "hider"), (std::vector<std::string>{"Hider Sit", "Hider Stand"}));
    EXPECT_EQ(trace.Strings("target", "why"), (std::vector<std::string>{"seen", "seen"}));
}

// Up to 2.86 m the divisor stays 1 and speed alone counts, so 1.1 m/s beats 1.0 m/s from farther
// away. Against a hider at 2 m with 1 / 1 = 1, one at 6 m gives 2 / 2.1 = 0.95 and loses, while
// one at 5 m gives 2 / 1.75 = 1.14 and wins.
TEST(HunterHearing, TheLoudestMovingHiderByScaledDistanceIsInvestigated) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        Vector3 a, b;
        float speedA, speedB;
        const char* heard;  // "" for silence
    };
    // Behind the hunter and beyond 1.4 m: out of sight. Loudness = speed / max(0.35 d, 1).
    const Case cases[] = {
        {"within 2.86 m distance does not count", {0, 0, -2}, {0, 0, -2.4f}, 1.0f, 1.1f, "Hider Stand"},
        {"1 m/s at 2 m against 2 m/s at 6 m", {0, 0, -2}, {0, 0, -6}, 1.0f, 2.0f, "Hider Sit"},
        {"1 m/s at 2 m against 2 m/s at 5 m", {0, 0, -2}, {0, 0, -5}, 1.0f, 2.0f, "Hider Stand"},
        {"below 0.25 m/s", {0, 0, -3}, {0, 0, -4}, 0.2f, 0.2f, ""},
        {"capsules beyond 10 m", {0, 0, -11}, {0, 0, -12}, 2.0f, 2.0f, ""},
    };
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, a, b] = world.Build([&c] {
            BigFloor();
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_tuple(made, LayerHider("Hider Sit", c.a), LayerHider("Hider Stand", c.b));
        });
        Circle(a, c.speedA);
        Circle(b, c.speedB);
        // The first update throws each hider 0.3 m from the centre onto its ring, far faster than
        // the speed of the case. The wait lets the measured speed settle before the hunter
        // listens.
        world.Advance(3.0f);
        TraceRecorder trace;
        ReleaseStill(world, h);
        // Two ticks run, yet one event is expected: the first reaction starts a cool-down far
        // longer than 8 frames.
        world.Step(8);
        const auto heard = trace.Events("heard");
        if (std::string(c.heard).empty()) {
            EXPECT_TRUE(heard.empty()) << c.what;
            // Leaves before heard[0] is read, which a silent trace does not have.
            continue;
        }
        ASSERT_EQ(heard.size(), 1u) << c.what;
        EXPECT_EQ(heard[0]["hider"], c.heard) << c.what;
        EXPECT_EQ(heard[0]["kind"], "movement");
        EXPECT_EQ(heard[0]["reaction"], "investigate");
        EXPECT_EQ(h.brain->State(), State::InvestigateTravel) << c.what;
    }
}

// With a target held, its noise gives "track" instead of "investigate": the last seen position is
// refreshed and no investigation replaces the chase.
TEST(HunterHearing, ACoolDownSpacesTheReactionsAndAHeldTargetIsTracked) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, hider] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return std::make_pair(made, LayerHider("Hider Stand", {0, 0, 6}));
    });
    TraceRecorder trace;
    ReleaseStill(world, h);
    world.Step(24);
    ASSERT_EQ(h.brain->CurrentTarget(), hider);
    // Out of sight behind the hunter, moving.
    hider->transform()->SetPosition({0, 0, -3});
    // Called after the move, since the ring is laid about the current position. It keeps the hider
    // 2.7 to 3.3 m behind the hunter.
    Circle(hider, 2.0f);
    world.Advance(3.0f);
    const auto heard = trace.Events("heard");
    ASSERT_GE(heard.size(), 2u);
    for (const auto& e : heard)
        EXPECT_EQ(e["reaction"], "track");
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_GE(heard[i]["t"].get<double>() - heard[i - 1]["t"].get<double>(), 1.25 - 1e-6);
    // The ring is 0.6 m across, so a position heard one cool-down ago still lies within 1 m of
    // where the hider is now.
    EXPECT_LT(Vector3::Distance(h.brain->LastSeenPosition(), hider->AimPoint()), 1.0f)
        << "hearing keeps the chase on the target";
    EXPECT_EQ(h.brain->CurrentTarget(), hider);
}

// "Hider Stand" keeps still until the target is held and so is not heard earlier. A reaction of
// "none" leaves target and state alone but still uses up the cool-down.
TEST(HunterHearing, AnotherHiderHeardWhileATargetIsHeldChangesNothingButTheCoolDown) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, target, other] = world.Build([] {
        BigFloor();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return std::make_tuple(made, LayerHider("Hider Sit", {0, 0, 6}),
                               LayerHider("Hider Stand", {0, 0, -3}));
    });
    TraceRecorder trace;
    ReleaseStill(world, h);
    world.Step(24);
    ASSERT_EQ(h.brain->CurrentTarget(), target);
    target->transform()->SetPosition({0, 0, 40});  // gone from sight and hearing
    Circle(other, 2.0f);
    // Shorter than the 1.25 s cool-down, so exactly one event fits although several ticks pass.
    world.Advance(1.0f);
    const auto heard = trace.Events("heard");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["hider"], "Hider Stand");
    EXPECT_EQ(heard[0]["reaction"], "none");
    EXPECT_EQ(h.brain->CurrentTarget(), target);
    EXPECT_EQ(h.brain->State(), State::Chase);
    EXPECT_GT(h.brain->PauseShiftedTimers().nextHearingReactionTime, engine::Time::time());
}

// Each case after the first closes one gate, and the whistle must then leave no event. The
// whistler is 12 m behind the hunter, beyond sight and the 10 m of movement hearing. HearWhistle
// reacts within the call: the trace is read with no step in between.
TEST(HunterHearing, AWhistleIsHeardOnlyByAHuntingUnpausedHunterOutOfItsCoolDown) {
    hunter_test::Hooks hooks;
    enum class Gate {
        None,
        NotHunting,
        Dormant,
        Complete,
        Paused,
        NoSource,
        CaughtSource,
        OutOfRange,
        CoolDown
    };
    struct Case {
        const char* what;
        Gate gate;
    };
    const Case cases[] = {{"heard", Gate::None},
                          {"not hunting", Gate::NotHunting},
                          {"dormant", Gate::Dormant},
                          {"hunt complete", Gate::Complete},
                          {"paused", Gate::Paused},
                          {"no source", Gate::NoSource},
                          {"caught source", Gate::CaughtSource},
                          {"out of range", Gate::OutOfRange},
                          {"in the cool-down", Gate::CoolDown}};
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, whistler, other] = world.Build([] {
            BigFloor();
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_tuple(made, LayerHider("Hider Sit", {0, 0, -12}),
                                   LayerHider("Hider Stand", {10, 0, -15}));
        });
        ReleaseStill(world, h);
        const Vector3 at = whistler->AimPoint();
        float range = 20.0f;
        HiderTarget* source = whistler;
        switch (c.gate) {
            case Gate::None:
                break;
            case Gate::NotHunting:
                // No step follows: the cleared flag is enough by itself, before the brain has had
                // a frame to act on it.
                h.brain->startHunting = false;
                break;
            case Gate::Dormant:
                h.brain->startHunting = false;
                // Gives the brain a frame to notice the cleared flag. The whistle then comes
                // before another frame could wake it.
                world.Step();
                h.brain->startHunting = true;  // set again, but not yet noticed
                break;
            case Gate::Complete:
                whistler->Catch();
                other->Catch();
                // The fixture's own extra hider has to be caught as well, or one would still be in
                // play and the hunt would go on.
                h.bystander->Catch();
                world.Step();
                source = whistler;
                break;
            case Gate::Paused:
                h.brain->SetPaused(true);
                break;
            case Gate::NoSource:
                source = nullptr;
                break;
            case Gate::CaughtSource:
                whistler->Catch();
                break;
            case Gate::OutOfRange:
                // Short of the 12 m to the whistler, which the 20 m of the other cases covers.
                range = 10.0f;
                break;
            case Gate::CoolDown:
                // `other` is sqrt(325) = 18 m off, inside the 20 m, so this whistle is heard and
                // starts the cool-down. One second later it is still running.
                h.brain->HearWhistle(other, other->AimPoint(), 20.0f);
                world.Advance(1.0f);
                break;
        }
        // Begun after the gate is set up, so the whistle that starts the cool-down is not counted.
        TraceRecorder trace;
        h.brain->HearWhistle(source, at, range);
        const auto heard = trace.Events("heard");
        if (c.gate == Gate::None) {
            ASSERT_EQ(heard.size(), 1u) << c.what;
            EXPECT_EQ(heard[0]["kind"], "whistle");
            EXPECT_EQ(heard[0]["reaction"], "investigate");
            EXPECT_EQ(h.brain->State(), State::InvestigateTravel);
            EXPECT_NEAR(Vector3::Distance(h.brain->InvestigationCenter(), at), 0.0f, 1e-4f);
        } else {
            EXPECT_TRUE(heard.empty()) << c.what;
        }
    }
}

// A second whistle 5 m from the centre moves the running investigation, one 8 m away replaces it.
// Both cases move the centre, so the reaction and the deadline tell them apart.
TEST(HunterHearing, AWhistleNearARunningInvestigationRecentresItAndOneFartherBeginsAnother) {
    hunter_test::Hooks hooks;
    struct Case {
        const char* what;
        Vector3 second;
        const char* reaction;
    };
    const Case cases[] = {{"5 m off, same floor", {5, 0.9f, -12}, "recentre"},
                          {"8 m off, same floor", {8, 0.9f, -12}, "investigate"}};
    for (const Case& c : cases) {
        TestWorld world;
        auto [h, a, b] = world.Build([] {
            BigFloor();
            Hunter made = MakeHunter({0, 0, 0}, false);
            return std::make_tuple(made, LayerHider("Hider Sit", {0, 0, -12}),
                                   LayerHider("Hider Stand", {0, 0, -16}));
        });
        ReleaseStill(world, h);
        h.brain->HearWhistle(a, {0, 0.9f, -12}, 20.0f);
        ASSERT_EQ(h.brain->State(), State::InvestigateTravel);
        const float deadline = h.brain->PauseShiftedTimers().stateDeadline;
        // Just past the 1.25 s cool-down. Any earlier and the second whistle would be ignored.
        world.Advance(1.3f);
        TraceRecorder trace;
        // The place is passed separately from the source: `b` stands at z -16, yet the centre must
        // follow `c.second`.
        h.brain->HearWhistle(b, c.second, 20.0f);
        ASSERT_EQ(trace.Strings("heard", "reaction"), std::vector<std::string>{c.reaction}) << c.what;
        EXPECT_NEAR(Vector3::Distance(h.brain->InvestigationCenter(), c.second), 0.0f, 1e-4f) << c.what;
        const float now = engine::Time::time();
        if (std::string(c.reaction) == "recentre") {
            // Recentring grants at least 3.6 s from now but does not shorten the time: an old
            // deadline that lies later stands.
            EXPECT_FLOAT_EQ(h.brain->PauseShiftedTimers().stateDeadline, std::max(deadline, now + 3.6f));
            EXPECT_EQ(h.brain->InvestigationPointsRemaining(), 3);
        } else {
            EXPECT_NE(h.brain->PauseShiftedTimers().stateDeadline, deadline) << "a new investigation";
        }
    }
}

// Nearness alone is not enough to recentre; the floor of the new point must match too. The hider
// itself stays at z -5 throughout, so the floor index comes from the point handed in and not from
// the source.
TEST(HunterHearing, AWhistleOnAnotherFloorBeginsAnInvestigationThere) {
    hunter_test::Hooks hooks;
    TestWorld world;
    auto [h, a] = world.Build([] {
        hunter_test::TwoStoreys();
        Hunter made = MakeHunter({0, 0, 0}, false);
        return std::make_pair(made, LayerHider("Hider Sit", {0, 0, -5}));
    });
    ReleaseStill(world, h);
    h.brain->HearWhistle(a, {0, 0.9f, 6}, 20.0f);
    ASSERT_EQ(h.brain->InvestigationFloorIndex(), 0);
    // Lets the cool-down of the first whistle run out, so that the second is judged by its floor.
    world.Advance(1.3f);
    TraceRecorder trace;
    // On the deck 3 m up, 6.5 m from the centre horizontally: near enough, but another floor.
    h.brain->HearWhistle(a, {0, 3.9f, 12.5f}, 20.0f);
    EXPECT_EQ(trace.Strings("heard", "reaction"), std::vector<std::string>{"investigate"});
    EXPECT_EQ(h.brain->InvestigationFloorIndex(), 1);
}
