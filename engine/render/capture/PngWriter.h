#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// PNG files from texel arrays stored bottom row first.
class PngWriter {
public:
    static std::vector<uint8_t> Encode(int width, int height, std::span<const Color32> texels);
    // Writes the file; false (with an error logged, and its reason in `why`) when it cannot be
    // written.
    static bool Write(const std::string& path, int width, int height, std::span<const Color32> texels,
                      std::string* why = nullptr);
};

}  // namespace engine
