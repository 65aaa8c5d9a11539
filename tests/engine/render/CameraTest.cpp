/*
 * Checks Camera's projections, rays, matrices, visibility test and lookup of the main camera
 * against values worked out by hand. Each test creates a TestWorld before its first camera, then
 * sets lens and pixel size on a camera attached to a new GameObject. World points pass through the
 * camera's transform and projection to pixels or viewport fractions, and several tests also take
 * the way back. A 90 degree field of view recurs because tan 45 = 1 makes the half height equal to
 * the depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Places the object before the camera is added. The tests use the returned pointer without
// deleting it.
Camera* MakeCamera(const char* name, Vector3 at = {}, Quaternion rotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, rotation);
    return go->AddComponent<Camera>();
}

// Compares component by component, so a failure shows which axis is off. The default tolerance
// suits pixel values; tests on directions pass a tighter one.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace

TEST(Camera, WorldToScreenPointMatchesHandComputedProjections) {
    struct Case {
        const char* what;
        Vector3 point;
        Vector3 screen;  // pixels from the bottom left, z the depth along forward
    };
    // fov 90 at 800x800: tan 45 = 1, so a point d ahead spans +-d; the camera sits at (1, 2, 3)
    // looking along +X (its right is -Z, its up +Y).
    const Case cases[] = {
        {"straight ahead lands at the centre", {11, 2, 3}, {400, 400, 10}},
        {"45 degrees up lands on the top edge", {11, 12, 3}, {400, 800, 10}},
        {"45 degrees right lands on the right edge", {11, 2, -7}, {800, 400, 10}},
        {"45 degrees left and down lands in the corner", {6, -3, 8}, {0, 0, 5}},
        {"a quarter of the way right", {5, 2, 1}, {600, 400, 4}},
        {"behind has a negative depth", {-4, 2, 3}, {400, 400, -5}},
    };
    TestWorld world;
    Camera* camera = MakeCamera("Main Camera", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    camera->fieldOfView = 90.0f;
    camera->SetPixelSize(800, 800);
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.point), c.screen, c.what);
        // And back: the screen point at its depth is the world point (not for behind, which mirrors).
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.point, c.what);
    }
}

TEST(Camera, AspectComesFromThePixelSizeUnlessSet) {
    TestWorld world;
    Camera* camera = MakeCamera("Main Camera");
    EXPECT_EQ(camera->pixelWidth(), 1280);
    EXPECT_EQ(camera->pixelHeight(), 720);
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    camera->fieldOfView = 90.0f;
    // 10 m ahead the half width is 10 x 16/9, so 10 m to the right is 0.5625 of the way out.
    ExpectNear(camera->WorldToScreenPoint({10, 0, 10}), {640 + 640 * 0.5625f, 360, 10}, "16:9");
    // A forced aspect changes the projection but not the pixel size: the half width at depth 10 is
    // now 10, so the point lands on the right edge, still at pixel 1280.
    camera->SetAspect(1.0f);
    ExpectNear(camera->WorldToScreenPoint({10, 0, 10}), {1280, 360, 10}, "forced square");
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
}

TEST(Camera, ScreenPointToRayStartsOnTheNearPlaneAndAimsThroughThePixel) {
    TestWorld world;
    Camera* camera = MakeCamera("Main Camera", {0, 1, 0}, Quaternion::Euler(0, -90, 0));  // looks along -X
    camera->fieldOfView = 90.0f;
    camera->nearClipPlane = 0.5f;
    camera->SetPixelSize(600, 600);
    engine::Ray centre = camera->ScreenPointToRay(engine::Vector2(300, 300));
    ExpectNear(centre.direction, {-1, 0, 0}, "through the centre is forward", 1e-5f);
    ExpectNear(centre.origin, {-0.5f, 1, 0}, "on the near plane", 1e-5f);
    // The z of the screen point is 0, yet the direction is well defined because it depends on the
    // pixel alone. At the corner, right, up and forward are equally long, so each component of the
    // unit vector is 1 / sqrt(3).
    engine::Ray corner = camera->ScreenPointToRay(Vector3(600, 600, 0));
    float third = 1.0f / std::sqrt(3.0f);
    // Camera right is +Z when looking along -X.
    ExpectNear(corner.direction, {-third, third, third}, "through the top-right corner", 1e-5f);
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 7}), {-7, 1, 0}, "the viewport centre 7 m out");
    // 7 m above the axis at a depth of 7 is exactly the upper edge, height 1.0 in viewport units.
    ExpectNear(camera->WorldToViewportPoint({-7, 8, 0}), {0.5f, 1.0f, 7}, "top centre of the viewport");
}

TEST(Camera, OrthographicProjectsWithoutPerspective) {
    TestWorld world;
    Camera* camera = MakeCamera("Main Camera");
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->SetPixelSize(1000, 500);  // half width 10
    // The same x and y must give the same pixel at each depth. With half width 10, x = -5 lands at
    // 500 - 500 x 0.5 = 250.
    for (float depth : {1.0f, 3.0f, 50.0f}) {
        ExpectNear(camera->WorldToScreenPoint({10, 5, depth}), {1000, 500, depth}, "corner");
        ExpectNear(camera->WorldToScreenPoint({-5, 0, depth}), {250, 250, depth}, "quarter");
    }
    engine::Ray ray = camera->ScreenPointToRay(Vector3(750, 250, 0));
    ExpectNear(ray.direction, {0, 0, 1}, "parallel to forward", 1e-6f);
    // Pixel 750 is halfway from the centre to the right edge, so the ray starts at x = 5. The 0.3
    // is the default near plane, which this test does not set.
    ExpectNear(ray.origin, {5, 0, 0.3f}, "on the near plane", 1e-5f);
}

TEST(Camera, MatricesFollowTheLeftHandedConventions) {
    TestWorld world;
    Camera* camera = MakeCamera("Main Camera", {0, 0, -10});
    camera->fieldOfView = 90.0f;
    camera->SetPixelSize(200, 100);
    engine::Matrix4x4 p = camera->projectionMatrix();
    EXPECT_NEAR(p(1, 1), 1.0f, 1e-6);  // 1 / tan(45)
    EXPECT_NEAR(p(0, 0), 0.5f, 1e-6);  // divided by the aspect of 2
    // Camera space has positive z in front, so a camera at z = -10 sees the origin at +10 rather
    // than -10.
    ExpectNear(camera->worldToCameraMatrix().MultiplyPoint3x4({0, 0, 0}), {0, 0, 10},
               "the origin is 10 ahead");
    ExpectNear(camera->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, 10}), {0, 0, 0}, "and back");
    // The near plane maps to -1 and the far plane to +1 in clip space.
    auto ndcZ = [&](float z) {
        // The matrix yields homogeneous coordinates; depth lands in the range -1 to 1 only after
        // dividing by w.
        engine::Vector4 clip = p * engine::Vector4(Vector3(0, 0, z), 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcZ(camera->nearClipPlane), -1.0f, 1e-5);
    EXPECT_NEAR(ndcZ(camera->farClipPlane), 1.0f, 1e-4);
}

// SeesBounds keeps its clip matrix between calls: every change to what the camera sees must show
// in the very next answer.
TEST(Camera, SeesBoundsFollowsEveryChangeToTheView) {
    TestWorld world;
    Camera* camera = MakeCamera("Camera");
    camera->SetAspect(1.0f);
    GameObject* rig = GameObject::Create("Rig");
    const engine::Bounds ahead(Vector3(0, 0, 10), Vector3(1, 1, 1));
    const engine::Bounds aside(Vector3(8, 0, 10), Vector3(1, 1, 1));  // 38.7 degrees off the axis
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool seesAhead, seesAside;
    };
    const Step steps[] = {
        {"nothing", [] {}, true, false},
        {"a wider aspect", [&] { camera->SetAspect(2.0f); }, true, true},
        {"a narrower field of view", [&] { camera->fieldOfView = 20.0f; }, true, false},
        {"turned towards the side box",
         [&] { camera->transform()->SetRotation(Quaternion::Euler(0, 38.66f, 0)); }, false, true},
        {"moved behind it under a parent",
         [&] {
             camera->transform()->SetParent(rig->transform(), false);
             camera->transform()->SetRotation(Quaternion::identity());
         },
         true, false},
        {"the parent moved", [&] { rig->transform()->SetPosition(Vector3(0, 0, 20)); }, false, false},
        {"the far plane brought in",
         [&] {
             rig->transform()->SetPosition(Vector3::zero());
             camera->farClipPlane = 5.0f;
         },
         false, false},
        {"orthographic",
         [&] {
             // The far plane goes back out first, or it would still hide both boxes. With size 10
             // and aspect 2 the half width is 20, which takes in the box at x = 8; the next step
             // cuts it to 4.
             camera->farClipPlane = 1000.0f;
             camera->orthographic = true;
             camera->orthographicSize = 10.0f;
         },
         true, true},
        {"a smaller orthographic size", [&] { camera->orthographicSize = 2.0f; }, true, false},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(camera->SeesBounds(ahead), step.seesAhead) << step.change;
        EXPECT_EQ(camera->SeesBounds(aside), step.seesAside) << step.change;
    }
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectNamedMainCamera) {
    TestWorld world;
    // Also relies on no camera being left over from an earlier test.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Spectator Camera");
    Camera* off = MakeCamera("Main Camera");
    // Either condition alone rules a camera out: this one is disabled on an active object, the
    // next is enabled on an inactive one.
    off->enabled = false;
    Camera* hidden = MakeCamera("Main Camera");
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* main = MakeCamera("Main Camera");
    Camera* second = MakeCamera("Main Camera");
    EXPECT_EQ(Camera::main(), main);
    // The list ignores names but leaves out the disabled and the hidden camera, and keeps the
    // order of creation.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, main, second}));
    main->enabled = false;
    // The answer follows the current state, so disabling the first match hands the role to the
    // next one.
    EXPECT_EQ(Camera::main(), second);
}
