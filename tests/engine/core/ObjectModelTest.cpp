/*
 * Pins down the behaviour of the object model as seen by its callers: weak references, hierarchy
 * and pose, component lookup, cloning, scene loading, events, name matching and destruction. Tests
 * that need game objects build a TestWorld first, then create objects through static calls and
 * move time on with Step, so effects due at the end of a frame show after a Step and not before.
 * Callback order is checked by letting probes and lambdas append to a Journal that is then
 * compared. A journal handed to probes is declared before the world, so that it outlives it.
 */
#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Find.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Names.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Journal = std::vector<std::string>;

namespace {

// Holds references into its own hierarchy and out of it, to show how Instantiate maps them.
class Linker : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Linker, 0)
    Ref<Transform> ownChild;
    // Set to the component itself, so a plain copy of the field would leave the clone pointing
    // back at its template.
    Ref<Linker> self;
    Ref<GameObject> outside;
    // Gets one inner and one outer target, so the mapping has to be decided for each element and
    // not for the whole list.
    std::vector<Ref<GameObject>> list;
    float speed = 1.0f;
};

// A second one on the same object is refused: AddComponent then gives null and logs a warning.
class Single : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Single, 0)
    PLEXO_SINGLE_INSTANCE()
};

class Companion : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Companion, 0)
};

// AddComponent runs the static hook below for the object, so asking for this type alone also
// brings a Companion.
class NeedsCompanion : public engine::Behaviour {
public:
    PLEXO_COMPONENT(NeedsCompanion, 0)
    static void AddRequiredComponents(GameObject& go) {
        if (!go.GetComponent<Companion>()) go.AddComponent<Companion>();
    }
};

}  // namespace

// An emptied reference reads as null but keeps its identity. Map order and set hash must not
// depend on whether the object lives, or a destroy would break containers that already hold the
// reference.
TEST(Refs, ReadEmptyAfterDestroyAtFrameEndAndAfterSceneUnload) {
    TestWorld world;
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    auto* go = GameObject::Create("Doomed");
    auto* child = GameObject::Create("Child", go->transform());
    Ref<GameObject> ref = go;
    // The child is not destroyed by a call of its own; its reference must empty because the parent
    // takes it along.
    Ref<Transform> childRef = child->transform();
    std::map<Ref<GameObject>, int> asKey{{ref, 1}};
    std::unordered_set<Ref<GameObject>> inSet{ref};
    Ref<GameObject> copy = ref;
    engine::Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(asKey.count(ref), 1u);
    EXPECT_EQ(inSet.count(ref), 1u);

    Ref<GameObject> kept = GameObject::Create("Kept");
    // Moves the object to the persistent scene, which the load below does not unload. Lost stays
    // in the scene that is replaced.
    engine::DontDestroyOnLoad(kept.get());
    Ref<GameObject> lost = GameObject::Create("Lost");
    engine::SceneManager::LoadSceneAsync("Other");
    world.Step();
    EXPECT_FALSE(lost);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->scene()->IsPersistent());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Other");
    // A slot reused by a new object never revives an old reference.
    for (int i = 0; i < 10; ++i)
        GameObject::Create("Filler");
    EXPECT_FALSE(ref);
}

TEST(Refs, ResolveTheSameObjectsWhileTheTableGrowsUnderThem) {
    TestWorld world;
    auto* early = GameObject::Create("Early");
    auto* doomed = GameObject::Create("Doomed");
    Ref<GameObject> earlyRef = early;
    Ref<GameObject> doomedRef = doomed;
    // Enough objects to make the table move its slots several times over.
    std::vector<Ref<GameObject>> fillers;
    for (int i = 0; i < 5000; ++i)
        fillers.emplace_back(GameObject::Create("Filler"));
    EXPECT_EQ(earlyRef.get(), early);
    EXPECT_EQ(doomedRef.get(), doomed);
    EXPECT_EQ(fillers.front()->name(), "Filler");
    EXPECT_EQ(fillers.back()->name(), "Filler");
    engine::Destroy(doomed);
    world.Step();
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(earlyRef.get(), early);
    // The freed slot goes to a new object under a new generation.
    Ref<GameObject> late = GameObject::Create("Late");
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(late->name(), "Late");
}

TEST(Transforms, HierarchyPathsSiblingsAndWorldPose) {
    TestWorld world;
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("1", root->transform());
    auto* highlight = GameObject::Create("Highlight", a->transform());
    highlight->SetActive(false);
    auto* b = GameObject::Create("2", root->transform());
    Transform* r = root->transform();
    // Each part of the path names a direct child of the one before, so a bare Highlight two levels
    // down is not found. Letter case counts, and an inactive object is found like an active one.
    EXPECT_EQ(r->Find("1/Highlight"), highlight->transform());
    EXPECT_EQ(r->Find("1/highlight"), nullptr);
    EXPECT_EQ(r->Find("Highlight"), nullptr);
    EXPECT_EQ(r->childCount(), 2);
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(r->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_TRUE(highlight->transform()->IsChildOf(r));
    EXPECT_TRUE(r->IsChildOf(r));
    EXPECT_EQ(highlight->transform()->root(), r);

    r->SetPosition(Vector3(1, 0, 0));
    r->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    r->SetLocalScale(Vector3(2, 2, 2));
    a->transform()->SetLocalPosition(Vector3(0, 0, 1));
    // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0) and
    // moved by the root's (1, 0, 0), which gives (3, 0, 0).
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5);  // forward of a parent turned right is +X, scaled by 2
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    Vector3 back = r->InverseTransformPoint(p);
    EXPECT_NEAR(back.z, 1.0f, 1e-5);
    EXPECT_NEAR(a->transform()->forward().x, 1.0f, 1e-5);
    EXPECT_NEAR(a->transform()->lossyScale().y, 2.0f, 1e-5);

    // Keeping the world pose across a re-parent.
    a->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(a->transform()->position().x, 3.0f, 1e-5);
    EXPECT_NEAR(a->transform()->lossyScale().x, 2.0f, 1e-5);
    // With false the local values stay and the world pose may jump. The zero tells the modes
    // apart: keeping the world pose would have made it (1, 0, 0).
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(b->transform()->localPosition(), Vector3::zero());

    // No cycles.
    a->transform()->SetParent(highlight->transform());
    // Highlight sits below a, so the request is refused: a stays a root and one error is logged.
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(world.Log().Errors().size(), 1u);
}

TEST(Transforms, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
    Journal j;
    TestWorld world;
    auto* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("Go");
    AddProbe(go, &j, "go");
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    // Awake comes once in an object's life; leaving the hidden parent only enables it again.
    EXPECT_EQ(j, (Journal{"go:Awake", "go:OnEnable", "go:OnDisable", "go:OnEnable"}));
}

TEST(Components, LookupsFollowHierarchyOrderAndTheActiveRule) {
    TestWorld world;
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* a1 = GameObject::Create("A1", a->transform());
    auto* b = GameObject::Create("B", root->transform());
    // Added in the order a1, b, a, so the expected a, a1, b can only come from walking the
    // hierarchy parent first.
    auto* pa1 = a1->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    auto* pa = a->AddComponent<Probe>();
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pa, pa1, pb}));
    // A1 is itself active but sits under an inactive parent, so it is left out too.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(false), (std::vector<Probe*>{pb}));
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), pa1);
    EXPECT_EQ(a1->transform()->GetComponentInParent<Transform>(), a1->transform());
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(true).size(), 3u);

    auto* s = root->AddComponent<Single>();
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(root->AddComponent<Single>(), nullptr);
    EXPECT_EQ(world.Log().Warnings(), std::vector<std::string>{"Can't add a second Single to Root."});
    root->AddComponent<NeedsCompanion>();
    EXPECT_NE(root->GetComponent<Companion>(), nullptr);
}

TEST(Instantiate, CopiesTheHierarchyAndRemapsInnerReferences) {
    Journal j;
    TestWorld world;
    auto* outside = GameObject::Create("Outside");
    auto* templ = GameObject::Create("Card");
    // Switched off before the probe is added, so the template never wakes and the journal stays
    // empty until a copy is activated.
    templ->SetActive(false);
    auto* label = GameObject::Create("Label", templ->transform());
    auto* linker = templ->AddComponent<Linker>();
    linker->ownChild = label->transform();
    linker->self = linker;
    linker->outside = outside;
    linker->list = {templ, outside};
    linker->speed = 7.5f;
    AddProbe(label, &j, "label");
    label->transform()->SetLocalPosition(Vector3(0, 2, 0));

    auto* holder = GameObject::Create("Holder");
    // Given a component, copies its whole game object with the children and returns the matching
    // component of the copy.
    auto* copy = engine::Instantiate(linker, holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, linker);
    EXPECT_FALSE(copy->gameObject()->activeSelf()) << "a copy of an inactive template stays inactive";
    EXPECT_TRUE(j.empty());
    ASSERT_TRUE(copy->ownChild);
    EXPECT_NE(copy->ownChild.get(), label->transform());
    EXPECT_EQ(copy->ownChild->parent(), copy->transform());
    EXPECT_EQ(copy->self.get(), copy);
    EXPECT_EQ(copy->outside.get(), outside);
    EXPECT_EQ(copy->list[0].get(), copy->gameObject());
    EXPECT_EQ(copy->list[1].get(), outside);
    EXPECT_EQ(copy->speed, 7.5f);
    EXPECT_EQ(copy->ownChild->localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    copy->gameObject()->SetActive(true);
    // One pair of entries: the copy's label woke, writing to the journal pointer and name it took
    // over from the template, whose own label stays asleep.
    EXPECT_EQ(j, (Journal{"label:Awake", "label:OnEnable"}));
    // The template itself is untouched.
    EXPECT_EQ(linker->self.get(), linker);
    EXPECT_EQ(linker->ownChild.get(), label->transform());
}

TEST(Scenes, LoadOrderWakePassHooksAndQueuedLoads) {
    Journal j;
    TestWorld world;
    engine::StartupHooks::Clear();
    engine::StartupHooks::Register(engine::StartupStage::BeforeSceneLoad, "before",
                                   [&j] { j.push_back("before"); });
    engine::StartupHooks::Register(engine::StartupStage::AfterSceneLoad, "after",
                                   [&j] { j.push_back("after"); });
    engine::SceneManager::RegisterScene("First", [&j](engine::Scene&) {
        auto* a = GameObject::Create("A");
        AddProbe(a, &j, "a");
        auto* hidden = GameObject::Create("Hidden", a->transform());
        hidden->SetActive(false);
        AddProbe(hidden, &j, "hidden");
        // Components are usable while the scene is built, with no callbacks yet.
        j.push_back("built " + std::to_string(engine::FindObjectsOfType<Probe>(true).size()));
    });
    engine::SceneManager::RegisterScene("Second",
                                        [&j](engine::Scene&) { AddProbe(GameObject::Create("B"), &j, "b"); });
    auto listener = engine::SceneManager::sceneLoaded().Add(
        [&j](engine::Scene& s, engine::LoadSceneMode) { j.push_back("loaded " + s.name()); });

    EXPECT_EQ(engine::SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(
        world.Log().Errors(),
        std::vector<std::string>{"Scene 'Nope' couldn't be loaded because it is not in the list of scenes."});
    // Both are queued, and each Step carries out one load, so second is still pending after the
    // first Step.
    auto first = engine::SceneManager::LoadSceneAsync("First");
    auto second = engine::SceneManager::LoadSceneAsync("Second");
    EXPECT_FALSE(first->isDone());
    world.Step();
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(second->isDone());
    // The scene is built whole before anything wakes, and Start waits until the loaded listener
    // and the after hook have run. Hidden has no entries since its object was inactive before the
    // probe was added.
    EXPECT_EQ(j, (Journal{"built 2", "before", "a:Awake", "a:OnEnable", "loaded First", "after", "a:Start",
                          "a:Update", "a:LateUpdate"}));
    j.clear();
    world.Step();
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    // The old scene is taken down before the new one wakes. The startup hooks belong to the first
    // load and do not run again.
    EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable", "loaded Second", "b:Start",
                          "b:Update", "b:LateUpdate"}));
    // Listener and hooks hold references to this test's journal and must be gone before it is.
    engine::SceneManager::sceneLoaded().Remove(listener);
    engine::StartupHooks::Clear();
}

TEST(Events, ListenersCanRemoveThemselvesAndOthersWhileRaised) {
    engine::Event<int> event;
    Journal j;
    engine::ListenerHandle second;
    // The handle is captured by reference: it has no value yet here, and is filled by the time
    // Invoke runs the body.
    engine::ListenerHandle first = event.Add([&](int v) {
        j.push_back("first " + std::to_string(v));
        event.Remove(first);
        event.Remove(second);
        event.Add([&j](int) { j.push_back("added"); });
    });
    second = event.Add([&](int) { j.push_back("second"); });
    event.Add([&](int) { j.push_back("third"); });
    event.Invoke(1);
    // The first listener drops the second before its turn, so that one is skipped in the same
    // raise; the listener added meanwhile waits for the next.
    EXPECT_EQ(j, (Journal{"first 1", "third"}));
    j.clear();
    event.Invoke(2);
    EXPECT_EQ(j, (Journal{"third", "added"}));

    struct Target {
        int hits = 0;
        void On(int) { ++hits; }
    } t;
    event.Clear();
    event.Add(&t, &Target::On);
    event.Invoke(0);
    event.Remove(&t, &Target::On);
    event.Invoke(0);
    EXPECT_EQ(t.hits, 1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(Names, TrimmedCaseInsensitiveMatchesAndDeepFirstMatch) {
    struct Case {
        const char* name;
        const char* wanted;
        bool match;
    };
    // Blanks at the ends and letter case are ignored, but blanks inside and spelling count. Two
    // empty names match.
    for (auto c : {Case{"Paint Button", "paint button", true}, Case{"  Paint Button ", "Paint Button", true},
                   Case{"Paint Button", "PaintButton", false}, Case{"Shoot Curser", "Shoot Cursor", false},
                   Case{"", "", true}}) {
        EXPECT_EQ(engine::Names::Matches(c.name, c.wanted), c.match) << c.name << " / " << c.wanted;
    }
    EXPECT_TRUE(engine::Names::ContainsIgnoreCase("Hider Whistle", "WHISTLE"));
    EXPECT_FALSE(engine::Names::ContainsIgnoreCase("Hider", "Hider Whistle"));
    // Names that compare equal hash alike, so that they can key a case-blind table.
    EXPECT_EQ(engine::Names::HashIgnoreCase("Timer Target Text"),
              engine::Names::HashIgnoreCase("tIMER tARGET tEXT"));
    EXPECT_NE(engine::Names::HashIgnoreCase("Shoot Curser"), engine::Names::HashIgnoreCase("Shoot Cursor"));

    TestWorld world;
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* deep = GameObject::Create("Target", a->transform());
    a->SetActive(false);
    GameObject::Create("target", root->transform());
    // The deep Target is met before the shallower target because the subtree of a is finished
    // before its next sibling; a search level by level would give the other one.
    EXPECT_EQ(engine::Names::FindDeep(root->transform(), "TARGET"), deep->transform())
        << "depth-first, inactive too";
    EXPECT_EQ(engine::Names::FindInLoadedScenes("target"), deep->transform());
    EXPECT_EQ(engine::Names::FindDeep(root->transform(), "missing"), nullptr);
    // A part of a name, below the parent only: "Hunter Gun" under a hand is found as "gun".
    EXPECT_EQ(engine::Names::FindDeepContaining(root->transform(), "ARGE"), deep->transform());
    EXPECT_EQ(engine::Names::FindDeepContaining(deep->transform(), "Target"), nullptr)
        << "the parent itself is left out";
    EXPECT_EQ(engine::Names::FindDeepContaining(nullptr, "A"), nullptr);
}

TEST(Destroy, DelayedDestroyWaitsForScaledTimeAndComponentsGoAlone) {
    Journal j;
    TestWorld world(0.1f);
    auto* go = GameObject::Create("Timed");
    Ref<GameObject> ref = go;
    AddProbe(go, &j, "timed");
    engine::Destroy(go, 0.25f);
    engine::Time::SetTimeScale(0.0f);
    world.Step(10);
    EXPECT_TRUE(ref) << "scaled time stands still";
    engine::Time::SetTimeScale(1.0f);
    // At 0.1 s a step, two steps reach 0.2 of the 0.25 s delay and the third reaches 0.3, so the
    // object goes in that one.
    world.Step(2);
    EXPECT_TRUE(ref);
    world.Step(1);
    EXPECT_FALSE(ref);

    auto* keeper = GameObject::Create("Keeper");
    Ref<Probe> probe = AddProbe(keeper, &j, "part");
    // Destroying a component leaves its game object in place, which then no longer finds it.
    engine::Destroy(probe.get());
    world.Step();
    EXPECT_FALSE(probe);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(j.back(), "part:OnDestroy");
}
