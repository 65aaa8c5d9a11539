#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// A behaviour that writes each callback it gets into a shared journal as "name:Callback", and can
// run a test's code inside any callback.
class Probe : public engine::Behaviour {
public:
    PLEXO_COMPONENT(Probe, 0)

    // New probes take these, so that callbacks run inside AddComponent are recorded too.
    static inline std::vector<std::string>* nextJournal = nullptr;
    static inline std::string nextLabel;

    std::vector<std::string>* journal = nextJournal;
    std::string label = nextLabel;
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Record(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }

protected:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnApplicationPause(bool p) override { Record(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Record(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Run(const char* what, const std::function<void(Probe&)>& fn) {
        Record(what);
        if (fn) fn(*this);
    }
};

// The same probe at another execution priority.
template <int P>
class PriorityProbe : public Probe {
public:
    PLEXO_COMPONENT(PriorityProbe, P)
};

inline Probe* AddProbe(engine::GameObject* go, std::vector<std::string>* journal, std::string label) {
    Probe::nextJournal = journal;
    Probe::nextLabel = std::move(label);
    auto* p = go->AddComponent<Probe>();
    Probe::nextJournal = nullptr;
    Probe::nextLabel.clear();
    return p;
}
