/*
 * Answers pixel reads with default colours, one for each texel; an empty rectangle leaves the
 * buffer untouched.
 */
#include "engine/render/backend/NullBackend.h"

#include <algorithm>

namespace engine {

void NullBackend::ReadPixels(const RenderTexture*, RectInt rect, Color32* out) {
    if (rect.empty()) return;
    std::fill_n(out, static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height), Color32());
}

}  // namespace engine
