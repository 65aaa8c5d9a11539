#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

class HexaSetter;
class SelfPaintingController;

// Makes a character catchable: it tells the hunters where the hider is and how fast it moves,
// turns it into a caught ragdoll when it is hit, and keeps the process-wide count of hiders still
// in play that decides the hunters' win.
class HiderTarget final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(HiderTarget, 0)
    PLEXO_SINGLE_INSTANCE()

    // Enabled hiders that are not caught.
    static int RemainingActiveCount();
    // Raised by a catch, after the count has dropped, with the caught hider.
    static engine::Event<HiderTarget*>& KnockedDown();
    // Start-up hook of the earliest stage: empties the registry.
    static void ResetActiveCount();

    // The surface shader's colour properties that the caught look writes.
    static int BaseColorId();
    static int ColorId();
    static int SolidPaintColorId();
    static int SolidPaintCoverageId();

    bool IsCaught() const { return caught; }
    float MotionSpeed() const { return motionSpeed; }  // metres per second, smoothed
    engine::Bounds PerceptionBounds() const;
    engine::Vector3 AimPoint() const;

    // True when this call caught the hider; a hider is caught once.
    bool Catch(const engine::Vector3& hitPoint, const engine::Vector3& impactDirection);
    // A catch without a push.
    bool Catch();

    const std::vector<engine::Ref<engine::Rigidbody>>& RagdollBodies() const { return ragdollBodies; }

    // Set with the scene.
    // Caught appearance.
    engine::Ref<SelfPaintingController> selfPaintingController;
    engine::Ref<HexaSetter> solidColorController;
    engine::Ref<engine::Renderer> targetRenderer;  // the first renderer below when empty
    engine::Color caughtColor = engine::Color::white();
    // Physical detection.
    engine::Ref<engine::Collider> sensingCollider;  // the object's own collider, or a capsule made for it
    float aimHeightOffset = 0.0f;                   // metres above the aim point
    // Caught ragdoll.
    engine::Ref<engine::Animator> characterAnimator;
    float ragdollImpactForce = 3.5f;
    float ragdollUpwardImpulse = 0.65f;
    // Caught effects.
    engine::Ref<engine::ParticleSystem> dieParticle;  // "Die Particle" below when empty

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UnregisterActive();
    engine::Collider* CreateSensingCollider();
    void ResolveDieParticle();
    void PrepareRagdoll();
    void ApplyCaughtLook();
    void ApplyFallbackColor();
    void PlayDieParticle();
    void ActivateRagdoll(const engine::Vector3& hitPoint, const engine::Vector3& impactDirection);
    void DisableCharacterControl();
    engine::Rigidbody* FindClosestRagdollBody(const engine::Vector3& hitPoint) const;

    bool caught = false;
    bool registeredAsActive = false;
    float motionSpeed = 0.0f;
    engine::Vector3 previousPosition;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;
};
