/*
 * Paints small repeating textures by evaluating a colour function at each texel. The public
 * functions first correct their counts where needed, then hand Paint a lambda that maps (u, v) to
 * a colour, and Paint fills the pixels, uploads them and returns the texture. Patterns with random
 * variation take their seed from the texture's name, so the same name and arguments give the same
 * picture, and a renamed texture gets different shades. Seams close because cell numbers wrap
 * round at the edge of the repeat.
 */
#include "content/arena/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"

namespace content {

using engine::Color;
using engine::Texture2D;

namespace {

// A small integer hash: the same pattern on every run, whatever the game's random source did.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps 24 bits because a float holds integers of that size exactly. Both 0 and 1 can come out.
float Hash01(int x, int y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// FNV-1a over the bytes of the name. The cast to uint8_t gives the same seed whether char is
// signed or not.
uint32_t Seed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Rounds down rather than towards zero, so -0.25 gives 0.75 and the pattern runs on evenly below
// 0.
float Fraction(float v) {
    return v - std::floor(v);
}

// Index of the cell holding `v`, wrapped into 0..modulo-1; `modulo` must be positive. C++'s
// remainder keeps the sign, so -0.5 with 4 cells gives -1 first and then 3.
int Cell(float v, int modulo) {
    int c = static_cast<int>(std::floor(v)) % modulo;
    return c < 0 ? c + modulo : c;
}

Color Shade(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Fills a size x size texture from the colour at each texel centre (u, v in 0..1).
std::shared_ptr<Texture2D> Paint(const std::string& name, int size,
                                 const std::function<Color(float, float)>& at) {
    size = std::max(size, 4);
    auto texture = std::make_shared<Texture2D>(size, size, engine::TextureFormat::RGBA32, true, false);
    texture->SetName(name);
    texture->SetFilterMode(engine::FilterMode::Trilinear);
    texture->SetWrapMode(engine::TextureWrapMode::Repeat);
    std::vector<engine::Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at the centre keeps u and v strictly between 0 and 1: a size of 4 gives
            // 0.125, 0.375, 0.625 and 0.875.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                engine::Color32(at(u, v));
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Texture2D> CheckerTexture(const std::string& name, Color a, Color b, int cells, int size) {
    cells = std::max(cells, 2);
    if (cells % 2 == 1) ++cells;  // an even count alternates across the seam too
    return Paint(name, size, [=](float u, float v) {
        // With 2 cells, (0.3, 0.8) lies in column 0 and row 1; the sum is odd, so it takes `b`.
        int parity = Cell(u * static_cast<float>(cells), cells) + Cell(v * static_cast<float>(cells), cells);
        return parity % 2 == 0 ? a : b;
    });
}

std::shared_ptr<Texture2D> StripeTexture(const std::string& name, Color a, Color b, int count, bool diagonal,
                                         int size) {
    count = std::max(count, 1);
    return Paint(name, size, [=](float u, float v) {
        // Crossing the repeat in u or v adds `count * 2` cells to the diagonal, an even number, so
        // the colours meet correctly at the seam.
        float t = diagonal ? u + v : u;
        return Cell(t * static_cast<float>(count * 2), 2) == 0 ? a : b;
    });
}

std::shared_ptr<Texture2D> BrickTexture(const std::string& name, Color brick, Color mortar, int rows,
                                        int size) {
    rows = std::max(rows, 1);
    uint32_t seed = Seed(name);
    return Paint(name, size, [=](float u, float v) {
        float rv = v * static_cast<float>(rows);
        int row = Cell(rv, rows);
        // Two bricks fit across a repeat, and odd rows shift by half a brick. At u = 0.9 an odd
        // row gives 2.3, which wraps to column 0, so a brick cut by the seam has one shade on both
        // sides.
        float bu = u * 2.0f + (row % 2 == 1 ? 0.5f : 0.0f);
        int column = Cell(bu, 2);
        // The two limits differ because a brick is longer than it is high. With 4 rows both joints
        // come out 0.02 of the texture wide.
        if (Fraction(bu) < 0.04f || Fraction(rv) < 0.08f) return mortar;
        float shade = 0.86f + 0.28f * Hash01(column, row, seed);
        return Shade(brick, shade);
    });
}

std::shared_ptr<Texture2D> WoodTexture(const std::string& name, Color light, Color dark, int planks,
                                       int size) {
    planks = std::max(planks, 1);
    uint32_t seed = Seed(name);
    return Paint(name, size, [=](float u, float v) {
        float pu = u * static_cast<float>(planks);
        int plank = Cell(pu, planks);
        float across = Fraction(pu);
        if (across < 0.04f) return Shade(dark, 0.7f);
        float phase = Hash01(plank, 0, seed);
        // A whole number of waves along v makes the grain at the top edge meet the bottom edge.
        // The plank's own phase keeps neighbouring boards from matching.
        float wobble = 0.35f * std::sin(2.0f * engine::Mathf::PI * (2.0f * v + phase));
        float grain = 0.5f + 0.5f * std::sin(2.0f * engine::Mathf::PI * (3.0f * across + wobble + phase));
        // Cubing narrows the dark lines: a grain of 0.5 drops to about 0.09, and the peak stops at
        // 0.75 of the way to `dark`.
        float t = std::pow(grain, 3.0f) * 0.75f;
        Color c = Color::Lerp(light, dark, t);
        return Shade(c, 0.9f + 0.2f * Hash01(plank, 1, seed));
    });
}

std::shared_ptr<Texture2D> TileTexture(const std::string& name, Color tile, Color grout, int tiles,
                                       int size) {
    tiles = std::max(tiles, 1);
    uint32_t seed = Seed(name);
    return Paint(name, size, [=](float u, float v) {
        float tu = u * static_cast<float>(tiles), tv = v * static_cast<float>(tiles);
        // Grout is cut from only two edges of each tile; the neighbouring tiles supply it on the
        // other two.
        if (Fraction(tu) < 0.08f || Fraction(tv) < 0.08f) return grout;
        return Shade(tile, 0.92f + 0.16f * Hash01(Cell(tu, tiles), Cell(tv, tiles), seed));
    });
}

std::shared_ptr<Texture2D> DotTexture(const std::string& name, Color background, Color dot, int dots,
                                      int size) {
    dots = std::max(dots, 2);
    if (dots % 2 == 1) ++dots;  // staggered rows repeat in pairs
    return Paint(name, size, [=](float u, float v) {
        float dv = v * static_cast<float>(dots);
        int row = Cell(dv, dots);
        float du = u * static_cast<float>(dots) + (row % 2 == 1 ? 0.5f : 0.0f);
        float x = Fraction(du) - 0.5f, y = Fraction(dv) - 0.5f;
        float r = std::sqrt(x * x + y * y);
        // Softens the rim over a short distance: full dot colour up to a radius of 0.27 cells,
        // half at 0.295, none from 0.32.
        float inside = engine::Mathf::Clamp01((0.32f - r) * 20.0f);
        return Color::Lerp(background, dot, inside);
    });
}

std::shared_ptr<Texture2D> SpeckleTexture(const std::string& name, Color base, Color speck, float amount,
                                          int size) {
    uint32_t seed = Seed(name);
    return Paint(name, size, [=](float u, float v) {
        // Undoes Paint's centre sampling to get the texel's own index back, so each texel is
        // decided separately.
        int x = static_cast<int>(u * static_cast<float>(size)),
            y = static_cast<int>(v * static_cast<float>(size));
        // The shade needs a seed of its own. Texels that get here have a first hash below
        // `amount`, so reusing it would only give the dark end of the range.
        if (Hash01(x, y, seed) < amount) return Shade(speck, 0.85f + 0.3f * Hash01(x, y, seed + 1));
        // Soft blotches four texels across keep large areas from looking flat.
        float blotch = Hash01(x / 4, y / 4, seed + 2);
        return Shade(base, 0.94f + 0.12f * blotch);
    });
}

std::shared_ptr<Texture2D> ZigZagTexture(const std::string& name, Color a, Color b, Color c, int size) {
    return Paint(name, size, [=](float u, float v) {
        float tri = std::fabs(Fraction(u * 4.0f) * 2.0f - 1.0f);  // 0..1..0 four times across
        // Six bands a repeat is two full rounds of the three colours, which closes the seam in v.
        // At v = 0.1 the value is 1.4 (`b`) where `tri` is 1 and 0.6 (`a`) where it is 0, and that
        // shift makes the zig-zag.
        int band = Cell(v * 6.0f + tri * 0.8f, 3);
        return band == 0 ? a : (band == 1 ? b : c);
    });
}

}  // namespace content
