#include "engine/render/GpuResource.h"

#include "engine/render/backend/RenderBackend.h"

namespace engine {

namespace {
uint64_t nextResourceId = 1;
}

GpuResource::GpuResource() : id(nextResourceId++) {}

// A copy is a new resource: it gets its own GPU objects when first used.
GpuResource::GpuResource(const GpuResource&) : id(nextResourceId++) {}

GpuResource& GpuResource::operator=(const GpuResource&) {
    ++version;
    return *this;
}

GpuResource::~GpuResource() {
    RenderBackend::ForgetEverywhere(id);
}

}  // namespace engine
