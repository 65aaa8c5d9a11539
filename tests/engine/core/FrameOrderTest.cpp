#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::FramePhase;
using engine::GameObject;
using engine::Routine;
using Journal = std::vector<std::string>;

namespace {

// Writes "label:Callback" for the callbacks of a frame, once `journal` is set.
class FrameRecorder : public engine::Behaviour {
public:
    PLEXO_COMPONENT(FrameRecorder, 0)

    Journal* journal = nullptr;
    std::string label;
    std::function<void(FrameRecorder&)> onUpdate;

protected:
    void Awake() override { Record("Awake"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

FrameRecorder* AddRecorder(const char* name, Journal* journal) {
    auto* recorder = GameObject::Create(name)->AddComponent<FrameRecorder>();
    recorder->journal = journal;
    recorder->label = name;
    return recorder;
}

}  // namespace

// One frame with something waiting in every phase: each phase leaves one line, so the journal is
// the frame's order. A scene load is pending (with a second one queued behind it), a routine waits a
// frame, an invoke and posted work are due, and Update starts an end-of-frame routine and destroys
// an object. At two fixed steps a frame, FixedUpdate and the physics hooks alternate.
TEST(FrameOrder, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    Journal j;
    TestWorld world(0.04f);
    auto& e = world.Engine();
    FrameRecorder* old = AddRecorder("old", nullptr);
    engine::DontDestroyOnLoad(old->gameObject());
    FrameRecorder* doomed = AddRecorder("doomed", nullptr);
    engine::DontDestroyOnLoad(doomed->gameObject());
    world.Step();  // both started

    old->journal = &j;
    e.AddHook(FramePhase::Input, [&j] { j.push_back("input hooks"); });
    e.AddHook(FramePhase::PointerEvents, [&j] { j.push_back("pointer hooks"); });
    e.AddHook(FramePhase::FixedStep, [&j] { j.push_back("physics hooks"); });
    e.AddHook(FramePhase::Tweens, [&j] { j.push_back("tween hooks"); });
    e.AddHook(FramePhase::Navigation, [&j] { j.push_back("navigation hooks"); });
    e.AddHook(FramePhase::Animation, [&j] { j.push_back("animation hooks"); });
    e.AddHook(FramePhase::Render, [&j] { j.push_back("render hooks"); });
    engine::SceneManager::RegisterScene("First", [&j](engine::Scene&) {
        j.push_back("scene load First");
        AddRecorder("new", &j);
    });
    engine::SceneManager::RegisterScene("Second", [&j](engine::Scene&) { j.push_back("scene load Second"); });
    engine::SceneManager::LoadScene("First");
    engine::SceneManager::LoadScene("Second");
    old->StartRoutine([](Journal& j) -> Routine {
        co_await engine::NextFrame();
        j.push_back("routines");
    }(j));
    old->Invoke([&j] { j.push_back("invokes"); }, 0.0f);
    e.Post([&j] { j.push_back("posted work"); });
    old->onUpdate = [&j, doomed](FrameRecorder& self) {
        self.onUpdate = nullptr;
        self.StartRoutine([](Journal& j) -> Routine {
            co_await engine::EndOfFrame();
            j.push_back("end-of-frame routines");
        }(j));
        doomed->journal = &j;
        engine::Destroy(doomed->gameObject());
    };
    world.Step();

    // "new" is built and woken by the load, merged into the lists, and so starts and updates in the
    // frame of its load; it is not started yet when the fixed steps run.
    EXPECT_EQ(j, (Journal{"input hooks",      "pointer hooks",   "scene load First",
                          "new:Awake",        "old:FixedUpdate", "physics hooks",
                          "old:FixedUpdate",  "physics hooks",   "new:Start",
                          "old:Update",       "new:Update",      "tween hooks",
                          "routines",         "invokes",         "posted work",
                          "navigation hooks", "animation hooks", "old:LateUpdate",
                          "new:LateUpdate",   "render hooks",    "end-of-frame routines",
                          "doomed:OnDestroy"}));

    j.clear();
    world.Step();
    EXPECT_EQ(std::count(j.begin(), j.end(), "scene load Second"), 1)
        << "the queued load waits for the next frame";
    EXPECT_EQ(std::count(j.begin(), j.end(), "scene load First"), 0);
}

// Awaiting NextFrame inside Update must not resume later in the same frame (the routine phase
// follows Update), but in the next one, and only once there.
TEST(FrameOrder, NextFrameAwaitedInUpdateResumesInTheNextFrame) {
    Journal j;
    TestWorld world;
    FrameRecorder* r = AddRecorder("r", nullptr);
    world.Step();
    r->onUpdate = [&j](FrameRecorder& self) {
        self.onUpdate = nullptr;
        self.StartRoutine([](Journal& j) -> Routine {
            j.push_back("before @" + std::to_string(engine::Time::frameCount()));
            co_await engine::NextFrame();
            j.push_back("after @" + std::to_string(engine::Time::frameCount()));
        }(j));
    };
    world.Step();
    EXPECT_EQ(j, Journal{"before @2"});
    world.Step(2);
    EXPECT_EQ(j, (Journal{"before @2", "after @3"}));
}
