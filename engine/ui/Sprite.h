#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// A named picture for images: RGBA pixels, rows from the bottom up (the way the UI's y axis
// runs), made in code or read from a PNG. Sprites are shared assets: hold them by shared_ptr and
// compare them by pointer.
class Sprite {
public:
    // A picture from pixels (width x height of them, bottom row first). Returns nullptr with an
    // error logged when the sizes don't match.
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height,
                                          std::vector<Color32> pixels);
    // A picture of one colour.
    static std::shared_ptr<Sprite> Solid(std::string name, int width, int height, Color32 color);
    // A PNG file or PNG bytes; nullptr with an error logged when they can't be read.
    static std::shared_ptr<Sprite> LoadPng(const std::string& path);
    static std::shared_ptr<Sprite> LoadPng(std::string name, const std::vector<uint8_t>& bytes);

    const std::string& name() const { return spriteName; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    const std::vector<Color32>& pixels() const { return pixelData; }
    Color32 GetPixel(int x, int y) const;

    // Counts changes to the pixels, so a renderer knows when to upload them again.
    uint64_t version() const { return changeCount; }
    // Replaces the pixels (same size); false with an error logged when the size differs.
    bool SetPixels(std::vector<Color32> pixels);

    Sprite(std::string name, int width, int height, std::vector<Color32> pixels);

private:
    std::string spriteName;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<Color32> pixelData;
    uint64_t changeCount = 1;
};

}  // namespace engine
