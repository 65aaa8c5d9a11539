#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

// The gameplay camera: late in every frame it orbits a pivot around the followed character,
// follows it with a spring, keeps out of walls and toggles a close zoom. Painting drives a zoom
// of its own with a slider and orbit gestures, and the player hunter looks in first person.
class ThirdPersonCamera final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ThirdPersonCamera, 0)

    void EnterThirdPersonMode(engine::Ref<engine::Transform> newTarget,
                              engine::Ref<engine::Transform> newPivot);
    void EnterFirstPersonMode(engine::Ref<engine::Transform> newTarget,
                              engine::Ref<engine::Transform> newPivot);
    // The world offset of the first-person eye from the pivot for a view rotation.
    engine::Vector3 GetFirstPersonWorldOffset(const engine::Quaternion& viewRotation) const;
    bool IsFirstPersonMode() const { return firstPersonMode; }

    // The slider value that gives defaultDistance.
    float DefaultPaintZoom() const { return 0.5f; }
    void EnterPaintMode();
    void ExitPaintMode();
    // 0 the farthest view, 0.5 the default, 1 the nearest; paint zoom only.
    void SetPaintZoom(float normalizedZoom);
    // Orbits by a gesture's movement in screen pixels; paint zoom only.
    void ApplyPaintOrbitDelta(engine::Vector2 screenDelta);

    float Yaw() const { return yaw; }
    float Pitch() const { return pitch; }
    float CurrentDistance() const { return currentDistance; }
    bool IsZoomToggled() const { return zoomToggled; }
    bool IsPaintZoomMode() const { return paintZoomMode; }

    // Set with the scene. Targets:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> pivot;  // the camera writes its world pose every frame
    // Orbit.
    float mouseSensitivityX = 200.0f;  // degrees per unit of "Mouse X" per second
    float mouseSensitivityY = 150.0f;
    float minPitch = -35.0f;  // looking up
    float maxPitch = 70.0f;   // looking down
    // Offsets.
    float pivotYOffset = 1.5f;  // metres above the target
    // Distances, metres.
    float defaultDistance = 3.5f;
    float minDistance = 2.0f;
    float maxDistance = 5.0f;
    // Paint orbit.
    float paintOrbitSensitivity = 0.18f;  // degrees per pixel of a 1080-pixel-high screen
    // Follow.
    float followSmoothness = 0.1f;  // smooth time, seconds
    // First person.
    float firstPersonHorizontalOffset = -0.12f;
    float firstPersonVerticalOffset = 0.1f;
    float firstPersonForwardOffset = 0.08f;  // never below 0
    // Collision.
    engine::LayerMask collisionMask;
    float collisionRadius = 0.2f;

    // Read by the spectate view.
    bool firstPersonMode = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FirstRun();
    void HandleRotation();
    void HandleFirstPersonFollow();
    void HandleZoom();
    void HandleFollow();
    void HandleCollision();
    float ClampedDefaultDistance() const;

    static constexpr float zoomLerpSpeed = 5.0f;  // per second

    bool firstRunDone = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float currentDistance = 0.0f;
    engine::Vector3 cameraVelocity;
    bool zoomToggled = false;
    bool paintZoomMode = false;
};
