/*
 * Finds the mesh to draw through the object's MeshFilter, giving null without an object or filter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::meshToDraw() const {
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh().get() : nullptr;
}

}  // namespace engine
