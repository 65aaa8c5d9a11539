#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/RectInt.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Shader;
class Texture;

// What every draw of one view shares. Matrices follow the engine's frame: world and view space
// are left-handed with +Z forward; `projection` maps view space into OpenGL clip space
// (Matrix4x4::Perspective), so no handedness flip happens anywhere else.
struct FrameConstants {
    Matrix4x4 worldToView = Matrix4x4::identity();
    Matrix4x4 projection = Matrix4x4::identity();
    Vector3 cameraPosition;
    Vector3 towardsLight = {0.0f, 1.0f, 0.0f};  // unit vector from a surface to the directional light
    Color lightColor = Color::black();          // linear, intensity applied
    Color ambientColor = Color::black();        // linear
};

// One mesh part with one material.
struct DrawCommand {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* properties = nullptr;  // overrides the material's values; may be null
    Matrix4x4 objectToWorld = Matrix4x4::identity();
};

// The device the renderer talks to: the OpenGL backend, or the null backend of runs that draw
// nothing. Each keeps its own GPU copies of resources, keyed by GpuResource::resourceId().
class RenderBackend {
public:
    RenderBackend();
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // The installed backend, or a shared null backend when none is installed.
    static RenderBackend& Current();
    // Installs a backend (null: back to the null backend). The caller keeps it alive.
    static void SetCurrent(RenderBackend* backend);
    // A resource is gone: every live backend drops its GPU copy.
    static void ForgetEverywhere(uint64_t resourceId);

    virtual const char* name() const = 0;
    // False for the null backend: pixel reads then give transparent black.
    virtual bool drawsPixels() const = 0;

    // The frame's size in pixels (the window's drawable area, or the offscreen frame's size).
    int drawableWidth() const { return frameWidth; }
    int drawableHeight() const { return frameHeight; }
    virtual void SetDrawableSize(int width, int height);

    // The frame is what cameras and canvases draw into, and what a capture reads once it is
    // finished. BeginFrame clears it to opaque black.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    bool frameFinished() const { return finished; }

    // Binds a target (null: the frame) and a viewport inside it for Clear and Draw.
    virtual void BeginPass(RenderTexture* target, RectInt viewport) = 0;
    // Clears the current pass's viewport; `linearColor` is written through the target's encoding.
    virtual void Clear(bool color, bool depth, Color linearColor) = 0;
    virtual void Draw(const FrameConstants& frame, const DrawCommand& command) = 0;

    // A pass over the whole destination with the material, its `_MainTex` being `source`. When
    // `regions` is not empty only those texels run the material; the rest get the source copied,
    // or, with `copyOutside` false, keep what the destination holds.
    virtual void Blit(const Texture* source, RenderTexture* destination, const Material& material,
                      std::span<const RectInt> regions, bool copyOutside = true) = 0;
    // Copies texels byte for byte (same size required; no colour-space conversion).
    virtual void CopyTexture(const Texture& source, RenderTexture& destination) = 0;
    // The same for one rectangle, to the same place in the destination.
    virtual void CopyTextureRegion(const Texture& source, RectInt rect, RenderTexture& destination) = 0;
    // Reads raw bytes (bottom row first) from a render texture or, with null, from the frame.
    virtual void ReadPixels(const RenderTexture* source, RectInt rect, Color32* out) = 0;

    virtual bool CreateRenderTexture(RenderTexture& texture) = 0;
    // Compiles the shader if needed; false when it does not compile or link.
    virtual bool PrepareShader(const Shader& shader) = 0;
    virtual void Forget(uint64_t resourceId) = 0;

protected:
    int frameWidth = 1280;
    int frameHeight = 720;
    bool finished = false;
};

}  // namespace engine
