/*
 * Packs glyph bitmaps into one square texture and remembers where each went. Find answers from
 * `entries` or rasterises, places and writes the glyph into `texels`, a CPU copy that Apply later
 * uploads whole. Both growing and starting again go through Clear, which makes a new texture
 * object and raises `resets`. Entries and texture pointers taken earlier are therefore out of date
 * once the generation changes, and Apply belongs after the last Find of a frame.
 */
#include "engine/render/ui/GlyphAtlas.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/ui/Font.h"

namespace engine {

namespace {

// Texels left clear around every glyph, so that filtering never reaches a neighbour.
constexpr int kPadding = 1;

}  // namespace

// The font counts by address, as in Key's equality, so a font has to outlive its entries: another
// one at the same address would match them.
size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.font);
    h ^= std::hash<uint32_t>()(static_cast<uint32_t>(k.c)) + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.pixels) + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas() {
    Clear(kStartSize);
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear(int newSide) {
    side = newSide;
    image =
        std::make_shared<Texture2D>(side, side, TextureFormat::RGBA32, /*mipChain*/ false, /*linear*/ true);
    image->SetName("Glyph Atlas");
    image->SetFilterMode(FilterMode::Bilinear);
    image->SetWrapMode(TextureWrapMode::Clamp);
    // Clear texels are white with zero alpha, so filtering at a glyph's edge fades the alpha
    // without darkening the colour.
    texels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), Color32(255, 255, 255, 0));
    entries.clear();
    shelfX = shelfY = shelfHeight = 0;
    changed = true;
    ++resets;
}

// Reserves room for a glyph plus its padding; x and y get the lower-left texel inside the padding
// and are set only on success. With side 512 and shelfX 500, a glyph 20 wide needs 22, so it opens
// a new shelf. A failed call may already have closed the old shelf, which leaves the next attempt
// a valid start.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > side || h > side) return false;
    if (shelfX + w > side) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > side) return false;
    x = shelfX + kPadding;
    y = shelfY + kPadding;
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

// Doubles the texture keeping every glyph where it is; their uv rectangles shrink with it.
void GlyphAtlas::Grow() {
    const int old = side;
    // The contents are moved out first because Clear wipes them, along with the shelf position.
    std::vector<Color32> before = std::move(texels);
    auto kept = std::move(entries);
    const int oldShelfX = shelfX, oldShelfY = shelfY, oldShelfHeight = shelfHeight;
    Clear(old * 2);
    // Rows are copied one by one since the stride doubles: row 1 moves from index 512 to 1024.
    for (int row = 0; row < old; ++row)
        std::copy_n(before.begin() + static_cast<long>(row) * old, old,
                    texels.begin() + static_cast<long>(row) * side);
    // Texel 128 of 512 is uv 0.25; in 1024 the same texel is 0.125, hence the factor 0.5.
    const float shrink = static_cast<float>(old) / static_cast<float>(side);
    for (auto& [key, e] : kept)
        e.uv = Rect(e.uv.x * shrink, e.uv.y * shrink, e.uv.width * shrink, e.uv.height * shrink);
    entries = std::move(kept);
    // The old shelves continue; the new room to their right and above is free.
    shelfX = oldShelfX;
    shelfY = oldShelfY;
    shelfHeight = oldShelfHeight;
}

GlyphAtlas::Entry GlyphAtlas::Find(const Font& font, char32_t c, int pixelsPerEm) {
    const Key key{&font, c, pixelsPerEm};
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    Font::Bitmap bitmap = font.Rasterize(c, static_cast<float>(pixelsPerEm));
    Entry e;
    e.pixelsPerEm = pixelsPerEm;
    if (bitmap.width > 0 && bitmap.height > 0) {
        int x = 0, y = 0;
        // Each failure doubles the texture until the glyph fits or kMaxSize is reached. There the
        // atlas is emptied, and a second failure means the glyph alone is too big; it is stored as
        // empty so it isn't tried again.
        while (!Place(bitmap.width, bitmap.height, x, y)) {
            if (side < kMaxSize) {
                Grow();
            } else {
                Clear(side);
                if (!Place(bitmap.width, bitmap.height, x, y))
                    return entries[key] = e;  // bigger than the atlas
                break;
            }
        }
        // Bitmaps run top row first; the texture keeps its bottom row first.
        for (int row = 0; row < bitmap.height; ++row) {
            // With y = 10 and a height of 4, bitmap row 0 lands on texel row 13 and row 3 on row
            // 10.
            const int ty = y + bitmap.height - 1 - row;
            for (int col = 0; col < bitmap.width; ++col) {
                const uint8_t a =
                    bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width) +
                                    static_cast<size_t>(col)];
                texels[static_cast<size_t>(ty) * static_cast<size_t>(side) + static_cast<size_t>(x + col)] =
                    Color32(255, 255, 255, a);
            }
        }
        // `side` is read after placing, since Grow may have changed it.
        const float s = static_cast<float>(side);
        e.uv = Rect(static_cast<float>(x) / s, static_cast<float>(y) / s,
                    static_cast<float>(bitmap.width) / s, static_cast<float>(bitmap.height) / s);
        e.left = static_cast<float>(bitmap.left);
        e.bottom = static_cast<float>(bitmap.top - bitmap.height);
        e.width = static_cast<float>(bitmap.width);
        e.height = static_cast<float>(bitmap.height);
        e.empty = false;
        changed = true;
    }
    // Blank glyphs are stored too, which spares rasterising them at every lookup.
    return entries[key] = e;
}

void GlyphAtlas::Apply() {
    if (!changed) return;
    image->SetPixels32(texels);
    image->Apply(false);
    changed = false;
}

}  // namespace engine
