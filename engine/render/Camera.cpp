/*
 * Converts points between world, viewport and screen space from the camera's pose and lens, and
 * tells which cameras are enabled and whether a box is in view. Screen conversions go through
 * viewport space, and the matrices are built afresh on each request. Enabling or disabling a
 * camera only marks the shared registry stale; the next allCameras call, which main also uses,
 * rescans the scene. SeesBounds keeps its own clip matrix and rebuilds it when the pose or lens
 * differs.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ClipVolume.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace {

// The engine's enabled cameras, so that per-frame questions (what is drawn, what is seen) need no
// scan of the scene.
struct CameraRegistry final : EngineModule {
    explicit CameraRegistry(Engine&) {}
    std::vector<Camera*> enabled;
    std::vector<Camera*> ordered;
    // Starts true so that the first allCameras call scans.
    bool stale = true;
};

CameraRegistry& Registry() {
    return Engine::Current().Module<CameraRegistry>();
}

}  // namespace

void Camera::OnEnable() {
    auto& r = Registry();
    r.enabled.push_back(this);
    r.stale = true;
}

void Camera::OnDisable() {
    auto& r = Registry();
    std::erase(r.enabled, this);
    // The ordered list still holds this camera's pointer until it is rebuilt, so the mark must be
    // set here.
    r.stale = true;
}

float Camera::aspect() const {
    // A set aspect wins over the pixel size; by default 1280 / 720 gives about 1.78.
    if (customAspect > 0.0f) return customAspect;
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

void Camera::SetAspect(float value) {
    // Zero, negative values and NaN all fail the comparison and become 0, which means the pixel
    // size decides.
    customAspect = value > 0.0f ? value : 0.0f;
}

void Camera::ResetAspect() {
    customAspect = 0.0f;
}

void Camera::SetPixelSize(int pixelWidth, int pixelHeight) {
    // At least one pixel each way, since aspect and ScreenToViewportPoint divide by these.
    width = std::max(1, pixelWidth);
    height = std::max(1, pixelHeight);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With size 5 and aspect 1.78 the view is 10 units high and about 17.8 wide.
        float halfWidth = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Vector3 position = transform()->position();
    Quaternion rotation = transform()->rotation();
    return Matrix4x4::LookAt(position, position + rotation * Vector3::forward(), rotation * Vector3::up());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // A point in the camera's own plane has no projection; keep it finite.
    float w = clip.w != 0.0f ? clip.w : 1e-7f;
    // The z returned is the view-space depth, not the clip depth, so ViewportToWorldPoint can take
    // the result back.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    float x = position.x * 2.0f - 1.0f;
    float y = position.y * 2.0f - 1.0f;
    // In perspective the view grows with depth: at 60 degrees and z = 10 the half height is 10 *
    // tan(30°), about 5.77. At z = 0 all points fall on the camera's position.
    float halfHeight =
        orthographic ? orthographicSize : position.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 view(x * halfHeight * aspect(), y * halfHeight, position.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    return {position.x / static_cast<float>(width), position.y / static_cast<float>(height), position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    return {position.x * static_cast<float>(width), position.y * static_cast<float>(height), position.z};
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
    // The caller's z is replaced by the near distance.
    Vector3 onNear = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane));
    if (orthographic) return Ray(onNear, transform()->rotation() * Vector3::forward());
    // Through the point at depth 1, which exists even with a near plane at 0.
    Vector3 throughPoint = ViewportToWorldPoint(Vector3(position.x, position.y, 1.0f));
    return Ray(onNear, throughPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

Camera* Camera::main() {
    for (Camera* camera : allCameras()) {
        if (camera->gameObject()->name() == "Main Camera") return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    auto& r = Registry();
    if (r.stale) {
        // Scene order, from a scan made only when the set changed.
        r.ordered = FindObjectsOfType<Camera>();
        // Returned by reference to the registry's list, which a later call may refill, so callers
        // should not keep it or its iterators across changes.
        std::erase_if(r.ordered, [](Camera* c) { return !c->isActiveAndEnabled(); });
        r.stale = false;
    }
    return r.ordered;
}

bool Camera::SeesBounds(const Bounds& box) const {
    const Transform* t = transform();
    // Everything projectionMatrix depends on must be in this array, or a change to it would leave
    // an outdated matrix in use. Pixel size and custom aspect enter through aspect().
    const std::array<float, 6> lens{
        orthographic ? 1.0f : 0.0f, orthographicSize, aspect(), fieldOfView, nearClipPlane, farClipPlane};
    const uint64_t order = t->CreationOrder();
    const uint64_t version = t->worldVersion();
    // Comparing bits lets a NaN match itself, where == would force a rebuild on every call.
    if (!clipCache.valid || clipCache.transform != order || clipCache.worldVersion != version ||
        std::memcmp(clipCache.lens.data(), lens.data(), sizeof(float) * lens.size()) != 0) {
        // World to view applies first, then the projection, so the product takes world points
        // straight to clip space.
        clipCache.clip = projectionMatrix() * worldToCameraMatrix();
        clipCache.transform = order;
        clipCache.worldVersion = version;
        clipCache.lens = lens;
        clipCache.valid = true;
    }
    return IntersectsClipVolume(clipCache.clip, box);
}

}  // namespace engine
