/*
 * Pins down in which frame suspended or postponed work goes on: routines, invokes, posted work,
 * frame hooks and engine modules. StartRoutine runs a routine up to its first co_await at once,
 * and later Steps resume it, so journal entries carry the frame number where that matters. Timed
 * waits are checked on both sides of their edge, still waiting one frame before and over in the
 * next. Bodies passed to StartRoutine as temporary lambdas take what they need as parameters,
 * which the coroutine keeps, whereas captures would die with the lambda.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Routine;
using Journal = std::vector<std::string>;

namespace {

class Runner : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Runner, 0)
};

struct Late : engine::Behaviour {
    PLEXO_COMPONENT(Late, 0)
    Journal* j = nullptr;
    void LateUpdate() override { j->push_back("late"); }
};

Runner* MakeRunner(const char* name = "Runner") {
    return GameObject::Create(name)->AddComponent<Runner>();
}

// Makes n + 1 segments: one entry before each of n waits and a closing one. The coroutine keeps
// the reference, so the journal must outlive the routine.
Routine Steps(Journal& j, int n) {
    for (int i = 0; i < n; ++i) {
        j.push_back("step " + std::to_string(i) + " @" + std::to_string(engine::Time::frameCount()));
        co_await engine::NextFrame();
    }
    j.push_back("done @" + std::to_string(engine::Time::frameCount()));
}

}  // namespace

TEST(Routines, FirstSegmentRunsAtOnceThenOneSegmentAFrame) {
    Journal j;
    TestWorld world;
    auto* r = MakeRunner();
    r->StartRoutine(Steps(j, 2));
    EXPECT_EQ(j, Journal{"step 0 @0"});
    world.Step(3);
    EXPECT_EQ(j, (Journal{"step 0 @0", "step 1 @1", "done @2"}));
}

TEST(Routines, EachAwaitableResumesWhenItsConditionHolds) {
    struct Case {
        const char* name;
        std::function<Routine(bool&)> make;
        std::function<void(TestWorld&)> before;  // what happens before the wait is over
        int framesUntilDone;                     // at a 0.1 s step
    };
    bool flag = false;
    // At 0.1 s a step, a wait of 0.35 s is at 0.3 after three frames and over at 0.4 in the
    // fourth. The flag bodies read flag through the lambda object, which the table keeps alive
    // while their routine is suspended.
    std::vector<Case> cases = {
        {"scaled seconds",
         [](bool& done) -> Routine {
             co_await engine::Seconds(0.35);
             done = true;
         },
         nullptr, 4},
        {"real seconds run while the time scale is 0",
         [](bool& done) -> Routine {
             co_await engine::RealSeconds(0.35);
             done = true;
         },
         [](TestWorld&) { engine::Time::SetTimeScale(0.0f); }, 4},
        {"wait until",
         [&flag](bool& done) -> Routine {
             co_await engine::WaitUntil([&flag] { return flag; });
             done = true;
         },
         [&flag](TestWorld& w) {
             flag = false;
             w.Step(2);
             flag = true;
         },
         1},
        {"wait while",
         [&flag](bool& done) -> Routine {
             co_await engine::WaitWhile([&flag] { return flag; });
             done = true;
         },
         [&flag](TestWorld& w) {
             flag = true;
             w.Step(2);
             flag = false;
         },
         1},
    };
    for (auto& c : cases) {
        TestWorld world(0.1f);
        auto* r = MakeRunner();
        bool done = false;
        r->StartRoutine(c.make(done));
        if (c.before) c.before(world);
        // For the flag cases this is Step(0): the condition already lets the wait end, but the
        // routine is resumed only by a frame.
        world.Step(c.framesUntilDone - 1);
        EXPECT_FALSE(done) << c.name;
        world.Step();
        EXPECT_TRUE(done) << c.name;
    }
}

TEST(Routines, ScaledSecondsStopWhileTimeScaleIsZero) {
    TestWorld world(0.1f);
    bool done = false;
    MakeRunner()->StartRoutine([](bool& d) -> Routine {
        co_await engine::Seconds(0.2);
        d = true;
    }(done));
    engine::Time::SetTimeScale(0.0f);
    world.Step(10);
    EXPECT_FALSE(done);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.0f, 1e-5);
    EXPECT_EQ(engine::Time::time(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
    world.Step(2);
    EXPECT_TRUE(done);
}

TEST(Routines, NestedRoutineResumesTheOuterInTheFrameItEnds) {
    Journal j;
    TestWorld world;
    auto inner = [](Journal& j) -> Routine {
        j.push_back("inner @" + std::to_string(engine::Time::frameCount()));
        co_await engine::NextFrame();
        j.push_back("inner end @" + std::to_string(engine::Time::frameCount()));
    };
    auto outer = [inner](Journal& j) -> Routine {
        // Awaiting a routine runs its first part at once, in the frame of the outer one, and the
        // outer goes on in the frame the inner ends. That is why frame 1 holds three entries.
        co_await inner(j);
        j.push_back("outer after @" + std::to_string(engine::Time::frameCount()));
        co_await inner(j);
        j.push_back("outer end @" + std::to_string(engine::Time::frameCount()));
    };
    MakeRunner()->StartRoutine(outer(j));
    world.Step(3);
    EXPECT_EQ(j, (Journal{"inner @0", "inner end @1", "outer after @1", "inner @1", "inner end @2",
                          "outer end @2"}));
}

TEST(Routines, StopDeactivateAndDisable) {
    struct Case {
        const char* name;
        std::function<void(Runner*, engine::RoutineHandle)> act;
        bool keepsRunning;
    };
    const std::vector<Case> cases = {
        {"StopRoutine", [](Runner* r, engine::RoutineHandle h) { r->StopRoutine(h); }, false},
        {"StopAllRoutines", [](Runner* r, engine::RoutineHandle) { r->StopAllRoutines(); }, false},
        {"deactivating the object",
         [](Runner* r, engine::RoutineHandle) { r->gameObject()->SetActive(false); }, false},
        {"deactivating a parent",
         [](Runner* r, engine::RoutineHandle) { r->transform()->parent()->gameObject()->SetActive(false); },
         false},
        {"destroying the object", [](Runner* r, engine::RoutineHandle) { engine::Destroy(r->gameObject()); },
         false},
        {"disabling only the behaviour", [](Runner* r, engine::RoutineHandle) { r->enabled = false; }, true},
    };
    for (const auto& c : cases) {
        Journal j;
        TestWorld world;
        auto* parent = GameObject::Create("Parent");
        auto* r = GameObject::Create("Runner", parent->transform())->AddComponent<Runner>();
        auto h = r->StartRoutine(Steps(j, 5));
        world.Step();
        c.act(r, h);
        world.Step(2);
        // Two entries exist when act is called, one from the start and one from the first Step; a
        // routine that goes on adds two more. Five steps keep it from ending on its own within
        // that time.
        EXPECT_EQ(j.size(), c.keepsRunning ? 4u : 2u) << c.name;
    }
}

TEST(Routines, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    Journal j;
    TestWorld world;
    auto* r = MakeRunner("Sleeper");
    r->gameObject()->SetActive(false);
    // The handle is empty and not even the first segment runs, so calling Steps by itself only
    // creates the routine.
    EXPECT_FALSE(r->StartRoutine(Steps(j, 1)));
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(world.Log().Warnings(),
              std::vector<std::string>{
                  "A routine couldn't be started because the game object 'Sleeper' is inactive."});
}

TEST(Routines, RoutineCanStopItself) {
    Journal j;
    TestWorld world;
    auto* r = MakeRunner();
    r->StartRoutine([](Runner* self, Journal& j) -> Routine {
        j.push_back("a");
        co_await engine::NextFrame();
        // Called from inside the running segment, so the stop can take effect only at the next
        // co_await.
        self->StopAllRoutines();
        j.push_back("b");  // the current segment finishes
        co_await engine::NextFrame();
        j.push_back("never");
    }(r, j));
    world.Step(3);
    EXPECT_EQ(j, (Journal{"a", "b"}));
}

TEST(Routines, EndOfFrameRunsAfterLateUpdate) {
    Journal j;
    TestWorld world;
    auto* r = MakeRunner();
    r->gameObject()->AddComponent<Late>()->j = &j;
    world.Step();
    r->StartRoutine([](Journal& j) -> Routine {
        co_await engine::EndOfFrame();
        j.push_back("end of frame");
    }(j));
    world.Step();
    // The first late comes from the Step before the routine was started; in the second Step the
    // routine follows LateUpdate.
    EXPECT_EQ(j, (Journal{"late", "late", "end of frame"}));
}

TEST(Invokes, RunOnScaledTimeAndCanBeCancelled) {
    TestWorld world(0.1f);
    auto* r = MakeRunner();
    int a = 0, b = 0;
    r->Invoke([&a] { ++a; }, 0.25f);
    auto hb = r->Invoke([&b] { ++b; }, 0.25f);
    r->CancelInvoke(hb);
    world.Step(2);
    EXPECT_EQ(a, 0);
    // The cancelled call no longer counts, but the first is still due: 0.2 of 0.25 s have passed.
    EXPECT_TRUE(r->IsInvoking());
    world.Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(r->IsInvoking());
}

TEST(PostedWork, RunsInPostingOrderNeverInsideThePostingCall) {
    Journal j;
    TestWorld world(0.1f);
    auto& e = world.Engine();
    e.PostAfterRealSeconds(0.25, [&j] { j.push_back("late"); });
    // Work posted while posted work runs waits for the following Step, so work that posts itself
    // again cannot keep one frame from ending.
    e.Post([&j, &e] {
        j.push_back("first");
        e.Post([&j] { j.push_back("posted while running"); });
    });
    e.Post([&j] { j.push_back("second"); });
    EXPECT_TRUE(j.empty());
    world.Step();
    EXPECT_EQ(j, (Journal{"first", "second"}));
    world.Step(2);
    EXPECT_EQ(j, (Journal{"first", "second", "posted while running", "late"}));
}

TEST(Time, FixedStepRunsAtFiftyHertzOnScaledTime) {
    TestWorld world(1.0f / 60.0f);
    int steps = 0;
    world.Engine().AddHook(engine::FramePhase::FixedStep, [&steps] { ++steps; });
    world.Step(60);
    // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s.
    EXPECT_EQ(steps, 50);
    engine::Time::SetTimeScale(0.0f);
    world.Step(60);
    EXPECT_EQ(steps, 50);
}

TEST(Time, StepIsCappedButRealTimeIsNot) {
    TestWorld world;
    world.Engine().Step(2.0f);
    // A step of 2 s is cut to a third of a second for game time, while the real clock takes the
    // whole 2 s.
    EXPECT_NEAR(engine::Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 2.0f, 1e-6);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

TEST(FrameHooks, AHookMayAddHooksWhileItRuns) {
    TestWorld world;
    auto& e = world.Engine();
    int added = 0, ran = 0;
    e.AddHook(engine::FramePhase::PointerEvents, [&] {
        if (added < 50) {
            ++added;
            e.AddHook(engine::FramePhase::PointerEvents, [&ran] { ++ran; });
        }
    });
    world.Step(3);
    EXPECT_EQ(added, 3);
    // Hooks that start in the frame after they are added give 2 + 1 + 0 = 3 runs, and starting in
    // the same frame gives 3 + 2 + 1 = 6; the test allows either.
    EXPECT_GE(ran, 3);
}

namespace {
// Created by the engine on first request and gone with it. The hook captures this, so the module
// must keep its address for as long as the hook can run.
struct CountingModule final : engine::EngineModule {
    static inline int alive = 0;
    explicit CountingModule(engine::Engine& e) {
        ++alive;
        e.AddHook(engine::FramePhase::Tweens, [this] { ++frames; });
    }
    ~CountingModule() override { --alive; }
    int frames = 0;
};
}  // namespace

TEST(EngineModules, EachEngineHasItsOwnModuleThatGoesWithIt) {
    {
        TestWorld world;
        auto& m = world.Engine().Module<CountingModule>();
        EXPECT_EQ(&m, &world.Engine().Module<CountingModule>());
        world.Step(3);
        EXPECT_EQ(m.frames, 3);
    }
    EXPECT_EQ(CountingModule::alive, 0);
    TestWorld again;  // often at the address of the last engine
    // A module lookup remembered by engine address could hand back the old count of 3 here.
    EXPECT_EQ(again.Engine().Module<CountingModule>().frames, 0);
}
