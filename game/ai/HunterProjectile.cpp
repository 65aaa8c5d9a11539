#include "game/ai/HunterProjectile.h"

namespace {
struct Vfx {
    engine::Ref<engine::GameObject> hit, muzzle, projectile;
};
Vfx& Effects() {
    static Vfx vfx;
    return vfx;
}
}  // namespace

void HunterProjectile::ConfigureVfx(engine::Ref<engine::GameObject> hitEffect,
                                    engine::Ref<engine::GameObject> muzzleEffect,
                                    engine::Ref<engine::GameObject> projectileEffect) {
    Effects() = Vfx{hitEffect, muzzleEffect, projectileEffect};
}

engine::GameObject* HunterProjectile::HitEffect() {
    return Effects().hit.get();
}
engine::GameObject* HunterProjectile::MuzzleEffect() {
    return Effects().muzzle.get();
}
engine::GameObject* HunterProjectile::ProjectileEffect() {
    return Effects().projectile.get();
}
