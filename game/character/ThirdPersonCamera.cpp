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
