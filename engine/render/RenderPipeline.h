#pragma once

#include <memory>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Renderer;
class RenderTexture;

// One view of the scene to draw: where from, how it projects, what it clears and where it goes.
// World and view space are the engine's own (left-handed, +Z forward); `projection` takes view
// space to OpenGL clip space, as Matrix4x4::Perspective makes it.
struct RenderView {
    Matrix4x4 worldToView = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    Vector3 position;
    Color backgroundColor = Color::black();  // gamma, as authored
    bool clearColor = true;
    bool clearDepth = true;
    int cullingMask = -1;                   // bit n set: layer n is drawn
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised, of the target
    std::shared_ptr<RenderTexture> target;  // null: the frame

    // A perspective view from a pose; `fieldOfView` is the vertical angle in degrees.
    static RenderView Perspective(Vector3 position, Quaternion rotation, float fieldOfView, float aspect,
                                  float nearClip, float farClip);
    // The view of a camera: its pose and projection, the default background, every layer.
    static RenderView FromCamera(const Camera& camera);

    // What a camera shows where nothing is drawn.
    static constexpr Color kDefaultBackground{0.19f, 0.30f, 0.47f, 1.0f};
};

// Draws renderers for a view: opaque queues first in the order given, then transparent ones
// (queue 2500 and above) from far to near, each sub-mesh with the material in its slot, lit by
// the first enabled directional Light and the ambient light of RenderSettings.
class RenderPipeline {
public:
    // Every enabled renderer of the loaded scenes whose layer is in the view's mask.
    static void Render(const RenderView& view);
    static void Render(const RenderView& view, std::span<Renderer* const> renderers);
    // Every enabled camera by depth into the frame, each sized to the frame first; the first
    // clears colour and depth, the later ones depth only, so they draw over it.
    static void RenderCameras();
};

}  // namespace engine
