#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"

// A hunter's shot in flight: a sphere swept along a straight line each frame that stops at the
// first thing it meets outside its shooter and catches a hider it hits. It flies on scaled time
// and does not look at the match pause. The effect templates are handed over once by the match.
class HunterProjectile final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HunterProjectile, 0)
    PLEXO_SINGLE_INSTANCE()

    // Creates one projectile object ("Hunter Bullet") at `position`, flying along `direction`
    // (world forward when it is too short) at `speed` m/s for `lifetime` seconds of game time.
    // Colliders at or below `projectileOwner` are never hit; `mask` is the layers it sweeps.
    static HunterProjectile* Spawn(engine::Vector3 position, engine::Vector3 direction, float speed,
                                   float projectileRadius, float lifetime, engine::Color color,
                                   engine::Transform* projectileOwner, int mask);

    static void ConfigureVfx(engine::Ref<engine::GameObject> hitEffect,
                             engine::Ref<engine::GameObject> muzzleEffect,
                             engine::Ref<engine::GameObject> projectileEffect);
    static engine::GameObject* HitEffect();
    static engine::GameObject* MuzzleEffect();
    static engine::GameObject* ProjectileEffect();

    // Seconds a copy of `effect` lives: its longest particle system's duration plus start
    // lifetime (at least 1), plus 0.25.
    static float GetEffectLifetime(engine::GameObject* effect);
    // Nearest first.
    static bool CompareHits(const engine::RaycastHit& left, const engine::RaycastHit& right);

    engine::Transform* Owner() const { return owner.get(); }
    engine::Vector3 Velocity() const { return velocity; }
    float Radius() const { return radius; }
    float DestroyTime() const { return destroyTime; }
    int CollisionMask() const { return collisionMask; }
    const std::shared_ptr<engine::Material>& BulletMaterial() const { return bulletMaterial; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static void SpawnTemporaryEffect(engine::GameObject* effectTemplate, engine::Vector3 position,
                                     const engine::Quaternion& rotation);
    static void PrepareParticleEffect(engine::GameObject* effect, bool followsMovingProjectile);
    // The nearest hit outside the owner's hierarchy among the first `count` of the sweep buffer.
    const engine::RaycastHit* FindImpact(int count) const;
    void Impact(const engine::RaycastHit& hit);
    void TraceEnd(const char* hitName, const std::string& hiderName, bool caughtNow) const;

    engine::Ref<engine::Transform> owner;
    engine::Vector3 velocity;
    float radius = 0.0f;
    float destroyTime = 0.0f;
    int collisionMask = 0;
    std::shared_ptr<engine::Material> bulletMaterial;
    bool finished = false;
};
