/*
 * Polls at a fixed real-time interval whether an active hunter is within earshot and schedules
 * whistles by a due time. Coming into range draws the first delay, each whistle draws the next
 * interval, and losing the hunter cancels whatever was due. A whistle is both played as sound and
 * reported to the hunter's brain.
 */
#include "game/ai/HiderWhistleEmitter.h"

#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/HunterBrain.h"
#include "game/ai/TraceFields.h"
#include "game/flow/AudioManager.h"

using engine::Vector3;

void HiderWhistleEmitter::Awake() {
    hider = GetComponent<HiderTarget>();
}

void HiderWhistleEmitter::OnEnable() {
    hunterWasNearby = false;
    nextWhistleTime = engine::Mathf::Infinity;
    nextProximityCheckTime = 0.0f;  // the first check runs in the first frame
}

void HiderWhistleEmitter::Update() {
    HiderTarget* self = hider.get();
    if (!self || self->IsCaught()) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Due times are tested only on these checks, so a whistle may sound slightly late: one due at
    // 10.5 with checks at 10.4 and 10.6 sounds at 10.6.
    if (now < nextProximityCheckTime) return;
    nextProximityCheckTime = now + proximityCheckInterval;
    // The search includes inactive objects and is repeated on each check until a hunter is found.
    if (!hunter) hunter = engine::FindObjectOfType<HunterBrain>(true);

    HunterBrain* brain = hunter.get();
    const bool hunting = brain && brain->IsHunting() && !brain->IsPaused();
    const Vector3 at = self->AimPoint();
    const float distance = brain ? Vector3::Distance(brain->transform()->position(), at) : 0.0f;
    if (!hunting || distance > audibleDistance) {
        hunterWasNearby = false;
        // Forgetting the due time means a returning hunter gets a fresh first delay, not an
        // overdue whistle at once.
        nextWhistleTime = engine::Mathf::Infinity;
        return;
    }
    if (!hunterWasNearby) {
        hunterWasNearby = true;
        nextWhistleTime = now + engine::Random::Range(firstWhistleDelay.x, firstWhistleDelay.y);
    }
    if (now < nextWhistleTime) return;

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayWhistleAt(at, audibleDistance, distance);
    if (engine::Trace::On())
        engine::Trace::Emit("whistle", {{"obj", gameObject()->name()},
                                        {"at", TracePoint(at)},
                                        {"dist", std::round(static_cast<double>(distance) * 100.0) / 100.0}});
    // The brain cannot be null here, because a missing one makes hunting false and returns above.
    brain->HearWhistle(self, at, audibleDistance);
    nextWhistleTime = now + engine::Random::Range(whistleInterval.x, whistleInterval.y);
}
