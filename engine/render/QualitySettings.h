#pragma once

namespace engine {

enum class ColorSpace { Gamma, Linear };

// Project-wide rendering settings that game code asks about.
class QualitySettings {
public:
    // The game renders in linear space: colours authored in gamma are converted before lighting and
    // blending, and the frame and sRGB textures encode on write and decode on read.
    static ColorSpace activeColorSpace() { return ColorSpace::Linear; }
};

}  // namespace engine
