#pragma once

#include <cstdint>

namespace engine {

// Base of everything a render backend may keep a copy of on the GPU (meshes, textures, shaders).
// The resource keeps the CPU data; backends keep their own objects keyed by resourceId() and
// rebuild them when contentVersion() changes. A destroyed resource tells every live backend.
class GpuResource {
public:
    GpuResource();
    GpuResource(const GpuResource& other);
    GpuResource& operator=(const GpuResource& other);
    virtual ~GpuResource();

    uint64_t resourceId() const { return id; }
    // Changes whenever the data a backend uploads changes.
    uint64_t contentVersion() const { return version; }

protected:
    void MarkChanged() { ++version; }

private:
    uint64_t id;
    uint64_t version = 1;
};

}  // namespace engine
