/*
 * Hangs the light two units above the beacon as a child object, so switching it off leaves the
 * beacon and its routine running.
 */
#include "content/demo/DemoScene.h"

#include "content/demo/DemoBeacon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

void BuildDemoScene(engine::Scene&) {
    auto* beacon = engine::GameObject::Create("Beacon");
    auto* light = engine::GameObject::Create("Beacon Light", beacon->transform());
    light->transform()->SetLocalPosition(engine::Vector3(0, 2, 0));
    beacon->AddComponent<DemoBeacon>()->light = light;
}

}  // namespace content
