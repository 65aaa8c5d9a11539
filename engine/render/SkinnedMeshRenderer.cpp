#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/Mesh.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    std::string keep = out.name();
    if (meshRef) {
        out = *meshRef;
    } else {
        out.Clear();
    }
    out.SetName(std::move(keep));
}

}  // namespace engine
