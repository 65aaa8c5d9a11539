#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class Transform;
struct Vector3;
struct Quaternion;

// Points of the frame where engine modules (input, UI, physics, tweens, navigation, animation,
// rendering) plug in their per-frame work.
enum class FramePhase { Input, PointerEvents, FixedStep, Tweens, Navigation, Animation, Render, Count };

struct RoutineRecord {
    uint64_t id = 0;
    ObjectHandle owner;
    Routine root;
    Routine::Handle current;
    WaitKind wait = WaitKind::None;
    int waitFrame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    bool running = false;
    bool finished = false;
};

// Per-engine state of an engine module (a registry of its components, its frame hooks, its settings).
// Made on first use by Engine::Module<T>(), with the engine passed to its constructor, and destroyed
// with the engine, after its scenes, so a module never mistakes a new engine for the old one. This is
// the one place a module keeps state that belongs to an engine.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

// The running game: scenes and their objects, the frame loop, time, routines, invokes and the
// main-thread queue. One exists at a time (the app's, or a test's); the static facades (Time,
// SceneManager, Application) read the current one.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine. Without one this is the caller's mistake (an engine call before the app
    // or the test made its Engine, or after it went): it logs so and throws std::logic_error.
    static Engine& Current();
    static bool Exists() { return current != nullptr; }

    // Runs the first start-up stage and asks for the first scene.
    void Start(const std::string& firstScene);
    // One frame that advances unscaled time by `unscaledDt` seconds.
    void Step(float unscaledDt);
    // Raises OnApplicationQuit, runs the quit hooks (saving preferences), destroys everything.
    void Shutdown();
    bool IsShutDown() const { return shutDown; }

    // The engine's one T (an EngineModule), made on first use. A slot per module type, so that the
    // static facades that reach their module on every call pay an index, not a lookup.
    template <class T>
    T& Module() {
        const size_t slot = ModuleSlot<T>();
        if (slot >= modules.size() || !modules[slot]) {
            // Made before it is stored: its constructor may make the modules it builds on.
            auto made = std::make_unique<T>(*this);
            if (slot >= modules.size()) modules.resize(slot + 1);
            modules[slot] = std::move(made);
        }
        return static_cast<T&>(*modules[slot]);
    }
    // The same without making it: null while nothing has used T in this engine.
    template <class T>
    T* FindModule() const {
        const size_t slot = ModuleSlot<T>();
        return slot < modules.size() ? static_cast<T*>(modules[slot].get()) : nullptr;
    }

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);
    int AddQuitHook(std::function<void()> hook);

    // Work that arrives later, run in posting order beside routines.
    void Post(std::function<void()> fn);
    void PostAfterRealSeconds(double seconds, std::function<void()> fn);

    Scene& ActiveScene() const { return *activeScene; }
    Scene& PersistentScene() const { return *persistentScene; }
    // Loaded scenes first, in load order, then the persistent scene. The list is kept (and
    // refreshed by each call), so asking for it every frame costs no allocation.
    const std::vector<Scene*>& LoadedScenes() const;
    bool IsBuilding() const { return building; }
    // Where new root objects go: the scene being built, else the active scene.
    Scene& SceneForNewObjects() const;

    TimeState time;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    bool mobilePlatform = false;

    // Used by the core classes.
    void RegisterComponent(Component* component);
    void ForgetBehaviour(Behaviour* behaviour);
    void WakeComponent(Component* component);
    void WakeAll(std::vector<Component*>& components);
    void UpdateActivation(GameObject* root);
    void Destroy(Object* object, float delay);
    Object* InstantiateObject(GameObject* original, Transform* parent, bool worldPose,
                              const Vector3* position, const Quaternion* rotation);
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Behaviour* owner);
    uint64_t AddInvoke(Behaviour* owner, std::function<void()> fn, float seconds);
    void CancelInvoke(uint64_t id);
    void CancelInvokesOf(const Behaviour* owner);
    bool HasInvokes(const Behaviour* owner) const;
    std::shared_ptr<AsyncOperation> RequestLoad(const std::string& name);
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void RunAnimatorIK(Behaviour* behaviour, int layer);
    void OnEnabled(Component* component);
    uint64_t NextSequence() { return ++sequenceCounter; }
    // Changes whenever a component is added or removed or an object changes parent, so that a
    // list of components gathered from a hierarchy can be kept until this moves.
    uint64_t HierarchyVersion() const { return hierarchyVersion; }
    void NoteHierarchyChange() { ++hierarchyVersion; }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    // Raised after the behaviours heard of a pause change (the app saves preferences on pause).
    Event<bool> applicationPaused;
    Event<Scene&> activeSceneChanged;

private:
    // Shared, so that a hook can add hooks (and move the list) while it runs.
    struct Hook {
        int id;
        std::shared_ptr<std::function<void()>> fn;
    };
    struct InvokeRecord {
        uint64_t id;
        ObjectHandle owner;
        std::function<void()> fn;
        double at;
        bool done;
    };
    struct Posted {
        std::function<void()> fn;
        double due;
        bool done;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct DelayedDestroy {
        ObjectHandle target;
        double at;
    };

    void RunHooks(FramePhase phase);
    void MergePendingBehaviours();
    void RunFixedSteps();
    void RunStarts();
    void RunRoutines(bool endOfFrame);
    void ResumeRecord(RoutineRecord& record);
    void FinishRecord(RoutineRecord& record);
    void RunInvokes();
    void RunPosted();
    void ProcessSceneLoad();
    void UnloadScene(Scene& scene);
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void RunGoodbyes(const std::vector<Component*>& components);
    void TearDown(GameObject* root, std::vector<std::unique_ptr<GameObject>>* container);
    void CompactLists();
    template <class F>
    void ForEachBehaviour(F&& fn);
    // Calls one of Behaviour's per-frame callbacks on each behaviour that is on and started, in
    // the order of `behaviours`, visiting only those whose class declares it.
    template <void (Behaviour::*Callback)()>
    void RunFrameCallback(int which);
    void RefreshCallbackOrders();

    // Each module type's slot, numbered in the order the process first asks for them.
    static size_t NextModuleSlot();
    template <class T>
    static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }

    static inline Engine* current = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes;  // loaded, in load order
    mutable std::vector<Scene*> loadedSceneList;
    std::unique_ptr<Scene> persistentSceneOwner;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    Scene* buildTarget = nullptr;
    bool building = false;
    bool firstLoadDone = false;
    bool shutDown = false;

    std::vector<Behaviour*> behaviours;  // by priority, then creation
    std::vector<Behaviour*> pendingBehaviours;
    std::vector<Behaviour*> pendingStart;
    std::vector<Behaviour*> startBatch;
    bool behavioursDirty = false;
    // Bumped whenever `behaviours` gains or loses entries (which moves them).
    uint64_t behavioursVersion = 0;
    // For Update, LateUpdate and FixedUpdate: where in `behaviours` the behaviours whose class
    // declares that callback stand, as of `callbackOrderVersion`. Most behaviours declare none of
    // them, and a frame's passes need not visit those.
    static constexpr int kUpdateOrder = 0, kLateUpdateOrder = 1, kFixedUpdateOrder = 2, kCallbackOrders = 3;
    std::vector<uint32_t> callbackOrder[kCallbackOrders];
    uint64_t callbackOrderVersion = ~uint64_t(0);

    std::vector<std::unique_ptr<RoutineRecord>> routines;
    uint64_t nextRoutineId = 1;
    std::vector<InvokeRecord> invokes;
    uint64_t nextInvokeId = 1;
    std::vector<Posted> posted;
    std::vector<PendingLoad> pendingLoads;
    std::vector<ObjectHandle> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Hook> hooks[static_cast<int>(FramePhase::Count)];
    std::vector<Hook> quitHooks;
    int nextHookId = 1;
    uint64_t sequenceCounter = 0;
    uint64_t hierarchyVersion = 0;
    std::vector<std::unique_ptr<EngineModule>> modules;  // by slot; empty where unused
};

}  // namespace engine
