#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A view into the world from its object's pose: +Z of the object is where it looks, +Y its up.
// Screen points are pixels from the bottom-left corner of its pixel rectangle; viewport points
// run 0..1 over it. The z of a screen or viewport point is the distance along the camera's
// forward axis in world units (negative behind the camera). Scale on the camera's transform is
// ignored.
//
// The pixel size is the camera's own, 1280x720 until set; the screen sets it for cameras that
// draw to it.
class Camera final : public Behaviour {
public:
    PLEXO_COMPONENT(Camera, 0)

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0.0f;             // cameras with lower depth draw first

    // Width over height: the pixel size's unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();
    int pixelWidth() const { return width; }
    int pixelHeight() const { return height; }
    void SetPixelSize(int pixelWidth, int pixelHeight);

    // View space to OpenGL clip space (see Matrix4x4::Perspective and Ortho).
    Matrix4x4 projectionMatrix() const;
    // World to view space: the camera at the origin looking along +Z, +Y up.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point (its z is ignored); parallel to forward when
    // orthographic.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ScreenPointToRay(Vector2 position) const { return ScreenPointToRay(Vector3(position)); }
    Ray ViewportPointToRay(Vector3 position) const;

    // The first enabled camera on an active object named "Main Camera", in scene order; null
    // when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in scene order (the order is taken when a camera
    // is enabled or disabled; a camera moved in the hierarchy keeps its place until then).
    static const std::vector<Camera*>& allCameras();

    // Whether any part of the world-space box lies inside this camera's view.
    bool SeesBounds(const Bounds& box) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int width = 1280;
    int height = 720;
    float customAspect = 0.0f;  // 0: from the pixel size

    // The view's clip matrix as SeesBounds last built it, with everything it was built from:
    // culling asks once per figure per frame, and the camera seldom changes in between.
    struct ClipCache {
        bool valid = false;
        uint64_t transform = 0;  // the transform's creation order
        uint64_t worldVersion = 0;
        std::array<float, 6> lens{};  // the projection's inputs, compared bit for bit
        Matrix4x4 clip;
    };
    mutable ClipCache clipCache;
};

}  // namespace engine
