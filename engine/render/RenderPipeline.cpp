/*
 * Turns views of the scene into backend draw calls. RenderCameras makes a view from each camera
 * and passes it to Render with one shared list of renderers. Render opens a pass on the target,
 * clears it, gathers an Item for each visible sub-mesh, sorts the items and only then draws them.
 * Colours are authored in gamma and go through ToShading before the backend gets them.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ClipVolume.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {

namespace {

Color ToShading(Color gamma) {
    return QualitySettings::activeColorSpace() == ColorSpace::Linear ? gamma.linear() : gamma;
}

FrameConstants Constants(const RenderView& view) {
    FrameConstants c;
    c.worldToView = view.worldToView;
    c.projection = view.projection;
    c.cameraPosition = view.position;
    c.ambientColor = ToShading(RenderSettings::ambientLight());
    if (!Engine::Exists()) return c;
    // Only the first match counts, because of the break below. Without one, the light fields keep
    // the defaults of FrameConstants.
    for (Light* light : FindObjectsOfType<Light>()) {
        if (!light->enabled() || light->type != LightType::Directional) continue;
        c.towardsLight = -light->transform()->forward();
        // Intensity scales the converted colour, so doubling it doubles the light; scaling before
        // the conversion would not.
        Color linear = ToShading(light->color) * light->intensity;
        c.lightColor = {linear.r, linear.g, linear.b, 1.0f};
        break;
    }
    return c;
}

// A draw waiting to be sorted. `distance` is squared and stays 0 below queue 2500; `order` is the
// place in which it was gathered and settles ties.
struct Item {
    DrawCommand command;
    int queue;
    float distance;
    size_t order;
};

}  // namespace

RenderView RenderView::Perspective(Vector3 position, Quaternion rotation, float fieldOfView, float aspect,
                                   float nearClip, float farClip) {
    RenderView v;
    v.position = position;
    // The inverse of the pose: seen from (0, 0, -10) without rotation, the world origin lands at z
    // = 10 in view space.
    v.worldToView = Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
    v.projection = Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
    return v;
}

RenderView RenderView::FromCamera(const Camera& camera) {
    RenderView v;
    v.position = camera.transform()->position();
    v.worldToView = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.backgroundColor = kDefaultBackground;
    return v;
}

void RenderPipeline::RenderCameras() {
    RenderBackend& backend = RenderBackend::Current();
    std::vector<Camera*> cameras = Camera::allCameras();
    // Stable, so cameras of equal depth keep their order in the list.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Renderer*> renderers = Renderer::AllEnabled();
    bool first = true;
    for (Camera* camera : cameras) {
        // Comes before FromCamera, which reads the camera's projection matrix.
        camera->SetPixelSize(backend.drawableWidth(), backend.drawableHeight());
        RenderView view = RenderView::FromCamera(*camera);
        view.clearColor = first;
        first = false;
        Render(view, renderers);
    }
}

void RenderPipeline::Render(const RenderView& view) {
    std::vector<Renderer*> all = Renderer::AllEnabled();
    Render(view, all);
}

void RenderPipeline::Render(const RenderView& view, std::span<Renderer* const> renderers) {
    RenderBackend& backend = RenderBackend::Current();
    RenderTexture* target = view.target.get();
    if (target && !target->IsCreated()) target->Create();
    const float width = float(target ? target->width() : backend.drawableWidth());
    const float height = float(target ? target->height() : backend.drawableHeight());
    RectInt viewport{int(std::lround(view.viewport.x * width)), int(std::lround(view.viewport.y * height)),
                     int(std::lround(view.viewport.width * width)),
                     int(std::lround(view.viewport.height * height))};
    backend.BeginPass(target, viewport);
    if (view.clearColor || view.clearDepth)
        backend.Clear(view.clearColor, view.clearDepth, ToShading(view.backgroundColor));

    const FrameConstants frame = Constants(view);
    const Matrix4x4 worldToClip = view.projection * view.worldToView;
    std::vector<Item> items;
    for (Renderer* r : renderers) {
        // The span may come from any caller, so null and disabled entries are passed over here
        // too.
        if (!r || !r->isActiveAndEnabled()) continue;
        GameObject* go = r->gameObject();
        // Layer 5 tests bit 32 of the mask; `& 31` keeps the shift within the width of an int.
        if (!go || (view.cullingMask & (1 << (go->layer() & 31))) == 0) continue;
        // Must come before the bounds and the mesh are read, so that what a renderer prepares for
        // this view is what gets culled and drawn.
        r->PrepareForView(view.worldToView);
        // Outside the view nothing is drawn, so a skinned mesh there is not skinned either.
        if (!IntersectsClipVolume(worldToClip, r->cullingBounds())) continue;
        const Mesh* mesh = r->meshToDraw();
        if (!mesh) continue;
        const auto& slots = r->sharedMaterials();
        const Matrix4x4 objectToWorld = r->drawMatrix();
        // A sub-mesh without a material slot is not drawn, nor is a slot without a sub-mesh: 3
        // sub-meshes and 2 materials give 2 draws.
        const int parts = std::min<int>(mesh->subMeshCount(), static_cast<int>(slots.size()));
        for (int i = 0; i < parts; ++i) {
            const Material* m = slots[size_t(i)].get();
            if (!m) continue;
            Item item{{mesh, i, m, r->propertyBlock(), objectToWorld}, m->renderQueue(), 0.0f, items.size()};
            if (item.queue >= 2500) item.distance = (r->bounds().center - view.position).sqrMagnitude();
            items.push_back(item);
        }
    }
    // Between two transparent items the queue is ignored: queue 3000 at squared distance 9 comes
    // before 2600 at 4, so that the nearer blends over the farther. Any other pair goes by queue,
    // then by gathering order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool aClear = a.queue >= 2500, bClear = b.queue >= 2500;
        if (a.queue != b.queue && (!aClear || !bClear)) return a.queue < b.queue;
        if (aClear && bClear && a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    for (const Item& item : items)
        backend.Draw(frame, item.command);
}

}  // namespace engine
