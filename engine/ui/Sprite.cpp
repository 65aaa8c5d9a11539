/*
 * Builds sprites from pixel arrays, a single colour or PNG data, and lets their pixels be read and
 * replaced. The factories all end in Create, which checks the size before anything is constructed.
 * The stb_image implementation is compiled into this source, limited to PNG and without its file
 * functions, so the path overload of LoadPng reads the bytes itself and hands them to the other.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

// Checks nothing itself; GetPixel relies on the array holding width x height entries, which Create
// ensures.
Sprite::Sprite(std::string name, int width, int height, std::vector<Color32> pixels)
    : spriteName(std::move(name)), pixelWidth(width), pixelHeight(height), pixelData(std::move(pixels)) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<Color32> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Error("The sprite " + name + " needs " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, not " + std::to_string(pixels.size()) + ".");
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::Solid(std::string name, int width, int height, Color32 color) {
    // The size is tested before the multiplication, because a negative int cast to size_t would
    // ask for an enormous array. Create then logs the error and returns nullptr.
    if (width <= 0 || height <= 0) return Create(std::move(name), width, height, {});
    return Create(std::move(name), width, height,
                  std::vector<Color32>(static_cast<size_t>(width) * static_cast<size_t>(height), color));
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("The picture " + path + " can't be read.");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The sprite takes the file name without folder or extension: "art/icon.png" becomes "icon".
    return LoadPng(std::filesystem::path(path).stem().string(), bytes);
}

std::shared_ptr<Sprite> Sprite::LoadPng(std::string name, const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return RGBA whatever the file holds, so the copy below can step
    // 4 bytes a pixel; `channels` only reports the file's own count.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                          &h, &channels, 4);
    if (!data) {
        Log::Error("The picture " + name + " is not a readable PNG.");
        return nullptr;
    }
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // PNG rows run from the top down; sprites keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, y = 0 reads PNG row 2, the bottom one.
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = row + static_cast<size_t>(x) * 4;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Color32(p[0], p[1], p[2], p[3]);
        }
    }
    // The decoded buffer belongs to this function, and its pixels have been copied by now.
    stbi_image_free(data);
    return Create(std::move(name), w, h, std::move(pixels));
}

Color32 Sprite::GetPixel(int x, int y) const {
    // Coordinates outside the sprite give a default Color32 instead of an out-of-bounds read.
    if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) return Color32();
    return pixelData[static_cast<size_t>(y) * static_cast<size_t>(pixelWidth) + static_cast<size_t>(x)];
}

bool Sprite::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != pixelData.size()) {
        Log::Error("The sprite " + spriteName + " has " + std::to_string(pixelData.size()) + " pixels, not " +
                   std::to_string(pixels.size()) + ".");
        return false;
    }
    pixelData = std::move(pixels);
    // Counted only after a successful replacement, so a rejected array leaves both the pixels and
    // version() as they were.
    ++changeCount;
    return true;
}

}  // namespace engine
