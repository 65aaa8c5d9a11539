#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;

// `enabled` reads and assigns like a plain bool; assigning runs OnEnable or OnDisable when the
// behaviour's state changes.
class EnabledFlag {
public:
    explicit EnabledFlag(Behaviour* owner) : owner(owner) {}
    EnabledFlag(const EnabledFlag&) = delete;
    EnabledFlag& operator=(const EnabledFlag&) = delete;
    EnabledFlag& operator=(bool on);
    operator bool() const;

private:
    Behaviour* owner;
};

struct InvokeHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A component with per-frame callbacks, routines and delayed invokes.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    EnabledFlag enabled{this};

    // Runs the routine's first segment now; the rest follows frame by frame. Routines stop when
    // the object is deactivated or destroyed, not when only the behaviour is disabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `fn` after `seconds` of scaled time; several may be pending.
    InvokeHandle Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke(InvokeHandle handle);
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Behaviour(const Behaviour& other);

    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnAnimatorIK(int layer) { (void)layer; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class EnabledFlag;
};

}  // namespace engine
