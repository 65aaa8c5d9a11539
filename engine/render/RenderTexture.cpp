/*
 * Manages the GPU storage of render textures and remembers which one is active. Storage is made on
 * demand through the current backend, and `created` tells whether it exists.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/backend/RenderBackend.h"

namespace engine {

namespace {
// Weak, so being active does not keep a texture alive; once it is destroyed, active() returns
// null, which means the frame.
std::weak_ptr<RenderTexture>& ActiveTarget() {
    static std::weak_ptr<RenderTexture> target;
    return target;
}

// Applied to both the base class and `desc`, so their sizes agree: 0 x -5 becomes 1 x 1.
RenderTextureDescriptor Sanitised(RenderTextureDescriptor d) {
    if (d.width < 1) d.width = 1;
    if (d.height < 1) d.height = 1;
    if (d.depthBufferBits < 0) d.depthBufferBits = 0;
    d.msaaSamples = 1;
    return d;
}
}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor)
    : Texture(Sanitised(descriptor).width, Sanitised(descriptor).height, descriptor.sRGB),
      desc(Sanitised(descriptor)) {
    SetWrapMode(TextureWrapMode::Clamp);
}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, bool sRGB)
    : RenderTexture([&] {
          RenderTextureDescriptor d(width, height, RenderTextureFormat::ARGB32, depthBufferBits);
          d.sRGB = sRGB;
          return d;
      }()) {}

RenderTexture::~RenderTexture() {
    Release();
}

bool RenderTexture::Create() {
    if (created) return true;
    // After a failure `created` stays false, and the next call tries again.
    created = RenderBackend::Current().CreateRenderTexture(*this);
    return created;
}

void RenderTexture::Release() {
    if (!created) return;
    created = false;
    RenderBackend::ForgetEverywhere(resourceId());
    MarkChanged();
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return ActiveTarget().lock();
}

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) {
    ActiveTarget() = target;
    if (target && !target->IsCreated()) target->Create();
}

}  // namespace engine
