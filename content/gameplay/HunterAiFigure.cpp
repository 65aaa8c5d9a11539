/*
 * Assembles the AI hunter from a humanoid with a gun and no ragdoll, places it, then adds aim rig,
 * navigation agent and brain in that order, so the transform already holds the start position when
 * the agent is added.
 */
#include "content/gameplay/HunterAiFigure.h"

#include "content/characters/Humanoid.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/HunterAimRig.h"
#include "game/ai/HunterBrain.h"
#include "game/flow/GameplayNames.h"

namespace content {

engine::GameObject* MakeHunterAiFigure(engine::Vector3 position, engine::Color colour) {
    HumanoidOptions armed;
    armed.gun = true;
    armed.ragdoll = false;
    engine::GameObject* hunter = MakeHumanoid(GameplayNames::kHunterAi, nullptr, colour, armed);
    hunter->transform()->SetPosition(position);
    hunter->AddComponent<HunterAimRig>();
    hunter->AddComponent<engine::NavMeshAgent>();
    hunter->AddComponent<HunterBrain>();
    return hunter;
}

}  // namespace content
