/*
 * Checks when behaviours receive their lifecycle callbacks, in what order and how often, as
 * objects are activated, disabled, destroyed or added in the middle of a frame. Probes append
 * "label:Callback" lines to a journal owned by the test, and stepping the test world drives the
 * frames that fill it. Tests often clear the journal after a set-up phase, so that the expected
 * list covers just the frames of interest. The last but one test compares call counters between
 * sibling components instead of reading a journal.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {
// Keeps the entries whose callback part is exactly the given name, in their original order. The
// ending must match and the character before it must be a colon: for "Update", "a:Update" passes,
// while "a:LateUpdate" also ends in "Update" but has an "e" before it and is dropped.
Journal Only(const Journal& j, const std::string& callback) {
    Journal out;
    for (const auto& e : j) {
        // The strict size test comes first because the later conditions subtract the callback's
        // length from the entry's; a shorter entry would wrap the unsigned result round.
        if (e.size() > callback.size() &&
            e.compare(e.size() - callback.size(), callback.size(), callback) == 0 &&
            e[e.size() - callback.size() - 1] == ':')
            out.push_back(e);
    }
    return out;
}

// Counts the per-frame callbacks it gets. The classes below declare those callbacks in each of the
// ways a game's classes can, with PLEXO_COMPONENT or without.
class Counted : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Counted, 0)
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
};

// Overrides all three counted callbacks and has its own PLEXO_COMPONENT; its counts serve as the
// yardstick for the other classes.
class CountsAll : public Counted {
public:
    PLEXO_COMPONENT(CountsAll, 0)

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// No PLEXO_COMPONENT of its own: its class declaration is Counted's, which declares no callback.
class CountsAllUndeclared : public Counted {
protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

class CountsUpdate : public Counted {
public:
    PLEXO_COMPONENT(CountsUpdate, 0)

protected:
    void Update() override { ++updates; }
};

// Gets Update from its base and adds LateUpdate.
class CountsUpdateAndLate : public CountsUpdate {
public:
    PLEXO_COMPONENT(CountsUpdateAndLate, 0)

protected:
    void LateUpdate() override { ++lateUpdates; }
};

// The override is private, which C++ allows: a virtual call through the base reaches it whatever
// its access here.
class CountsFixedPrivately : public Counted {
public:
    PLEXO_COMPONENT(CountsFixedPrivately, 0)

private:
    void FixedUpdate() override { ++fixedUpdates; }
};

// No PLEXO_COMPONENT anywhere above it but Behaviour.
class CountsLateUnmarked : public engine::Behaviour {
public:
    // Has its own counter because this class does not derive from Counted, so it can't sit in the
    // table of cases and is checked separately.
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};
}  // namespace

// Awake and OnEnable are expected before any step has run, so they must come from adding the
// component itself; Start waits for the step and precedes the first Update.
TEST(Lifecycle, AddComponentOnActiveObjectAwakesAndEnablesAtOnceButStartsNextFrame) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* go = GameObject::Create("A");
    AddProbe(go, &j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
    world.Step();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ActivationScenarios) {
    struct Case {
        const char* name;
        // Runs after the probe was added to a child of an inactive parent, so the journal is still
        // empty when it begins.
        std::function<void(GameObject* parent, GameObject* child)> act;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"inactive parent keeps child asleep", [](GameObject*, GameObject*) {}, {}},
        {"activating the parent wakes the child",
         [](GameObject* p, GameObject*) { p->SetActive(true); },
         {"child:Awake", "child:OnEnable"}},
        {"an inactive child under an activated parent stays asleep",
         [](GameObject* p, GameObject* c) {
             c->SetActive(false);
             p->SetActive(true);
         },
         {}},
        {"deactivating after wake disables",
         [](GameObject* p, GameObject*) {
             p->SetActive(true);
             p->SetActive(false);
         },
         {"child:Awake", "child:OnEnable", "child:OnDisable"}},
        {"re-activation enables without a second Awake",
         [](GameObject* p, GameObject*) {
             p->SetActive(true);
             p->SetActive(false);
             p->SetActive(true);
         },
         {"child:Awake", "child:OnEnable", "child:OnDisable", "child:OnEnable"}},
    };
    for (const auto& c : cases) {
        Journal j;
        TestWorld world;
        auto* parent = GameObject::Create("P");
        // The parent must be inactive before the child gets its probe. Otherwise the child would
        // wake on AddProbe, and the first case, which does nothing and expects an empty journal,
        // could not hold.
        parent->SetActive(false);
        auto* child = GameObject::Create("C", parent->transform());
        AddProbe(child, &j, "child");
        c.act(parent, child);
        // No step is taken, so the expected lines hold just what SetActive causes directly,
        // without Start or Update.
        EXPECT_EQ(j, c.expected) << c.name;
    }
}

TEST(Lifecycle, DisablingItselfInAwakeSkipsOnEnableAndStartUntilEnabled) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* go = GameObject::Create("A");
    // Deactivating first delays Awake until the SetActive(true) below, which leaves time to
    // install onAwake.
    go->SetActive(false);
    auto* p = AddProbe(go, &j, "a");
    p->onAwake = [](Probe& self) { self.enabled = false; };
    go->SetActive(true);
    // Two frames pass to show that a disabled behaviour gets no late OnEnable or Start, not merely
    // that it misses one frame.
    world.Step(2);
    EXPECT_EQ(j, Journal{"a:Awake"});
    p->enabled = true;
    world.Step();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, PriorityOrdersEveryPhaseAndTiesKeepCreationOrder) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    // Adding the components inside a scene load puts off their wake-up until the whole set exists.
    // That is what lets m1000, added third, wake first, and why labels assigned after AddComponent
    // still appear in the Awake lines.
    world.LoadScene("Priorities", [&j](engine::Scene&) {
        auto* go = GameObject::Create("A");
        Probe::nextJournal = &j;
        auto add = [&](auto* p, const char* label) { p->label = label; };
        add(go->AddComponent<PriorityProbe<50>>(), "p50");
        add(go->AddComponent<Probe>(), "zeroFirst");
        add(go->AddComponent<PriorityProbe<-1000>>(), "m1000");
        add(go->AddComponent<Probe>(), "zeroSecond");
        Probe::nextJournal = nullptr;
    });
    // Lower numbers run first: -1000, then the two plain probes in the order they were added, then
    // 50.
    const Journal order = {"m1000", "zeroFirst", "zeroSecond", "p50"};
    for (const char* phase : {"Awake", "OnEnable", "Start", "Update", "LateUpdate"}) {
        Journal expected;
        for (const auto& o : order)
            expected.push_back(o + ":" + phase);
        EXPECT_EQ(Only(j, phase), expected) << phase;
    }
    // The wake pass gives each component its Awake and OnEnable before the next one's.
    EXPECT_EQ((Journal(j.begin(), j.begin() + 4)),
              (Journal{"m1000:Awake", "m1000:OnEnable", "zeroFirst:Awake", "zeroFirst:OnEnable"}));
}

TEST(Lifecycle, DestroyDuringUpdateStopsItsCallbacksAndRunsDisableThenDestroyAtFrameEnd) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    // A Ref can be tested after its object is destroyed, as the last check does; a raw pointer
    // would dangle by then.
    engine::Ref<GameObject> bRef = b;
    auto* pa = AddProbe(a, &j, "a");
    AddProbe(b, &j, "b");
    world.Step();
    j.clear();
    pa->onUpdate = [bRef](Probe&) { engine::Destroy(bRef.get()); };
    world.Step();
    // The probe of a runs before b's, so b is marked for destruction before its own turn and gets
    // neither Update nor LateUpdate. Its OnDisable and OnDestroy still wait until a's LateUpdate
    // is over.
    EXPECT_EQ(j, (Journal{"a:Update", "a:LateUpdate", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_FALSE(bRef);
}

TEST(Lifecycle, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* a = GameObject::Create("A");
    auto* pa = AddProbe(a, &j, "a");
    world.Step();
    j.clear();
    pa->onUpdate = [&j](Probe& self) {
        // The hook runs again in the second step; without this check it would add another
        // component there.
        if (self.GetComponent<PriorityProbe<-5>>()) return;
        Probe::nextJournal = &j;
        // The label has to be in place beforehand, because Awake is recorded while AddComponent is
        // still running.
        Probe::nextLabel = "new";
        self.gameObject()->AddComponent<PriorityProbe<-5>>();
        Probe::nextJournal = nullptr;
    };
    world.Step();
    EXPECT_EQ(j, (Journal{"a:Update", "new:Awake", "new:OnEnable", "a:LateUpdate"}));
    j.clear();
    world.Step();
    // Once started, the new component sorts ahead of a, since -5 comes before 0, in both Update
    // and LateUpdate.
    EXPECT_EQ(j, (Journal{"new:Start", "new:Update", "a:Update", "new:LateUpdate", "a:LateUpdate"}));
}

TEST(Lifecycle, ObjectThatStaysInactiveNeverAwakes) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    world.LoadScene("Inactive", [&j](engine::Scene&) {
        auto* go = GameObject::Create("Hidden");
        go->SetActive(false);
        AddProbe(go, &j, "hidden");
    });
    world.Step(3);
    EXPECT_TRUE(j.empty());
    // Passing true includes inactive objects, which proves the probe exists and that the empty
    // journal isn't due to a missing component.
    auto all = engine::FindObjectsOfType<Probe>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(engine::FindObjectsOfType<Probe>(false).empty());
}

TEST(Lifecycle, DuplicateThatDestroysItselfInAwakeDoesNothingMore) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* go = GameObject::Create("Dup");
    go->SetActive(false);
    auto* p = AddProbe(go, &j, "dup");
    p->onAwake = [](Probe& self) { engine::Destroy(self.gameObject()); };
    go->SetActive(true);
    world.Step();
    // There is no OnEnable after the self-destruction, and so no OnDisable either; OnDestroy comes
    // with the step.
    EXPECT_EQ(j, (Journal{"dup:Awake", "dup:OnDestroy"}));
}

TEST(Lifecycle, ApplicationFocusPauseAndQuitReachBehavioursOnActiveObjectsInOrder) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    AddProbe(GameObject::Create("A"), &j, "a");
    auto* hidden = GameObject::Create("H");
    AddProbe(hidden, &j, "h");
    // Deactivated after its probe has woken, so h is left out of the broadcasts but still gets
    // OnDestroy.
    hidden->SetActive(false);
    auto* disabled = AddProbe(GameObject::Create("D"), &j, "d");
    disabled->enabled = false;
    j.clear();
    engine::Application::EnterBackground();
    engine::Application::ReturnFromBackground();
    world.Quit();
    // The disabled d still hears focus, pause and quit because its object is active, but it has no
    // OnDisable as it was already disabled. Going to the background loses focus before pausing,
    // and returning undoes the two in reverse.
    EXPECT_EQ(j, (Journal{"a:Focus(false)", "d:Focus(false)", "a:Pause(true)", "d:Pause(true)",
                          "a:Pause(false)", "d:Pause(false)", "a:Focus(true)", "d:Focus(true)", "a:Quit",
                          "d:Quit", "a:OnDisable", "a:OnDestroy", "h:OnDestroy", "d:OnDestroy"}));
}

TEST(Lifecycle, EachClassGetsEveryFrameCallbackItDeclaresHoweverItDeclaresIt) {
    TestWorld world;
    auto* go = GameObject::Create("Counters");
    auto* reference = go->AddComponent<CountsAll>();
    struct Case {
        const char* name;
        Counted* counter;
        bool update, late, fixed;
    };
    const Case cases[] = {
        {"quiet", go->AddComponent<Counted>(), false, false, false},
        {"all, undeclared subclass", go->AddComponent<CountsAllUndeclared>(), true, true, true},
        {"update", go->AddComponent<CountsUpdate>(), true, false, false},
        {"update inherited, late added", go->AddComponent<CountsUpdateAndLate>(), true, true, false},
        {"fixed, private", go->AddComponent<CountsFixedPrivately>(), false, false, true},
    };
    auto* unmarked = go->AddComponent<CountsLateUnmarked>();
    world.Step(30);
    // Counts are compared with the reference rather than with fixed numbers, so these two checks
    // make sure that the reference ran at all; with zeros everywhere the comparisons would prove
    // nothing.
    ASSERT_GT(reference->updates, 0);
    ASSERT_GT(reference->fixedUpdates, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(c.counter->updates, c.update ? reference->updates : 0) << c.name;
        EXPECT_EQ(c.counter->lateUpdates, c.late ? reference->lateUpdates : 0) << c.name;
        EXPECT_EQ(c.counter->fixedUpdates, c.fixed ? reference->fixedUpdates : 0) << c.name;
    }
    EXPECT_EQ(unmarked->lateUpdates, reference->lateUpdates);
}

TEST(Lifecycle, BehavioursMergedInDuringUpdateLeaveTheRestOfThePassInOrder) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* go = GameObject::Create("A");
    Probe::nextJournal = &j;
    auto* first = go->AddComponent<Probe>();
    first->label = "first";
    go->AddComponent<PriorityProbe<5>>()->label = "second";
    go->AddComponent<PriorityProbe<20>>()->label = "last";
    Probe::nextJournal = nullptr;
    // Gets Awake, OnEnable and Start out of the way, so the next step shows a plain frame of the
    // three probes.
    world.Step();
    j.clear();
    // A pause broadcast takes in the behaviours added so far: the new one sorts between the second
    // and the last, and everything after it moves along by one in the middle of the pass.
    first->onUpdate = [&j](Probe& self) {
        if (self.GetComponent<PriorityProbe<10>>()) return;
        Probe::nextJournal = &j;
        Probe::nextLabel = "new";
        self.gameObject()->AddComponent<PriorityProbe<10>>();
        Probe::nextJournal = nullptr;
        Probe::nextLabel.clear();
        engine::Engine::Current().BroadcastPause(false);
    };
    world.Step();
    // The new behaviour, at priority 10, is already merged between 5 and 20 but doesn't update in
    // this frame. The shift must neither skip "last" nor run "second" twice.
    EXPECT_EQ(Only(j, "Update"), (Journal{"first:Update", "second:Update", "last:Update"}));
    EXPECT_EQ(Only(j, "LateUpdate"), (Journal{"first:LateUpdate", "second:LateUpdate", "last:LateUpdate"}));
    j.clear();
    world.Step();
    EXPECT_EQ(Only(j, "Update"), (Journal{"first:Update", "second:Update", "new:Update", "last:Update"}));
}
