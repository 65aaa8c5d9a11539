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
Journal Only(const Journal& j, const std::string& callback) {
    Journal out;
    for (const auto& e : j) {
        if (e.size() > callback.size() &&
            e.compare(e.size() - callback.size(), callback.size(), callback) == 0 &&
            e[e.size() - callback.size() - 1] == ':')
            out.push_back(e);
    }
    return out;
}
}  // namespace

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
        parent->SetActive(false);
        auto* child = GameObject::Create("C", parent->transform());
        AddProbe(child, &j, "child");
        c.act(parent, child);
        EXPECT_EQ(j, c.expected) << c.name;
    }
}

TEST(Lifecycle, DisablingItselfInAwakeSkipsOnEnableAndStartUntilEnabled) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* p = AddProbe(go, &j, "a");
    p->onAwake = [](Probe& self) { self.enabled = false; };
    go->SetActive(true);
    world.Step(2);
    EXPECT_EQ(j, Journal{"a:Awake"});
    p->enabled = true;
    world.Step();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, PriorityOrdersEveryPhaseAndTiesKeepCreationOrder) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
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
    engine::Ref<GameObject> bRef = b;
    auto* pa = AddProbe(a, &j, "a");
    AddProbe(b, &j, "b");
    world.Step();
    j.clear();
    pa->onUpdate = [bRef](Probe&) { engine::Destroy(bRef.get()); };
    world.Step();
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
        if (self.GetComponent<PriorityProbe<-5>>()) return;
        Probe::nextJournal = &j;
        Probe::nextLabel = "new";
        self.gameObject()->AddComponent<PriorityProbe<-5>>();
        Probe::nextJournal = nullptr;
    };
    world.Step();
    EXPECT_EQ(j, (Journal{"a:Update", "new:Awake", "new:OnEnable", "a:LateUpdate"}));
    j.clear();
    world.Step();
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
    EXPECT_EQ(j, (Journal{"dup:Awake", "dup:OnDestroy"}));
}

TEST(Lifecycle, ApplicationFocusPauseAndQuitReachBehavioursOnActiveObjectsInOrder) {
    Journal j;  // outlives the world: teardown still records
    TestWorld world;
    AddProbe(GameObject::Create("A"), &j, "a");
    auto* hidden = GameObject::Create("H");
    AddProbe(hidden, &j, "h");
    hidden->SetActive(false);
    auto* disabled = AddProbe(GameObject::Create("D"), &j, "d");
    disabled->enabled = false;
    j.clear();
    engine::Application::EnterBackground();
    engine::Application::ReturnFromBackground();
    world.Quit();
    EXPECT_EQ(j, (Journal{"a:Focus(false)", "d:Focus(false)", "a:Pause(true)", "d:Pause(true)",
                          "a:Pause(false)", "d:Pause(false)", "a:Focus(true)", "d:Focus(true)", "a:Quit",
                          "d:Quit", "a:OnDisable", "a:OnDestroy", "h:OnDestroy", "d:OnDestroy"}));
}
