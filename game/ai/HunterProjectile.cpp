/*
 * Flies a bullet by hand instead of by rigid body: each frame sweeps a sphere along the step and
 * either moves the bullet or ends it at the first collider that counts. Spawning plays a muzzle
 * effect, builds the body from a template or a plain sphere, and attaches the component that then
 * drives itself. A bullet ends once, by timeout or by impact, and an impact may catch a hider and
 * leaves a hit effect. The effect templates and the sweep buffer belong to the running engine, so
 * all bullets share them and a sweep's results last only until the next one.
 */
#include "game/ai/HunterProjectile.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/ai/HiderTarget.h"
#include "game/ai/TraceFields.h"

using engine::GameObject;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Transform;
using engine::Vector3;

namespace {

// The three effect templates of the running engine's match, and the sweep buffer that all its
// projectiles share (one sweep at a time, on the main thread).
struct ProjectileEffects final : engine::EngineModule {
    explicit ProjectileEffects(engine::Engine&) {}
    engine::Ref<GameObject> hit, muzzle, projectile;
    std::array<RaycastHit, 32> sweepHits;
};

ProjectileEffects& Effects() {
    return engine::Engine::Current().Module<ProjectileEffects>();
}

std::array<RaycastHit, 32>& SweepHits() {
    return Effects().sweepHits;
}

}  // namespace

// Takes effect for bullets already flying too, since the hit template is read at impact. A null
// hit or muzzle template just skips that effect; a null projectile template makes the bullet a
// coloured sphere.
void HunterProjectile::ConfigureVfx(engine::Ref<GameObject> hitEffect, engine::Ref<GameObject> muzzleEffect,
                                    engine::Ref<GameObject> projectileEffect) {
    ProjectileEffects& effects = Effects();
    effects.hit = hitEffect;
    effects.muzzle = muzzleEffect;
    effects.projectile = projectileEffect;
}

GameObject* HunterProjectile::HitEffect() {
    return Effects().hit.get();
}
GameObject* HunterProjectile::MuzzleEffect() {
    return Effects().muzzle.get();
}
GameObject* HunterProjectile::ProjectileEffect() {
    return Effects().projectile.get();
}

HunterProjectile* HunterProjectile::Spawn(Vector3 position, Vector3 direction, float speed,
                                          float projectileRadius, float lifetime, engine::Color color,
                                          Transform* projectileOwner, int mask) {
    // A direction shorter than about 0.03 (squared length 0.001) is too small to normalise
    // reliably, so the shot goes along world forward. The flight vector has unit length, which
    // lets the velocity below be simply flight times speed.
    const Vector3 flight = direction.sqrMagnitude() > 0.001f ? direction.normalized() : Vector3::forward();
    const Quaternion orientation = Quaternion::LookRotation(flight, Vector3::up());
    SpawnTemporaryEffect(MuzzleEffect(), position, orientation);

    GameObject* body = nullptr;
    std::shared_ptr<engine::Material> material;
    if (GameObject* bodyTemplate = ProjectileEffect()) {
        body = engine::Instantiate(bodyTemplate, position, orientation);
        PrepareParticleEffect(body, true);
    } else {
        body = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Sphere);
        body->transform()->SetPositionAndRotation(position, orientation);
        // The scale is a diameter: a radius of 0.075 gives a sphere scaled to 0.15.
        const float diameter = 2.0f * projectileRadius;
        body->transform()->SetLocalScale(Vector3(diameter, diameter, diameter));
    }
    body->SetName("Hunter Bullet");
    // Only the body's own collider: a template's colliders further down are its own business.
    if (auto* collider = body->GetComponent<engine::Collider>()) collider->enabled = false;
    // Only the plain sphere is tinted. A body made from a template keeps its own look, so the
    // colour argument has no effect there and the stored material stays null.
    if (!ProjectileEffect()) {
        if (auto* renderer = body->GetComponent<engine::Renderer>()) {
            material = renderer->material();
            if (material) {
                material->SetName("Hunter Bullet Material");
                if (material->HasProperty("_BaseColor"))
                    material->SetColor("_BaseColor", color);
                else
                    material->SetColor(color);
                renderer->SetMaterial(material);
            }
        }
    }

    auto* projectile = body->AddComponent<HunterProjectile>();
    projectile->owner = projectileOwner;
    projectile->velocity = flight * speed;
    projectile->radius = projectileRadius;
    projectile->collisionMask = mask;
    // Stored as an absolute time, so the range is bounded by speed times lifetime: 18 m/s for 3 s
    // gives about 54 m.
    projectile->destroyTime = engine::Time::time() + lifetime;
    projectile->bulletMaterial = material;
    if (engine::Trace::On())
        engine::Trace::Emit("shot", {{"obj", body->name()},
                                     {"owner", TraceName(projectileOwner)},
                                     {"pos", TracePoint(position)},
                                     {"dir", TracePoint(flight)}});
    return projectile;
}

// Expiry is checked before movement, so a bullet whose time is up can no longer hit anything in
// that frame.
void HunterProjectile::Update() {
    if (finished) return;
    if (engine::Time::time() >= destroyTime) {
        finished = true;
        TraceEnd("", "", false);
        engine::Destroy(gameObject());
        return;
    }
    const Vector3 step = velocity * engine::Time::deltaTime();
    const float distance = step.magnitude();
    // With no time elapsed or no speed there is nothing to sweep, and the division by the distance
    // below would fail.
    if (distance <= 0.0f) return;

    auto& hits = SweepHits();
    // Sweeping the whole step, not just testing its end, keeps a fast bullet from passing through
    // thin colliders: at 18 m/s and 60 frames a second it moves 0.3 m per frame. Triggers don't
    // stop it.
    const int count =
        engine::Physics::SphereCastAll(transform()->position(), radius, step / distance, hits, distance,
                                       collisionMask, engine::QueryTriggerInteraction::Ignore);
    // FindImpact takes the first hit that counts, so the hits must be ordered by distance for that
    // to be the nearest.
    std::sort(hits.begin(), hits.begin() + count, CompareHits);
    if (const RaycastHit* hit = FindImpact(count)) {
        const RaycastHit impact = *hit;  // a catch may run code that sweeps again
        Impact(impact);
        return;
    }
    transform()->SetPosition(transform()->position() + step);
}

bool HunterProjectile::CompareHits(const RaycastHit& left, const RaycastHit& right) {
    return left.distance < right.distance;
}

// Skips hits without a collider and those under the shooter's transform, so a bullet leaving the
// muzzle doesn't strike the hunter who fired it. Once the owner is null nothing is excluded. The
// result points into the shared buffer, so copy it before running other code; null means the way
// is free.
const RaycastHit* HunterProjectile::FindImpact(int count) const {
    const Transform* shooter = owner.get();
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = SweepHits()[static_cast<size_t>(i)];
        const engine::Collider* collider = hit.collider.get();
        if (!collider) continue;
        if (shooter && collider->transform()->IsChildOf(shooter)) continue;
        return &hit;
    }
    return nullptr;
}

void HunterProjectile::Impact(const RaycastHit& hit) {
    // Set before the catch, so that whatever the catch runs already finds this bullet ended and
    // Update won't process it again.
    finished = true;
    GameObject* struck = hit.collider->gameObject();
    // The collider may sit on a child of the hider, so the search goes up through the parents. A
    // hider caught earlier still stops the bullet but isn't caught a second time.
    HiderTarget* hider = struck->GetComponentInParent<HiderTarget>(true);
    bool caughtNow = false;
    if (hider && !hider->IsCaught()) caughtNow = hider->Catch(hit.point, velocity.normalized());
    // Moved before the trace, which reports the transform's position as the place of impact.
    transform()->SetPosition(hit.point);

    // Without a usable normal the effect faces back along the flight.
    const Quaternion facing = hit.normal.sqrMagnitude() > 0.001f
                                  ? Quaternion::LookRotation(hit.normal, Vector3::up())
                                  : Quaternion::LookRotation(-velocity.normalized(), Vector3::up());
    // Lifted off the surface by at least 0.08 m: a radius of 0.075 gives 0.08, a radius of 0.2
    // gives 0.2.
    SpawnTemporaryEffect(HitEffect(), hit.point + hit.normal * std::max(radius, 0.08f), facing);
    TraceEnd(struck->name().c_str(), hider ? hider->gameObject()->name() : std::string(), caughtNow);
    engine::Destroy(gameObject());
}

void HunterProjectile::TraceEnd(const char* hitName, const std::string& hiderName, bool caughtNow) const {
    if (!engine::Trace::On()) return;
    engine::Trace::Emit("shot_end", {{"obj", gameObject()->name()},
                                     {"owner", TraceName(owner.get())},
                                     {"hit", hitName},
                                     {"hider", hiderName},
                                     {"caught", caughtNow},
                                     {"pos", TracePoint(transform()->position())}});
}

// Clears the renderer's material only if it is still the bullet's own, then drops this component's
// reference. Bullets from a template hold none and return at once.
void HunterProjectile::OnDestroy() {
    if (!bulletMaterial) return;
    if (auto* renderer = GetComponent<engine::Renderer>()) {
        if (renderer->material() == bulletMaterial) renderer->SetMaterial(nullptr);
    }
    bulletMaterial.reset();
}

void HunterProjectile::SpawnTemporaryEffect(GameObject* effectTemplate, Vector3 position,
                                            const Quaternion& rotation) {
    if (!effectTemplate) return;
    GameObject* copy = engine::Instantiate(effectTemplate, position, rotation);
    PrepareParticleEffect(copy, false);
    engine::Destroy(copy, GetEffectLifetime(copy));
}

// Restarts every particle system below the effect, inactive children included. Simulation always
// runs, so an effect that is off screen still plays on. Local space makes the particles travel
// with a flying bullet; effects that stay in place keep their template's setting.
void HunterProjectile::PrepareParticleEffect(GameObject* effect, bool followsMovingProjectile) {
    if (!effect->activeSelf()) effect->SetActive(true);
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        GameObject* own = system->gameObject();
        if (!own->activeSelf()) own->SetActive(true);
        system->main.cullingMode = engine::ParticleSystemCullingMode::AlwaysSimulate;
        if (followsMovingProjectile)
            system->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
        if (auto* renderer = own->GetComponent<engine::ParticleSystemRenderer>()) renderer->SetEnabled(true);
        // Clearing first makes the effect start from its beginning under the settings made above,
        // even if it was already playing.
        system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        system->Play(true);
    }
}

float HunterProjectile::GetEffectLifetime(GameObject* effect) {
    float longest = 1.0f;
    if (effect) {
        for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
            longest = std::max(longest, system->main.duration + system->main.startLifetime.constantMax);
    }
    return longest + 0.25f;
}
