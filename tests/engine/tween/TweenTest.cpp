/*
 * Runs single tweens in a test world with 10 ms frames and checks values, state and callbacks at
 * exact frames. A tween made by a factory call starts by itself, reads its start value when its
 * delay ends, moves once a frame and then ends by completing, by being killed or by losing its
 * target. Handles may outlive the tween, and the tween may outlive the handles. Journals record
 * callbacks and resumed routines, so a missing, repeated or late call shows up as a different
 * list.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;
using Journal = std::vector<std::string>;

namespace {

constexpr float kStep = 0.01f;  // every test steps 10 ms so that times land on frames

// A plain value to tween through a getter and a setter.
struct Value {
    // The tween's lambdas hold a pointer to this object, so it must not move or go away while the
    // tween can still run.
    float v = 0.0f;
    TweenHandle To(float end, float duration, engine::Ref<engine::Object> target = {}) {
        return Tween::To([this] { return v; }, [this](float x) { v = x; }, end, duration, target);
    }
};

// An empty behaviour that serves as the owner for the routines started below.
class Host : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Host, 0)
};

// The handle is taken by value, so the suspended routine keeps its own copy. The journal is a
// pointer and has to outlive the routine.
engine::Routine AwaitCompletion(TweenHandle t, Journal* j) {
    co_await t->Completion();
    j->push_back("resumed @" + std::to_string(engine::Time::frameCount()));
}

engine::Routine AwaitWithFunction(TweenHandle t, Journal* j) {
    // Waits through the free function; the result must be the same as awaiting Completion().
    co_await engine::WaitForTween(t);
    j->push_back("resumed @" + std::to_string(engine::Time::frameCount()));
}

}  // namespace

TEST(Tween, MovesWithTheDefaultOutQuadAndCompletesOnceAtItsEnd) {
    Journal j;
    TestWorld world(kStep);
    Value x;
    auto t = x.To(10.0f, 1.0f);
    t->OnComplete([&j] { j.push_back("complete @" + std::to_string(engine::Time::frameCount())); });
    EXPECT_EQ(t->GetEase(), Ease::OutQuad);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsPlaying());
    world.Step(25);
    EXPECT_NEAR(x.v, 4.375f, 1e-4f);  // OutQuad(0.25) = 0.4375
    world.Step(50);
    EXPECT_NEAR(x.v, 9.375f, 1e-4f);  // OutQuad(0.75) = 0.9375
    // Frame 99: a tween of 100 frames must still be active here, so completion cannot come a frame
    // early.
    world.Step(24);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(j.empty());
    world.Step(1);
    EXPECT_EQ(x.v, 10.0f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    // Extra frames after the end show that completion is reported once.
    world.Step(10);
    EXPECT_EQ(j, Journal{"complete @100"});
}

// The tween is made in Update of frame 3 and does not move in that frame. Frame 4 gives it one
// full step, 0.01 of 0.1 s, and the tenth step in frame 13 ends it.
TEST(Tween, MadeDuringAFrameItFirstMovesInTheNextFramesTweenPhase) {
    Journal j;
    TestWorld world(kStep);
    Value x;
    TweenHandle t;
    auto* host = GameObject::Create("Host")->AddComponent<Probe>();
    host->onUpdate = [&](Probe&) {
        if (engine::Time::frameCount() == 3)
            t = x.To(1.0f, 0.1f)
                    ->SetEase(Ease::Linear)
                    .OnUpdate([&] { j.push_back("update @" + std::to_string(engine::Time::frameCount())); })
                    .shared_from_this();
    };
    world.Step(3);
    ASSERT_TRUE(t);
    EXPECT_EQ(x.v, 0.0f);
    world.Step();
    EXPECT_NEAR(x.v, 0.1f, 1e-5f);  // the whole of frame 4's step
    EXPECT_EQ(j, Journal{"update @4"});
    world.Step(9);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST(Tween, ScaledTweensStopWithTheTimeScaleAndUnscaledOnesRunOn) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        float expected;  // after 0.5 s of frames
    };
    // After 50 frames scaled time has moved by 0.5 s times the scale, so 0.5 gives 0.25; unscaled
    // tweens reach 0.5 at any scale.
    const Case cases[] = {
        {"scaled at 1", false, 1.0f, 0.5f},  {"scaled at 0.5", false, 0.5f, 0.25f},
        {"scaled at 0", false, 0.0f, 0.0f},  {"unscaled at 0", true, 0.0f, 0.5f},
        {"unscaled at 2", true, 2.0f, 0.5f},
    };
    for (const auto& c : cases) {
        TestWorld world(kStep);
        engine::Time::SetTimeScale(c.timeScale);
        Value x;
        x.To(1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(c.unscaled);
        world.Step(50);
        EXPECT_NEAR(x.v, c.expected, 1e-5f) << c.name;
    }
}

TEST(Tween, ADelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    TestWorld world(kStep);
    Value x;
    x.To(10.0f, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
    world.Step(30);
    EXPECT_EQ(x.v, 0.0f);
    x.v = 6.0f;  // moved by something else during the delay
    // Frame 50: the delay is just over and the value read as the start is 6. Read at creation, the
    // start would have been 0 and frame 100 would show 5 instead of 8.
    world.Step(20);
    EXPECT_EQ(x.v, 6.0f);
    world.Step(50);
    EXPECT_NEAR(x.v, 8.0f, 1e-4f);  // half way from 6 to 10
    world.Step(50);
    EXPECT_EQ(x.v, 10.0f);
}

TEST(Tween, LoopsRestartOrPlayBackAndEndOnTheLastCyclesEnd) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        std::vector<std::pair<int, float>> frames;  // frame count -> value, 100 frames a cycle
    };
    // At a cycle boundary Restart already shows the new cycle's start, 0 at frame 100, while Yoyo
    // shows the far end, 1. The final frame does not wrap: three cycles of either kind rest at 1,
    // two of Yoyo at 0.
    const std::vector<Case> cases = {
        {"restart",
         3,
         LoopType::Restart,
         Ease::Linear,
         {{25, 0.25f}, {100, 0.0f}, {125, 0.25f}, {250, 0.5f}, {275, 0.75f}, {300, 1.0f}}},
        {"yoyo",
         3,
         LoopType::Yoyo,
         Ease::Linear,
         {{25, 0.25f}, {100, 1.0f}, {125, 0.75f}, {150, 0.5f}, {200, 0.0f}, {275, 0.75f}, {300, 1.0f}}},
        {"an even yoyo ends at the start", 2, LoopType::Yoyo, Ease::Linear, {{150, 0.5f}, {200, 0.0f}}},
        // Playing back runs the ease backwards: InQuad(1 - 0.25).
        {"yoyo eases backwards",
         2,
         LoopType::Yoyo,
         Ease::InQuad,
         {{25, 0.0625f}, {125, 0.5625f}, {200, 0.0f}}},
    };
    for (const auto& c : cases) {
        Journal j;
        TestWorld world(kStep);
        Value x;
        auto t = x.To(1.0f, 1.0f)
                     ->SetEase(c.ease)
                     .SetLoops(c.loops, c.type)
                     .OnComplete([&j] { j.push_back("complete"); })
                     .shared_from_this();
        int at = 0;
        for (auto [frame, value] : c.frames) {
            // Steps by the difference from the previous entry, so each list must be in rising
            // frame order.
            world.Step(frame - at);
            at = frame;
            EXPECT_NEAR(x.v, value, 1e-4f) << c.name << " at frame " << frame;
        }
        EXPECT_FALSE(t->IsActive()) << c.name;
        EXPECT_EQ(j, Journal{"complete"}) << c.name;
    }
}

TEST(Tween, EndlessLoopsNeverComplete) {
    Journal j;
    TestWorld world(kStep);
    Value x;
    auto t = x.To(1.0f, 0.5f)
                 ->SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnComplete([&j] { j.push_back("complete"); })
                 .shared_from_this();
    // Cycle 21 runs forward, since odd cycles of a yoyo do; hence 0.5 on the way up.
    world.Step(1025);  // 20.5 cycles: half way through a forward one
    EXPECT_NEAR(x.v, 0.5f, 1e-3f);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(std::isinf(t->FullDuration()));
    // A plain kill must not count as completion, even for a tween that could not end in any other
    // way.
    t->Kill();
    EXPECT_TRUE(j.empty());
}

// Completing a tween takes it to where its loops would end: 1 for a single run, 0 for an even
// yoyo. An endless loop has no last cycle, and goes to the end of one.
TEST(Tween, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        bool complete;
        int loops;
        LoopType type;
        float expected;
        Journal journal;
    };
    const Case cases[] = {
        {"kill", false, 1, LoopType::Restart, 0.5f, {}},
        {"kill and complete", true, 1, LoopType::Restart, 1.0f, {"update", "complete"}},
        {"complete an even yoyo", true, 2, LoopType::Yoyo, 0.0f, {"update", "complete"}},
        {"complete an endless loop", true, -1, LoopType::Restart, 1.0f, {"update", "complete"}},
    };
    for (const auto& c : cases) {
        Journal j;
        TestWorld world(kStep);
        Value x;
        auto t = x.To(1.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(c.loops, c.type).shared_from_this();
        world.Step(50);
        // Added after the 50 steps, so the journal holds only what the kill itself causes: one
        // update for the jump, then the completion.
        t->OnUpdate([&j] { j.push_back("update"); }).OnComplete([&j] { j.push_back("complete"); });
        t->Kill(c.complete);
        EXPECT_NEAR(x.v, c.expected, 1e-5f) << c.name;
        EXPECT_FALSE(t->IsActive()) << c.name;
        EXPECT_EQ(t->IsComplete(), c.complete) << c.name;
        // In the plain kill case this would move the value to 1 and fire both callbacks if a dead
        // tween still reacted.
        t->Kill(true);  // a second kill does nothing
        world.Step(100);
        EXPECT_NEAR(x.v, c.expected, 1e-5f) << c.name;
        EXPECT_EQ(j, c.journal) << c.name;
    }
}

TEST(Tween, KillWithCompleteBeforeTheStartStillMovesFromTheCurrentValue) {
    TestWorld world(kStep);
    Value x{3.0f};
    // The delay has 4.9 s left when the kill comes, so the tween has to start and finish within
    // that one call.
    auto t = x.To(7.0f, 1.0f)->SetDelay(5.0f).shared_from_this();
    world.Step(10);
    t->Kill(true);
    EXPECT_EQ(x.v, 7.0f);
}

TEST(Tween, AKillFromItsOwnUpdateStopsItThere) {
    Journal j;
    TestWorld world(kStep);
    Value x;
    TweenHandle t = x.To(1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this();
    t->OnUpdate([&] {
         // Thirty added steps of 0.01 may land just below 0.3; without the slack the kill could
         // come a frame late, at 0.31. The lambda refers to the outer t, since a copy would make
         // the tween hold a handle to itself.
         if (x.v >= 0.3f - 1e-5f) t->Kill();
     }).OnComplete([&j] { j.push_back("complete"); });
    world.Step(100);
    EXPECT_NEAR(x.v, 0.3f, 1e-5f);
    EXPECT_TRUE(j.empty());
    t.reset();
}

TEST(Tween, KillByTargetFindsExactlyTheTweensOnThatTarget) {
    Journal j;
    TestWorld world(kStep);
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto scaleA = Tween::LocalScale(a->transform(), 2.0f, 1.0f);
    auto moveA = Tween::LocalPosition(a->transform(), Vector3(1, 0, 0), 1.0f);
    auto scaleB = Tween::LocalScale(b->transform(), 2.0f, 1.0f);
    scaleA->OnComplete([&j] { j.push_back("scale A"); });
    world.Step(10);
    EXPECT_TRUE(Tween::IsTweening(a->transform()));
    EXPECT_EQ(Tween::Kill(a), 0);  // the object is not the transform
    // Completes both tweens on this transform, scale and position, and leaves the one on B
    // running. The raw pointer and the Ref form find the same target.
    EXPECT_EQ(Tween::Kill(engine::Ref<engine::Transform>(a->transform()), true), 2);
    EXPECT_FALSE(Tween::IsTweening(a->transform()));
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(j, Journal{"scale A"});
    EXPECT_TRUE(scaleB->IsActive());
    EXPECT_FALSE(moveA->IsActive());
    EXPECT_EQ(Tween::Kill(b->transform()), 1);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST(Tween, KillAllStopsEveryTweenWithoutCompletingThem) {
    Journal j;
    TestWorld world(kStep);
    Value x, y;
    x.To(1.0f, 1.0f)->OnComplete([&j] { j.push_back("x"); });
    y.To(1.0f, 1.0f)->SetUpdate(true).OnComplete([&j] { j.push_back("y"); });
    world.Step(10);
    EXPECT_EQ(Tween::RunningCount(), 2);
    // The count covers scaled and unscaled tweens alike.
    EXPECT_EQ(Tween::KillAll(), 2);
    float xAt = x.v;
    world.Step(100);
    EXPECT_EQ(x.v, xAt);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(Tween::RunningCount(), 0);
}

// The probe is not what the tween moves; it only ties the tween's life to an object. Losing it
// must end the tween without OnComplete, yet a routine waiting on it has to resume or it would
// hang.
TEST(Tween, ALostTargetKillsItSilentlyAtItsNextUpdateAndAnAwaitingRoutineResumes) {
    struct Case {
        const char* name;
        bool destroyObject;  // else the target component only
    };
    for (auto c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        Journal j;
        TestWorld world(kStep);
        auto* target = GameObject::Create("Target");
        auto* probe = target->AddComponent<Probe>();
        auto* host = GameObject::Create("Host")->AddComponent<Host>();
        Value x;
        auto t = x.To(1.0f, 1.0f, probe)->OnComplete([&j] { j.push_back("complete"); }).shared_from_this();
        host->StartRoutine(AwaitCompletion(t, &j));
        world.Step(20);
        float before = x.v;
        if (c.destroyObject)
            engine::Destroy(target);
        else
            engine::Destroy(probe);
        // Destroy was called after frame 20, so the tween meets a dying target in frame 21: it
        // writes nothing and ends, and the routine resumes in the same frame.
        world.Step();                      // destroyed at the end of this frame
        EXPECT_EQ(x.v, before) << c.name;  // already dying: no more writes
        EXPECT_FALSE(t->IsActive()) << c.name;
        EXPECT_EQ(j, Journal{"resumed @21"}) << c.name;
        world.Step(100);
        EXPECT_EQ(x.v, before) << c.name;
        EXPECT_EQ(j, Journal{"resumed @21"}) << c.name;
    }
}

TEST(Tween, TweensOnInactiveObjectsKeepRunning) {
    TestWorld world(kStep);
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    // The child becomes inactive through its parent; the tween runs in the engine and keeps
    // writing to it.
    parent->SetActive(false);
    auto t = Tween::LocalScale(child->transform(), 0.0f, 0.5f)->SetEase(Ease::Linear).shared_from_this();
    world.Step(25);
    EXPECT_NEAR(child->transform()->localScale().x, 0.5f, 1e-5f);
    world.Step(25);
    EXPECT_EQ(child->transform()->localScale(), Vector3::zero());
    EXPECT_TRUE(t->IsComplete());
}

TEST(Tween, AnAwaitingRoutineResumesInTheFrameTheTweenEndsOrIsKilled) {
    Journal j;
    TestWorld world(kStep);
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    Value x, y;
    auto completes = x.To(1.0f, 0.1f);
    auto killed = y.To(1.0f, 1.0f);
    host->StartRoutine(AwaitCompletion(completes, &j));
    host->StartRoutine(AwaitWithFunction(killed, &j));
    world.Step(10);
    EXPECT_EQ(j, Journal{"resumed @10"});
    // Killed between frames, so the waiting routine resumes in the next one, frame 11.
    killed->Kill();
    world.Step();
    EXPECT_EQ(j, (Journal{"resumed @10", "resumed @11"}));
    // An ended tween does not wait at all.
    host->StartRoutine(AwaitCompletion(completes, &j));
    // No step was made since StartRoutine, so the routine ran straight through to its journal
    // entry. The frame number is 11 again, which is why the size is checked as well.
    EXPECT_EQ(j.back(), "resumed @11");
    EXPECT_EQ(j.size(), 3u);
}

TEST(Tween, AHandleKeptAfterTheEndReadsInactiveAndIgnoresCalls) {
    TestWorld world(kStep);
    Value x;
    auto t = x.To(1.0f, 0.1f);
    world.Step(20);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    // Each setter must accept an ended tween and still return it for chaining. The callback fails
    // the test if the Kill(true) below were to complete the tween a second time.
    t->SetEase(Ease::InBack).SetDelay(1).OnComplete([] { FAIL() << "an ended tween never completes again"; });
    t->Kill(true);
    t->Pause();
    t->Play();
    world.Step(20);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_FALSE(t->IsPlaying());
}

TEST(Tween, APausedTweenHoldsItsPlaceAndGoesOnWhenPlayed) {
    TestWorld world(kStep);
    Value x;
    auto t = x.To(1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this();
    world.Step(20);
    t->Pause();
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    // Paused frames do not count: 20 before and 30 after make 0.5, whatever the 50 between.
    world.Step(50);
    EXPECT_NEAR(x.v, 0.2f, 1e-5f);
    t->Play();
    world.Step(30);
    EXPECT_NEAR(x.v, 0.5f, 1e-5f);
}

TEST(Tween, EachNewEngineRunsItsOwnTweensAndDropsThoseOfTheLastOne) {
    // Declared outside both worlds, because their setters must stay valid for tweens of either
    // one.
    Value x, y;
    TweenHandle old;
    {
        TestWorld first(kStep);
        old = x.To(1.0f, 1.0f)->SetEase(Ease::Linear).shared_from_this();
        first.Step(10);
        EXPECT_NEAR(x.v, 0.1f, 1e-5f);
    }
    // A new world, quite possibly at the same address as the old one.
    TestWorld second(kStep);
    y.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    // Stepping the second world must move y alone. Had the first world's tween been carried over,
    // x would go on from 0.1 to 0.2.
    second.Step(10);
    EXPECT_NEAR(y.v, 0.1f, 1e-5f);
    EXPECT_NEAR(x.v, 0.1f, 1e-5f);
    EXPECT_FALSE(old->IsActive());
    EXPECT_EQ(Tween::RunningCount(), 1);
}

TEST(Tween, TransformTweensMoveTheLocalPose) {
    TestWorld world(kStep);
    auto* parent = GameObject::Create("Parent");
    // The parent's scale of 2 would show up in the results if the tweens worked on world values
    // instead of local ones.
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    auto* go = GameObject::Create("Item", parent->transform());
    auto* tr = go->transform();
    tr->SetLocalScale(Vector3(0.86f, 0.86f, 0.86f));
    tr->SetLocalRotation(engine::Quaternion::Euler(0, 0, -3));
    // The returned handles are dropped at once; a running tween does not need one to stay alive.
    Tween::LocalScale(tr, 1.0f, 0.5f)->SetEase(Ease::Linear);
    Tween::LocalRotationZ(tr, 0.0f, 0.5f)->SetEase(Ease::Linear);
    Tween::LocalPosition(tr, Vector3(4, -2, 1), 0.5f)->SetEase(Ease::Linear);
    world.Step(25);
    EXPECT_NEAR(tr->localScale().y, 0.93f, 1e-5f);
    // From -3 to 0 the short way: -1.5, not half way round from 357.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, tr->localEulerAngles().z), -1.5f, 1e-3f);
    EXPECT_NEAR(tr->localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(tr->localPosition().y, -1.0f, 1e-5f);
    world.Step(25);
    EXPECT_EQ(tr->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, tr->localEulerAngles().z), 0.0f, 1e-3f);
    EXPECT_EQ(tr->localPosition(), Vector3(4, -2, 1));
}

TEST(Tween, EulerTweensTurnTheShortWayAndZTweensKeepTheOtherAngles) {
    TestWorld world(kStep);
    auto* a = GameObject::Create("A")->transform();
    auto* b = GameObject::Create("B")->transform();
    // Starts with x at 30, so a z tween that rebuilt the rotation from z alone would lose it. Half
    // way, z is 30 as well, between 10 and 50.
    b->SetLocalRotation(engine::Quaternion::Euler(30, 0, 10));
    Tween::LocalEulerAngles(a, Vector3(0, 90, 0), 1.0f)->SetEase(Ease::Linear);
    Tween::LocalRotationZ(b, 50.0f, 1.0f)->SetEase(Ease::Linear);
    world.Step(50);
    EXPECT_NEAR(a->localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(b->localEulerAngles().x, 30.0f, 1e-2f);
    EXPECT_NEAR(b->localEulerAngles().z, 30.0f, 1e-2f);
    world.Step(50);
    EXPECT_NEAR(a->localEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(b->localEulerAngles().z, 50.0f, 1e-2f);
}

TEST(Tween, ColourAndVectorValuesTweenChannelByChannel) {
    TestWorld world(kStep);
    engine::Color c = engine::Color::white();
    engine::Vector2 p(0, 0);
    Tween::To([&c] { return c; }, [&c](engine::Color v) { c = v; }, engine::Color(0, 0.5f, 1, 0), 1.0f)
        ->SetEase(Ease::Linear);
    Tween::To([&p] { return p; }, [&p](engine::Vector2 v) { p = v; }, engine::Vector2(10, -10), 1.0f)
        ->SetEase(Ease::InQuad);
    // Half way from white to (0, 0.5, 1, 0) is (0.5, 0.75, 1, 0.5). The vector uses InQuad(0.5) =
    // 0.25, hence 2.5 and -2.5.
    world.Step(50);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.75f, 1e-5f);
    EXPECT_NEAR(c.b, 1.0f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.x, 2.5f, 1e-5f);
    EXPECT_NEAR(p.y, -2.5f, 1e-5f);
}

TEST(Tween, BadInputLogsAWarningAndGivesAnInactiveHandle) {
    struct Case {
        const char* name;
        std::function<TweenHandle()> make;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no transform", [] { return Tween::LocalScale(nullptr, 1.0f, 1.0f); },
         "A scale tween was given no transform."},
        {"no setter", [] { return Tween::To([] { return 0.0f; }, nullptr, 1.0f, 1.0f); },
         "A tween needs both a getter and a setter."},
    };
    for (const auto& c : cases) {
        TestWorld world(kStep);
        auto t = c.make();
        // Bad input gives a handle that is not null, so callers can chain setters without a check.
        ASSERT_TRUE(t) << c.name;
        EXPECT_FALSE(t->IsActive()) << c.name;
        // Using the dead handle must not add to the log; the list below holds the one warning from
        // its creation.
        t->SetEase(Ease::OutBack).Kill(true);
        world.Step(5);
        EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{c.warning}) << c.name;
    }
}

TEST(Tween, ANegativeDurationJumpsToTheEndInTheNextFrame) {
    TestWorld world(kStep);
    Value x;
    // The warning is logged at creation, while the value moves only at the next step.
    auto t = x.To(5.0f, -1.0f);
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{"A tween was given a negative duration; it jumps to its end."});
    world.Step();
    EXPECT_EQ(x.v, 5.0f);
    EXPECT_TRUE(t->IsComplete());
}

TEST(Tween, AThrowingCallbackIsLoggedAndStopsOnlyThatTween) {
    TestWorld world(kStep);
    Value x, y;
    x.To(1.0f, 1.0f)->OnUpdate([] { throw std::runtime_error("boom"); });
    auto fine = y.To(1.0f, 0.5f);
    // The callback throws on its first update and the tween stops there. Exactly one entry is
    // expected after 50 frames; a tween that kept running would log one in each.
    world.Step(50);
    EXPECT_EQ(world.Log().Exceptions(),
              std::vector<std::string>{"A tween callback stopped on an exception: boom"});
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_TRUE(fine->IsComplete());
}
