#include "game/ai/HiderTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace {
int& Count() {
    static int count = 0;
    return count;
}
}  // namespace

int HiderTarget::RemainingActiveCount() {
    return Count();
}

engine::Event<HiderTarget*>& HiderTarget::KnockedDown() {
    static auto* event = new engine::Event<HiderTarget*>();
    return *event;
}

void HiderTarget::ResetActiveCount() {
    KnockedDown().Clear();
    Count() = 0;
}

engine::Vector3 HiderTarget::AimPoint() const {
    return transform()->position() + engine::Vector3::up() * (1.0f + aimHeightOffset);
}

void HiderTarget::Awake() {
    previousPosition = transform()->position();
}

void HiderTarget::OnEnable() {
    if (caught || registeredAsActive) return;
    registeredAsActive = true;
    ++Count();
}

void HiderTarget::OnDisable() {
    UnregisterActive();
}

void HiderTarget::UnregisterActive() {
    if (!registeredAsActive) return;
    registeredAsActive = false;
    Count() = std::max(0, Count() - 1);
}

void HiderTarget::Update() {
    float dt = std::max(engine::Time::deltaTime(), 0.0001f);
    engine::Vector3 position = transform()->position();
    float raw = engine::Vector3::Distance(previousPosition, position) / dt;
    float k = std::clamp(1.0f - std::exp(-8.0f * dt), 0.0f, 1.0f);
    motionSpeed += k * (raw - motionSpeed);
    previousPosition = position;
}

bool HiderTarget::Catch(const engine::Vector3& hitPoint, const engine::Vector3& impactDirection) {
    (void)hitPoint;
    (void)impactDirection;
    if (caught) return false;
    caught = true;
    UnregisterActive();
    if (KnockedDown().Count() > 0) KnockedDown().Invoke(this);
    return true;
}

bool HiderTarget::Catch() {
    return Catch(AimPoint(), engine::Vector3::zero());
}
