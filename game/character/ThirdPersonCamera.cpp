#include "game/character/ThirdPersonCamera.h"

void ThirdPersonCamera::EnterThirdPersonMode(engine::Ref<engine::Transform> newTarget,
                                             engine::Ref<engine::Transform> newPivot) {
    target = newTarget;
    pivot = newPivot;
    mode = Mode::ThirdPerson;
}

void ThirdPersonCamera::EnterFirstPersonMode(engine::Ref<engine::Transform> newTarget,
                                             engine::Ref<engine::Transform> newPivot) {
    target = newTarget;
    pivot = newPivot;
    mode = Mode::FirstPerson;
}

// A plain follow until the orbit camera with its collision and paint modes takes over: behind
// and above the target, looking at it.
void ThirdPersonCamera::LateUpdate() {
    engine::Transform* focus = target ? target.get() : pivot.get();
    if (!focus) return;
    engine::Transform* body = focus->root();
    engine::Vector3 look = focus->position();
    if (mode == Mode::FirstPerson) {
        transform()->SetPositionAndRotation(look, body->rotation());
        return;
    }
    engine::Vector3 behind = body->forward() * -followDistance + engine::Vector3::up() * followHeight;
    transform()->SetPosition(look + behind);
    transform()->LookAt(look);
}
