/*
 * Hands a behaviour's routines, delayed invokes and enabled switch on to the current engine or to
 * Component, naming the behaviour as owner so that its work can later be stopped by owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace engine {

EnabledFlag& EnabledFlag::operator=(bool on) {
    owner->SetEnabledSelf(on);
    return *this;
}

EnabledFlag::operator bool() const {
    return owner->IsEnabledSelf();
}

Behaviour::Behaviour() = default;

// `enabled` is left to its own initializer, so the copy's flag points at the copy.
Behaviour::Behaviour(const Behaviour& other) : Component(other) {}

Behaviour::~Behaviour() {
    // Current() throws when there is no engine, and a behaviour may outlive its engine.
    if (Engine::Exists()) Engine::Current().ForgetBehaviour(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(this);
}

InvokeHandle Behaviour::Invoke(std::function<void()> fn, float seconds) {
    if (IsDestroying()) return {};
    return InvokeHandle{Engine::Current().AddInvoke(this, std::move(fn), seconds)};
}

void Behaviour::CancelInvoke(InvokeHandle handle) {
    Engine::Current().CancelInvoke(handle.id);
}

void Behaviour::CancelInvoke() {
    Engine::Current().CancelInvokesOf(this);
}

bool Behaviour::IsInvoking() const {
    return Engine::Current().HasInvokes(this);
}

}  // namespace engine
