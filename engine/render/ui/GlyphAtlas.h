#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"

namespace engine {

class Font;
class Texture2D;

// The glyphs labels draw with, rasterised on first use into one texture: white with the
// glyph's coverage in alpha, stored raw (linear) so that coverage blends as it was computed.
// Glyphs are kept per font and size in whole pixels. When the texture is full it grows, up to
// kMaxSize; past that it starts again empty and `generation()` changes, so geometry made with the
// old placements has to be made again.
class GlyphAtlas {
public:
    static constexpr int kStartSize = 512;
    static constexpr int kMaxSize = 4096;

    // Where a glyph sits: its texels in the texture (uv 0..1, v up) and the pixel box they cover
    // relative to the pen (x right, y up), at `pixelsPerEm`.
    struct Entry {
        Rect uv;
        float left = 0.0f, bottom = 0.0f, width = 0.0f, height = 0.0f;
        int pixelsPerEm = 0;
        bool empty = true;  // nothing to draw (a blank, or a glyph with no outline)
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph's entry, rasterised now if it is not in the texture yet.
    Entry Find(const Font& font, char32_t c, int pixelsPerEm);
    // Uploads the glyphs added since the last call (once a frame, before drawing).
    void Apply();

    const std::shared_ptr<Texture2D>& texture() const { return image; }
    uint64_t generation() const { return resets; }
    int size() const { return side; }
    size_t glyphCount() const { return entries.size(); }

private:
    struct Key {
        const Font* font;
        char32_t c;
        int pixels;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    bool Place(int width, int height, int& x, int& y);
    void Grow();
    void Clear(int newSide);

    std::shared_ptr<Texture2D> image;
    std::vector<Color32> texels;  // what the texture gets at the next Apply
    std::unordered_map<Key, Entry, KeyHash> entries;
    int side = kStartSize;
    // Shelf packing: rows of glyphs filled left to right, a new shelf above the last.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool changed = false;
    uint64_t resets = 0;
};

}  // namespace engine
