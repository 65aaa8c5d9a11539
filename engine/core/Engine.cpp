/*
 * Drives the lifecycle of objects from one frame step, whose order of phases the rest of the code
 * relies on. New behaviours wait in a pending list until a merge, and destroyed objects are marked
 * at once but freed later from a queue, so a pass can walk its lists while callbacks create and
 * destroy. Routines, invokes and queued destroys hold handles and resolve them before use, since
 * the object may be gone by then. While `building` is set no component wakes; a single wake pass
 * in priority order follows once the scene or clone is whole.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Creation order breaks ties, which makes the order total: priority 0 created 9th, priority -5
// created 7th and priority 0 created 3rd run as 7th, 3rd, 9th.
bool ByPriority(const Component* a, const Component* b) {
    int pa = a->ExecutionPriority();
    int pb = b->ExecutionPriority();
    if (pa != pb) return pa < pb;
    return a->CreationOrder() < b->CreationOrder();
}

// An object's own components come before those of its children. The pointers hold only until a
// callback changes the tree, so callers that run callbacks turn them into handles first.
void CollectComponents(GameObject* object, std::vector<Component*>& out) {
    for (const auto& c : object->components())
        out.push_back(c.get());
    for (const auto& child : detail::ChildrenOf(*object))
        CollectComponents(child.get(), out);
}

void CollectObjects(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (const auto& child : detail::ChildrenOf(*object))
        CollectObjects(child.get(), out);
}

}  // namespace

Engine::Engine() {
    // Set first, so that Current() already answers while the scenes are being made.
    current = this;
    // Kept outside `scenes`, because a scene load unloads and clears that whole list and this
    // scene has to outlast it.
    persistentSceneOwner = std::make_unique<Scene>("DontDestroyOnLoad", true);
    persistentScene = persistentSceneOwner.get();
    scenes.push_back(std::make_unique<Scene>("Untitled"));
    activeScene = scenes.back().get();
}

Engine::~Engine() {
    if (!shutDown) {
        // A test that ends without quitting still gets OnDisable and OnDestroy, but no quit.
        shutDown = true;
        for (auto& scene : scenes)
            UnloadScene(*scene);
        UnloadScene(*persistentScene);
        // With shutDown set, delayed destroys are carried out too, however far off their time is.
        ProcessDestroys();
    }
    for (auto& record : routines)
        record->root = Routine();
    routines.clear();
    scenes.clear();
    persistentSceneOwner.reset();
    modules.clear();
    // If a newer engine has taken over `current`, it stays in place.
    if (current == this) current = nullptr;
}

// The counter is static, so a slot number is unique across all engines of the process and isn't
// handed out again when an engine goes.
size_t Engine::NextModuleSlot() {
    static size_t next = 0;
    return next++;
}

Engine& Engine::Current() {
    if (!current) {
        const char* message =
            "There is no engine: make an Engine (the app's, or a test's world) before using the engine, "
            "and stop using it once that engine is gone.";
        Log::Error(message);
        throw std::logic_error(message);
    }
    return *current;
}

void Engine::Start(const std::string& firstScene) {
    StartupHooks::Run(StartupStage::BeforeEverything);
    // This only queues the scene; it is built and woken in the first Step, after the input hooks.
    RequestLoad(firstScene);
}

void Engine::Step(float unscaledDt) {
    if (shutDown) return;
    // Written as a negation so that NaN is caught as well: every comparison with NaN is false, so
    // NaN and negative steps both become 0.
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    TimeState& t = time;
    ++t.frameCount;
    t.realtime += unscaledDt;
    // Only `realtime` gets the full step. With a maximum of 0.1 and a time scale of 0.5, a stall
    // of 2 s adds 2 to realtime, 0.1 to unscaledTime and 0.05 to time.
    float step = std::min(unscaledDt, t.maximumDeltaTime);
    t.unscaledDeltaTime = step;
    t.unscaledTime += step;
    t.deltaTime = step * t.timeScale;
    t.time += t.deltaTime;

    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::PointerEvents);
    // Comes before the merge and the starts, so the behaviours of a new scene get Start and their
    // first Update in the frame that loads it.
    ProcessSceneLoad();
    // A behaviour created later in the frame may still get its Start in this frame, but its Update
    // waits for the next merge.
    MergePendingBehaviours();
    RunFixedSteps();
    RunStarts();
    RunFrameCallback<&Behaviour::Update>(kUpdateOrder);
    RunHooks(FramePhase::Tweens);
    RunRoutines(false);
    RunInvokes();
    RunPosted();
    RunHooks(FramePhase::Navigation);
    RunHooks(FramePhase::Animation);
    RunFrameCallback<&Behaviour::LateUpdate>(kLateUpdateOrder);
    RunHooks(FramePhase::Render);
    RunRoutines(true);
    // Objects destroyed during the frame can still be resolved up to here, through rendering and
    // the end-of-frame routines, unless a scene load frees them sooner.
    ProcessDestroys();
    CompactLists();
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Quit callbacks and hooks run while the scenes are still whole; shutDown is set after them,
    // and from then on Step does nothing.
    MergePendingBehaviours();
    ForEachBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    for (size_t i = 0; i < quitHooks.size(); ++i) {
        std::shared_ptr<std::function<void()>> fn = quitHooks[i].fn;
        (*fn)();
    }
    if (Trace::On()) Trace::Emit("quit");
    shutDown = true;
    for (auto& scene : scenes)
        UnloadScene(*scene);
    UnloadScene(*persistentScene);
    ProcessDestroys();
}

// Walks by index because a callback may null an entry through ForgetBehaviour. A disabled
// behaviour is still called as long as its object is active, since enabledNow isn't tested here.
template <class F>
void Engine::ForEachBehaviour(F&& fn) {
    for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* b = behaviours[i];
        if (b && !b->IsDestroying() && b->gameObject()->activeInHierarchy()) fn(b);
    }
}

void Engine::BroadcastFocus(bool on) {
    // Without this merge, behaviours created since the last one would miss the message.
    MergePendingBehaviours();
    ForEachBehaviour([on](Behaviour* b) { b->OnApplicationFocus(on); });
}

void Engine::BroadcastPause(bool on) {
    MergePendingBehaviours();
    ForEachBehaviour([on](Behaviour* b) { b->OnApplicationPause(on); });
    applicationPaused.Invoke(on);
}

void Engine::RunAnimatorIK(Behaviour* behaviour, int layer) {
    if (behaviour && behaviour->enabledNow && !behaviour->IsDestroying()) behaviour->OnAnimatorIK(layer);
}

// Frame hooks and quit hooks draw from the same counter, so an id names one hook across all lists
// and RemoveHook needs nothing but the id.
int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId++;
    hooks[static_cast<int>(phase)].push_back(
        Hook{id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& list : hooks)
        std::erase_if(list, [id](const Hook& h) { return h.id == id; });
    std::erase_if(quitHooks, [id](const Hook& h) { return h.id == id; });
}

int Engine::AddQuitHook(std::function<void()> fn) {
    int id = nextHookId++;
    quitHooks.push_back(Hook{id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

// The local shared pointer keeps the function alive if the hook removes itself or the list is
// reallocated during the call. The size is read again each turn, so a hook added to this phase
// from inside it still runs in this pass.
void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<std::function<void()>> fn = list[i].fn;
        (*fn)();
    }
}

// Due at once, so it runs in the next RunPosted. Work posted from inside posted work waits for the
// following frame.
void Engine::Post(std::function<void()> fn) {
    posted.push_back(Posted{std::move(fn), time.realtime, false});
}

// Measured on realtime, so neither the time scale nor the cap on the frame step stretches the
// delay. A negative delay counts as 0.
void Engine::PostAfterRealSeconds(double seconds, std::function<void()> fn) {
    posted.push_back(Posted{std::move(fn), time.realtime + std::max(0.0, seconds), false});
}

// The list is one buffer refilled on each call, so a reference kept from an earlier call changes
// with it, and a caller that loads scenes while walking it needs its own copy. The persistent
// scene comes last.
const std::vector<Scene*>& Engine::LoadedScenes() const {
    loadedSceneList.clear();
    for (const auto& s : scenes)
        loadedSceneList.push_back(s.get());
    loadedSceneList.push_back(persistentScene);
    return loadedSceneList;
}

// The build target goes first while a builder runs; otherwise there has to be an active scene.
Scene& Engine::SceneForNewObjects() const {
    return buildTarget ? *buildTarget : *activeScene;
}

// ---- components and activation

void Engine::RegisterComponent(Component* component) {
    // Stamped at registration, so among equal priorities the component registered first runs
    // first.
    component->sequence = NextSequence();
    ++hierarchyVersion;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        // Remembered so that later passes can use a static_cast where they would otherwise need a
        // dynamic_cast.
        component->isBehaviour = true;
        pendingBehaviours.push_back(b);
    }
}

// Called from the behaviour's destructor, while its Object part and so its handle still exist.
// Entries in `behaviours` and `startBatch` are nulled, not erased, because a pass may be walking
// them by index and callbackOrder stores positions in `behaviours`.
void Engine::ForgetBehaviour(Behaviour* b) {
    for (auto& entry : behaviours) {
        if (entry == b) {
            entry = nullptr;
            behavioursDirty = true;
        }
    }
    std::erase(pendingBehaviours, b);
    std::erase(pendingStart, b);
    for (auto& entry : startBatch) {
        if (entry == b) entry = nullptr;
    }
    StopRoutinesOf(b);
    CancelInvokesOf(b);
}

void Engine::OnEnabled(Component* component) {
    if (!component->isBehaviour || component->started) return;
    auto* b = static_cast<Behaviour*>(component);
    // A behaviour that is switched off and on again before its Start is still queued and must not
    // be queued twice.
    if (std::find(pendingStart.begin(), pendingStart.end(), b) != pendingStart.end()) return;
    // Inserting in place keeps the queue in priority order, so RunStarts needs no sort.
    auto at = std::upper_bound(pendingStart.begin(), pendingStart.end(), b,
                               [](const Behaviour* x, const Behaviour* y) { return ByPriority(x, y); });
    pendingStart.insert(at, b);
}

void Engine::WakeComponent(Component* c) {
    if (building || c->IsDestroying()) return;
    GameObject* go = c->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (!c->awoken) {
        // Set before the call, so that Awake can't run a second time if it deactivates and
        // reactivates its own object, and so that assigning `enabled` inside Awake takes effect at
        // once.
        c->awoken = true;
        c->Awake();
    }
    // Awake may have destroyed the component or deactivated its object. If it only set `enabled`
    // to false, the next test skips OnEnable; if it already got the component enabled, enabledNow
    // keeps OnEnable from running twice.
    if (c->IsDestroying() || !go->activeInHierarchy()) return;
    if (c->enabledSelf && !c->enabledNow) {
        c->enabledNow = true;
        c->OnEnable();
        OnEnabled(c);
    }
}

void Engine::WakeAll(std::vector<Component*>& components) {
    std::stable_sort(components.begin(), components.end(), ByPriority);
    // Handles, not pointers: an Awake may destroy (or, at once, replace) a later component.
    std::vector<ObjectHandle> order;
    order.reserve(components.size());
    for (auto* c : components)
        order.push_back(c->handle());
    for (auto h : order) {
        // A component freed by an earlier Awake resolves to null, and one merely marked for
        // destruction is turned away by WakeComponent.
        if (auto* c = dynamic_cast<Component*>(Object::Resolve(h))) WakeComponent(c);
    }
}

void Engine::UpdateActivation(GameObject* root) {
    std::vector<GameObject*> subtree;
    // Parents come before children, so a parent's new flag is already in place when the child
    // reads it. Switching off a root with an active child first sets the root's flag to false,
    // then gives the child true and false, which is false. A child that was switched off itself
    // doesn't change and gets no callback.
    CollectObjects(root, subtree);
    std::vector<Component*> turningOn;
    std::vector<Component*> turningOff;
    for (GameObject* go : subtree) {
        GameObject* parent = detail::ParentOf(*go);
        bool now = go->activeSelf() && (!parent || parent->activeInHierarchy());
        if (now == go->activeInHierarchyFlag) continue;
        go->activeInHierarchyFlag = now;
        for (const auto& c : go->components())
            (now ? turningOn : turningOff).push_back(c.get());
    }
    // The flags are enough during a build; the wake pass that follows reads them.
    if (building) return;
    if (!turningOff.empty()) {
        std::stable_sort(turningOff.begin(), turningOff.end(), ByPriority);
        // All routines of the subtree stop before the first OnDisable runs. Pending invokes are
        // left alone and still fire on an inactive object.
        for (Component* c : turningOff) {
            if (c->isBehaviour) StopRoutinesOf(static_cast<Behaviour*>(c));
        }
        for (Component* c : turningOff) {
            // Tested again at this point, because an earlier OnDisable may already have switched
            // this one off.
            if (c->enabledNow) {
                c->enabledNow = false;
                c->OnDisable();
            }
        }
    }
    if (!turningOn.empty()) WakeAll(turningOn);
}

// ---- destruction

void Engine::Destroy(Object* object, float delay) {
    // The destroying mark makes a second Destroy of the same object do nothing.
    if (!object || object->IsDestroying()) return;
    if (delay > 0.0f) {
        // The object isn't marked yet and lives on as normal until then. The moment is on the
        // scaled clock, so a time scale of 0 holds it back.
        delayedDestroys.push_back(DelayedDestroy{object->handle(), time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        CollectObjects(go, subtree);
        // The whole subtree is marked and its routines stop now, while OnDisable and OnDestroy
        // wait for ProcessDestroys.
        for (GameObject* o : subtree) {
            o->destroying = true;
            for (const auto& c : o->components()) {
                c->destroying = true;
                if (c->isBehaviour) StopRoutinesOf(static_cast<Behaviour*>(c.get()));
            }
        }
    } else if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not allowed; destroy the object instead.", t);
        return;
    } else {
        object->destroying = true;
        if (auto* b = dynamic_cast<Behaviour*>(object)) StopRoutinesOf(b);
    }
    // For an object, the handle of its root is enough: DestroyNow takes the children along.
    destroyQueue.push_back(object->handle());
}

void Engine::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys.size();) {
        if (delayedDestroys[i].at <= time.time || shutDown) {
            Object* o = Object::Resolve(delayedDestroys[i].target);
            // The index stays put after an erase, because the next entry has moved into this
            // place. The handle is resolved first, and an object that died earlier just drops out.
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
            if (o) Destroy(o, 0.0f);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    for (size_t i = 0; i < destroyQueue.size(); ++i) {
        // A child destroyed on its own and again with its parent may be gone by its turn; its
        // handle then resolves to null.
        if (Object* o = Object::Resolve(destroyQueue[i])) DestroyNow(o);
    }
    destroyQueue.clear();
}

// OnDisable for everything still enabled, then OnDestroy for everything that woke. Handles, not
// pointers: one component's callback may destroy another.
void Engine::RunGoodbyes(const std::vector<Component*>& components) {
    std::vector<ObjectHandle> handles;
    handles.reserve(components.size());
    // All are marked before the first callback, so a callback that destroys or re-enables one of
    // them has no effect on this teardown.
    for (auto* c : components) {
        c->destroying = true;
        c->gameObject()->destroying = true;
        handles.push_back(c->handle());
    }
    for (auto h : handles) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        if (c && c->enabledNow) {
            c->enabledNow = false;
            c->OnDisable();
        }
    }
    // A second loop, so that all OnDisable calls come before the first OnDestroy. A component that
    // never woke, because its object was never active, gets neither.
    for (auto h : handles) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        if (c && c->awoken) c->OnDestroy();
    }
}

void Engine::TearDown(GameObject* root, std::vector<std::unique_ptr<GameObject>>* container) {
    ++hierarchyVersion;
    std::vector<Component*> all;
    CollectComponents(root, all);
    RunGoodbyes(all);
    if (!container) return;
    // Searched only after the goodbyes, since their callbacks may have changed the container.
    for (auto it = container->begin(); it != container->end(); ++it) {
        if (it->get() == root) {
            // Moved out before it is deleted, so destructors run when the container is already in
            // order again.
            std::unique_ptr<GameObject> owned = std::move(*it);
            container->erase(it);
            owned.reset();
            return;
        }
    }
}

void Engine::DestroyNow(Object* object) {
    ++hierarchyVersion;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Transform* parent = go->transform()->parent();
        // The owner of an object is its parent's child list or, for a root, the scene's root list.
        TearDown(go, parent ? &parent->children : &go->scene()->roots);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return;
    // A single component goes the same way as a tree: OnDisable if enabled, OnDestroy if it woke,
    // then removal from the list before deletion.
    if (c->enabledNow) {
        c->enabledNow = false;
        c->OnDisable();
    }
    if (c->awoken) c->OnDestroy();
    auto& list = c->gameObject()->componentList;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            owned.reset();
            return;
        }
    }
}

void Engine::UnloadScene(Scene& scene) {
    // Goodbyes for all roots come before any object is freed, so a callback can still reach the
    // other objects of the scene. They run in hierarchy order, not by priority.
    std::vector<Component*> all;
    for (const auto& r : scene.roots)
        CollectComponents(r.get(), all);
    RunGoodbyes(all);
    scene.roots.clear();
    scene.loaded = false;
}

// ---- instantiate

namespace {

// Gives each object and component of the original a reserved handle before any copy exists, so
// that a reference to a part copied later can already be translated.
void ReserveClones(GameObject* go, ObjectTable::RemapTable& remap) {
    remap[ObjectTable::Key(go->handle())] = ObjectTable::Reserve();
    for (const auto& c : go->components())
        remap[ObjectTable::Key(c->handle())] = ObjectTable::Reserve();
    for (const auto& child : detail::ChildrenOf(*go))
        ReserveClones(child.get(), remap);
}

}  // namespace

Object* Engine::InstantiateObject(GameObject* original, Transform* parent, bool worldPose,
                                  const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    ObjectTable::RemapTable remap;
    ReserveClones(original, remap);
    // Read from the original up front, as the clone may end up under another parent with a
    // different world pose.
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    // Kept so that a nested call leaves the outer state alone: a clone made inside a scene builder
    // isn't woken here but in the scene's own wake pass.
    bool wasBuilding = building;
    building = true;
    // Active only around the copying, so that references copied at other times aren't translated.
    ObjectTable::SetActiveRemap(&remap);
    std::unique_ptr<GameObject> clone = GameObject::CloneTree(*original);
    ObjectTable::SetActiveRemap(nullptr);
    // Reserved slots that found no copy (a component that can't be copied) are given back.
    for (auto& [key, h] : remap) {
        if (Object::Resolve(h) == nullptr) ObjectTable::Release(h);
    }
    GameObject* raw = clone.get();
    raw->AttachTree(std::move(clone), parent, &SceneForNewObjects());
    Transform* t = raw->transform();
    // An explicit position or rotation wins, and the half not given comes from the original's
    // world pose. Otherwise worldPose restores the original's world pose, and without it the clone
    // keeps the pose it has after attaching.
    if (position || rotation) {
        t->SetPositionAndRotation(position ? *position : worldPos, rotation ? *rotation : worldRot);
    } else if (worldPose) {
        t->SetPositionAndRotation(worldPos, worldRot);
    }
    building = wasBuilding;
    // An inactive clone stays asleep; UpdateActivation wakes it when it is first activated.
    if (!building && raw->activeInHierarchy()) {
        std::vector<Component*> all;
        CollectComponents(raw, all);
        WakeAll(all);
    }
    return raw;
}

// ---- routines

namespace detail {

void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double amount,
             std::function<bool()> predicate, std::shared_ptr<AsyncOperation> operation) {
    RoutineRecord* record = h.promise().record;
    if (!record) return;
    Engine& e = Engine::Current();
    record->wait = kind;
    // RunRoutines asks for a later frame than this one, so even a wait of 0 seconds takes until
    // the next frame.
    record->waitFrame = e.time.frameCount;
    // An absolute moment: waiting 0.5 s at time 3.0 gives 3.5, and the routine goes on in the
    // first frame that reaches it. RealSeconds does the same on realtime and isn't held up by a
    // time scale of 0.
    if (kind == WaitKind::ScaledSeconds) record->until = e.time.time + amount;
    if (kind == WaitKind::RealSeconds) record->until = e.time.realtime + amount;
    record->predicate = std::move(predicate);
    record->operation = std::move(operation);
}

}  // namespace detail

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine routine) {
    if (!owner || !routine.handle) return {};
    if (owner->IsDestroying()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Warning("A routine couldn't be started because the game object '" + owner->gameObject()->name() +
                         "' is inactive.",
                     owner);
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextRoutineId++;
    record->owner = owner->handle();
    record->root = std::move(routine);
    record->current = record->root.handle;
    record->root.handle.promise().record = record.get();
    // The record is on the heap, so this pointer stays valid when the first segment starts more
    // routines and the list is reallocated. It is listed before it runs, so that the segment can
    // also stop itself.
    RoutineRecord* raw = record.get();
    routines.push_back(std::move(record));
    ResumeRecord(*raw);
    // The routine may already have finished in its first segment; stopping it through this handle
    // then does nothing.
    return RoutineHandle{raw->id};
}

void Engine::ResumeRecord(RoutineRecord& record) {
    record.running = true;
    // Cleared before resuming, because the segment sets its next wait itself through SetWait.
    record.wait = WaitKind::None;
    record.predicate = nullptr;
    record.operation.reset();
    record.current.resume();
    record.running = false;
    // The segment may have been stopped from inside, in which case FinishRecord only marked it and
    // its frame is released here.
    if (record.finished) FinishRecord(record);
}

void Engine::FinishRecord(RoutineRecord& record) {
    record.finished = true;
    // Destroying a coroutine frame while it runs is undefined behaviour, so a running routine is
    // only marked and ResumeRecord finishes the job. The record itself stays listed until
    // CompactLists.
    if (!record.running) {
        record.predicate = nullptr;
        record.operation.reset();
        record.root = Routine();
    }
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : routines) {
        if (r->id == handle.id && !r->finished) {
            FinishRecord(*r);
            return;
        }
    }
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
    ObjectHandle h = owner->handle();
    for (size_t i = 0; i < routines.size(); ++i) {
        auto& r = routines[i];
        if (r->owner == h && !r->finished) FinishRecord(*r);
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during the pass lie beyond this count. They have already run their first
    // segment and have to wait for a later pass.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *routines[i];
        if (r.finished || r.running) continue;
        auto* owner = static_cast<Behaviour*>(Object::Resolve(r.owner));
        if (!owner || owner->IsDestroying()) {
            FinishRecord(r);
            continue;
        }
        bool later = time.frameCount > r.waitFrame;
        bool ready = false;
        switch (r.wait) {
            // The one wait that needs no later frame: a routine that asks for it during Update
            // goes on at the end of that same frame.
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::None:
            case WaitKind::NextFrame:
                ready = !endOfFrame && later;
                break;
            case WaitKind::ScaledSeconds:
                ready = !endOfFrame && later && time.time >= r.until;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && later && time.realtime >= r.until;
                break;
            case WaitKind::Until:
                // A missing predicate counts as met here, and as no longer holding in the While
                // case below, so neither can hang the routine.
                ready = !endOfFrame && later && (!r.predicate || r.predicate());
                break;
            case WaitKind::While:
                ready = !endOfFrame && later && !(r.predicate && r.predicate());
                break;
            case WaitKind::Operation:
                // A missing operation counts as done.
                ready = !endOfFrame && later && (!r.operation || r.operation->isDone());
                break;
        }
        // A predicate may stop this routine.
        if (ready && !r.finished) ResumeRecord(r);
    }
}

// ---- invokes and posted work

uint64_t Engine::AddInvoke(Behaviour* owner, std::function<void()> fn, float seconds) {
    // The delay is on the scaled clock and negative values count as 0, so an invoke added in
    // Update with no delay fires in the same frame.
    uint64_t id = nextInvokeId++;
    invokes.push_back(
        InvokeRecord{id, owner->handle(), std::move(fn), time.time + std::max(0.0f, seconds), false});
    return id;
}

void Engine::CancelInvoke(uint64_t id) {
    for (auto& inv : invokes) {
        // Only marked, because RunInvokes may be walking the list by index; it removes marked
        // entries when its walk ends.
        if (inv.id == id) inv.done = true;
    }
}

void Engine::CancelInvokesOf(const Behaviour* owner) {
    for (auto& inv : invokes) {
        if (inv.owner == owner->handle()) inv.done = true;
    }
}

bool Engine::HasInvokes(const Behaviour* owner) const {
    for (const auto& inv : invokes) {
        // An invoke is marked done before its function runs, so from inside the last one the
        // answer is already false.
        if (!inv.done && inv.owner == owner->handle()) return true;
    }
    return false;
}

void Engine::RunInvokes() {
    const size_t count = invokes.size();
    for (size_t i = 0; i < count; ++i) {
        // Due invokes run in the order they were added, not by due time: with 1.2 added before
        // 1.1, a frame at 1.25 runs the 1.2 one first.
        if (invokes[i].done || invokes[i].at > time.time) continue;
        invokes[i].done = true;
        auto* owner = static_cast<Behaviour*>(Object::Resolve(invokes[i].owner));
        if (!owner || owner->IsDestroying()) continue;
        // Moved to a local, because the function may add invokes and reallocate the list it came
        // from.
        auto fn = std::move(invokes[i].fn);
        fn();
    }
    std::erase_if(invokes, [](const InvokeRecord& r) { return r.done; });
}

void Engine::RunPosted() {
    // Work posted during the walk lies beyond this count and waits for the next frame, so work
    // that posts itself again can't hold the frame up.
    const size_t count = posted.size();
    for (size_t i = 0; i < count; ++i) {
        if (posted[i].done || posted[i].due > time.realtime) continue;
        posted[i].done = true;
        auto fn = std::move(posted[i].fn);
        fn();
    }
    std::erase_if(posted, [](const Posted& p) { return p.done; });
}

// ---- frame steps

void Engine::MergePendingBehaviours() {
    if (pendingBehaviours.empty()) return;
    for (Behaviour* b : pendingBehaviours) {
        auto at = std::upper_bound(behaviours.begin(), behaviours.end(), b,
                                   [](const Behaviour* x, const Behaviour* y) {
                                       // A nulled entry counts as not after `b`, so the search
                                       // carries on to its right.
                                       if (!y) return false;
                                       return ByPriority(x, y);
                                   });
        // Asked once per behaviour and kept, so that rebuilding the callback orders needs no
        // virtual call.
        b->frameCallbacks = b->FrameCallbacks();
        behaviours.insert(at, b);
    }
    pendingBehaviours.clear();
    // The insertions shifted positions, so the callback orders have to be rebuilt.
    ++behavioursVersion;
}

// Each order lists positions in `behaviours` whose class has that callback. With the entries A
// (1), null, B (6) and C (3), Update gets 0 and 3, LateUpdate 2 and 3, FixedUpdate 2. An entry
// nulled later keeps its position, which is why the passes test for null.
void Engine::RefreshCallbackOrders() {
    if (callbackOrderVersion == behavioursVersion) return;
    callbackOrderVersion = behavioursVersion;
    constexpr uint8_t bits[kCallbackOrders] = {Component::kUpdateCallback, Component::kLateUpdateCallback,
                                               Component::kFixedUpdateCallback};
    for (int c = 0; c < kCallbackOrders; ++c) {
        std::vector<uint32_t>& order = callbackOrder[c];
        order.clear();
        // Grown with `behaviours`, not in a frame of their own.
        if (order.capacity() < behaviours.capacity()) order.reserve(behaviours.capacity());
        for (size_t i = 0; i < behaviours.size(); ++i) {
            if (behaviours[i] && (behaviours[i]->frameCallbacks & bits[c]))
                order.push_back(static_cast<uint32_t>(i));
        }
    }
}

template <void (Behaviour::*Callback)()>
void Engine::RunFrameCallback(int which) {
    RefreshCallbackOrders();
    const std::vector<uint32_t>& order = callbackOrder[which];
    // Nulling an entry leaves the version as it is, so positions stay good; a merge or a
    // compaction changes it.
    const uint64_t version = behavioursVersion;
    for (size_t k = 0; k < order.size(); ++k) {
        size_t i = order[k];
        Behaviour* b = behaviours[i];
        // Tested right before each call, since an earlier callback may have disabled or destroyed
        // this one. `started` keeps the callback from coming before Start.
        if (b && b->enabledNow && b->started && !b->IsDestroying()) (b->*Callback)();
        if (behavioursVersion == version) continue;
        // Behaviours were merged in during the call (a focus or pause broadcast from inside it),
        // which moves them along the list: the pass goes on from this one's place over all of them,
        // as a walk over the whole list would.
        for (++i; i < behaviours.size(); ++i) {
            b = behaviours[i];
            if (b && b->enabledNow && b->started && !b->IsDestroying()) (b->*Callback)();
        }
        return;
    }
}

void Engine::RunFixedSteps() {
    TimeState& t = time;
    // With a fixed step of 0.02, 0.005 left over and a frame of 0.05 make 0.055: two steps run and
    // 0.015 stays for the next frame.
    t.fixedAccumulator += t.deltaTime;
    int guard = 0;
    // Bounds the steps of one frame: a maximum of 0.25 and a step of 0.0625 allow 5. A large time
    // scale can ask for more, and the rest stays in the accumulator.
    const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)) + 1;
    // The small tolerance lets a step run that rounding left just short; the slightly negative
    // remainder is set to 0 after the loop.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && guard++ < maxSteps) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunFrameCallback<&Behaviour::FixedUpdate>(kFixedUpdateOrder);
        RunHooks(FramePhase::FixedStep);
    }
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    if (pendingStart.empty()) return;
    // Behaviours enabled by a Start land in the now empty pendingStart and start in the next
    // frame. The batch is a member so that ForgetBehaviour can null entries in it.
    startBatch.swap(pendingStart);
    for (size_t i = 0; i < startBatch.size(); ++i) {
        Behaviour* b = startBatch[i];
        // A behaviour disabled before its turn is dropped here, and OnEnabled queues it again when
        // it is next enabled.
        if (!b || b->started || b->IsDestroying() || !b->enabledNow) continue;
        // Set before the call, so that disabling and enabling inside Start doesn't queue it again.
        b->started = true;
        b->Start();
    }
    startBatch.clear();
}

// Runs as the last step of a frame, when the frame's own passes are done with their positions;
// erasing shifts them, hence the new version.
void Engine::CompactLists() {
    if (behavioursDirty) {
        std::erase(behaviours, nullptr);
        behavioursDirty = false;
        ++behavioursVersion;
    }
    bool anyFinished = false;
    for (auto& r : routines) {
        if (r->finished && !r->running) {
            r->root = Routine();
            anyFinished = true;
        }
    }
    if (anyFinished)
        std::erase_if(routines, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
}

// ---- scenes

std::shared_ptr<AsyncOperation> Engine::RequestLoad(const std::string& name) {
    // An unknown name yields null instead of an operation. Known ones only queue up: one load is
    // handled per frame, in the order asked for.
    if (!SceneManager::HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the list of scenes.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads.push_back(PendingLoad{name, op});
    return op;
}

void Engine::ProcessSceneLoad() {
    if (pendingLoads.empty()) return;
    // Taken off the queue before any callback runs, as the goodbyes below may request further
    // loads.
    PendingLoad load = std::move(pendingLoads.front());
    pendingLoads.erase(pendingLoads.begin());
    load.operation->SetProgress(0.9f);

    // (1) the outgoing scenes go, but for what was made persistent.
    for (auto& scene : scenes)
        UnloadScene(*scene);
    // Done before the old scenes are cleared, so an OnDestroy that creates objects still has an
    // active scene to put them in.
    ProcessDestroys();
    scenes.clear();
    activeScene = nullptr;

    // (2) build without callbacks.
    scenes.push_back(std::make_unique<Scene>(load.name));
    Scene* scene = scenes.back().get();
    activeScene = scene;
    buildTarget = scene;
    building = true;
    // A scene without a builder stays empty but is loaded all the same.
    if (SceneBuilder builder = SceneManager::FindBuilder(load.name)) builder(*scene);
    building = false;
    buildTarget = nullptr;

    bool first = !firstLoadDone;
    firstLoadDone = true;
    // (3) before-scene hooks on the first load.
    if (first) StartupHooks::Run(StartupStage::BeforeSceneLoad);
    // (4) the new scene is active.
    if (Trace::On()) Trace::Emit("scene", {{"name", load.name}});
    activeSceneChanged.Invoke(*scene);
    // (5) one wake pass in priority order.
    std::vector<Component*> all;
    for (const auto& root : scene->roots)
        CollectComponents(root.get(), all);
    WakeAll(all);
    // Comes after Awake and OnEnable of the new scene, so whoever waits on the operation finds its
    // active objects awake, though their Start is still to come in this frame.
    load.operation->Complete();
    // (6) the scene-loaded event, (7) after-scene hooks on the first load.
    sceneLoaded.Invoke(*scene, LoadSceneMode::Single);
    if (first) StartupHooks::Run(StartupStage::AfterSceneLoad);
}

}  // namespace engine
