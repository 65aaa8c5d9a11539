/*
 * Tracks the live backends and which one is installed. Construction and destruction keep the list
 * up to date, and destroying the installed backend makes Current() fall back to a null one.
 */
#include "engine/render/backend/RenderBackend.h"

#include <algorithm>
#include <vector>

#include "engine/render/backend/NullBackend.h"

namespace engine {

namespace {
// Never destroyed: resources that outlive main (cached meshes) still report here at exit.
std::vector<RenderBackend*>& LiveBackends() {
    static auto* backends = new std::vector<RenderBackend*>();
    return *backends;
}
RenderBackend* installed = nullptr;
}  // namespace

RenderBackend::RenderBackend() {
    LiveBackends().push_back(this);
}

RenderBackend::~RenderBackend() {
    auto& live = LiveBackends();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (installed == this) installed = nullptr;
}

RenderBackend& RenderBackend::Current() {
    if (installed) return *installed;
    // Made on first need and never freed; like any backend it joins the live list.
    static auto* fallback = new NullBackend();
    return *fallback;
}

void RenderBackend::SetCurrent(RenderBackend* backend) {
    installed = backend;
}

void RenderBackend::ForgetEverywhere(uint64_t resourceId) {
    // Goes beyond the installed backend, since others may hold copies too. Forget() must not
    // create or destroy a backend, which would alter the list during the loop.
    for (RenderBackend* backend : LiveBackends())
        backend->Forget(resourceId);
}

void RenderBackend::SetDrawableSize(int width, int height) {
    frameWidth = width > 0 ? width : 1;
    frameHeight = height > 0 ? height : 1;
}

}  // namespace engine
