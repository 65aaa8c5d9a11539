/*
 * Turns its object each frame, while a routine started once toggles the light and logs the change.
 */
#include "content/demo/DemoBeacon.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace content {

void DemoBeacon::Awake() {
    if (!light) {
        engine::Log::Error("DemoBeacon needs its light.", this);
        enabled = false;
    }
}

void DemoBeacon::Start() {
    StartRoutine(Blink());
}

void DemoBeacon::Update() {
    transform()->Rotate(engine::Vector3::up(), degreesPerSecond * engine::Time::deltaTime(),
                        engine::Space::World);
}

engine::Routine DemoBeacon::Blink() {
    while (true) {
        co_await engine::Seconds(interval);
        // The light is tested after the wait, since it may have gone meanwhile; the routine then
        // ends and the count stays as it was.
        if (!light) co_return;
        ++blinks;
        light->SetActive(!light->activeSelf());
        engine::Log::Info(fmt::format("Beacon blink {} at {:.1f}s, facing {:.0f} degrees", blinks,
                                      engine::Time::time(), transform()->eulerAngles().y));
    }
}

}  // namespace content
