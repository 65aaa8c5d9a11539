#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A hunter's shot in flight. The effect templates are handed over once by the match.
class HunterProjectile final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterProjectile, 0)

    static void ConfigureVfx(engine::Ref<engine::GameObject> hitEffect,
                             engine::Ref<engine::GameObject> muzzleEffect,
                             engine::Ref<engine::GameObject> projectileEffect);
    static engine::GameObject* HitEffect();
    static engine::GameObject* MuzzleEffect();
    static engine::GameObject* ProjectileEffect();
};
