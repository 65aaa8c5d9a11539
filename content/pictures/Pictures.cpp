/*
 * Paints the menu's sprites pixel by pixel in memory, so no image assets are needed. Each painter
 * maps pixel centres to normalised or centred coordinates, picks a colour by simple shape tests
 * and hands the finished buffer to a new sprite. Row 0 is the bottom of a picture in all of them,
 * and later shape tests paint over earlier ones. The portrait and background lists are built once
 * and shared, while circles and arrows are made anew on each call.
 */
#include "content/pictures/Pictures.h"

#include <cmath>
#include <string>

#include "engine/math/Color32.h"

namespace content {

using engine::Color32;

namespace {

Color32 Byte(engine::Color c) {
    return Color32(c);
}

// A face: a coloured disc with two eyes and a smile, on a tinted square.
std::shared_ptr<engine::Sprite> Portrait(int index, engine::Color skin, engine::Color background) {
    // Pixel centres map to -1..1 on both axes, so x = 0 gives about -0.98 and x = 63 about 0.98.
    // The order of the tests below is the paint order: square, face, eyes, smile.
    const int size = 64;
    std::vector<Color32> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fx = (static_cast<float>(x) + 0.5f) / size * 2 - 1;
            float fy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
            engine::Color c = background;
            if (fx * fx + fy * fy < 0.62f) c = skin;
            // Taking the absolute value of fx mirrors the picture, so one test at 0.3 draws both
            // eyes.
            float ex = std::fabs(fx) - 0.3f, ey = fy - 0.2f;
            if (ex * ex + ey * ey < 0.012f) c = engine::Color::black();
            // The smile is a thin ring centred slightly below the middle of the face; the fy limit
            // keeps just its lower arc.
            float r = std::sqrt(fx * fx + (fy + 0.05f) * (fy + 0.05f));
            if (fy < -0.1f && r > 0.38f && r < 0.46f) c = engine::Color(0.25f, 0.05f, 0.05f, 1);
            pixels[static_cast<size_t>(y * size + x)] = Byte(c);
        }
    }
    return engine::Sprite::Create("Avatar " + std::to_string(index), size, size, std::move(pixels));
}

}  // namespace

const std::vector<std::shared_ptr<engine::Sprite>>& AvatarSprites() {
    // A function-local static is built on the first call and kept, so the returned reference stays
    // valid and callers share the same sprite objects.
    static const std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
        const engine::Color skins[8] = {{0.98f, 0.80f, 0.62f, 1}, {0.55f, 0.36f, 0.24f, 1},
                                        {0.40f, 0.75f, 0.95f, 1}, {0.55f, 0.90f, 0.45f, 1},
                                        {0.95f, 0.55f, 0.75f, 1}, {0.98f, 0.85f, 0.30f, 1},
                                        {0.75f, 0.60f, 0.95f, 1}, {0.95f, 0.45f, 0.30f, 1}};
        const engine::Color backs[8] = {{0.2f, 0.3f, 0.6f, 1}, {0.6f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.3f, 1},
                                        {0.5f, 0.2f, 0.5f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.1f, 0.4f, 0.5f, 1},
                                        {0.5f, 0.5f, 0.1f, 1}, {0.2f, 0.2f, 0.5f, 1}};
        std::vector<std::shared_ptr<engine::Sprite>> out;
        // The loop bound must match the length of both colour tables, which are paired by index.
        for (int i = 0; i < 8; ++i)
            out.push_back(Portrait(i, skins[i], backs[i]));
        return out;
    }();
    return sprites;
}

std::shared_ptr<engine::Sprite> CircleSprite(const char* name, engine::Color color, int size) {
    std::vector<Color32> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float d = std::sqrt(fx * fx + fy * fy);
            engine::Color c = color;
            // Alpha is full up to 0.92 of the radius, then falls linearly to 0 at the rim to
            // smooth the edge: d = 0.96 gives 0.04 / 0.08, half the colour's alpha. The red, green
            // and blue stay the same outside the disc, so filtering at the edge does not blend in
            // another colour.
            c.a = d < 0.92f ? color.a : (d < 1.0f ? color.a * (1.0f - d) / 0.08f : 0.0f);
            pixels[static_cast<size_t>(y * size + x)] = Byte(c);
        }
    }
    return engine::Sprite::Create(name, size, size, std::move(pixels));
}

const std::vector<std::shared_ptr<engine::Sprite>>& SplashBackgrounds() {
    static const std::vector<std::shared_ptr<engine::Sprite>> sprites = [] {
        struct Light {
            engine::Color skyTop, skyLow, hills, sun;
        };
        const Light lights[4] = {
            {{0.20f, 0.45f, 0.85f, 1},
             {0.70f, 0.85f, 0.98f, 1},
             {0.25f, 0.55f, 0.30f, 1},
             {1.0f, 0.95f, 0.6f, 1}},
            {{0.55f, 0.25f, 0.45f, 1},
             {0.98f, 0.65f, 0.40f, 1},
             {0.35f, 0.25f, 0.30f, 1},
             {1.0f, 0.75f, 0.3f, 1}},
            {{0.05f, 0.07f, 0.20f, 1},
             {0.20f, 0.25f, 0.45f, 1},
             {0.10f, 0.15f, 0.20f, 1},
             {0.9f, 0.9f, 0.95f, 1}},
            {{0.30f, 0.70f, 0.75f, 1},
             {0.85f, 0.95f, 0.90f, 1},
             {0.60f, 0.50f, 0.25f, 1},
             {1.0f, 1.0f, 0.8f, 1}},
        };
        std::vector<std::shared_ptr<engine::Sprite>> out;
        const int w = 160, h = 90;
        for (int i = 0; i < 4; ++i) {
            const Light& l = lights[i];
            std::vector<Color32> pixels(static_cast<size_t>(w * h));
            // The sun moves right from picture to picture, at 0.2, 0.4, 0.6 and 0.8 of the width.
            const float sunX = 0.2f + 0.2f * static_cast<float>(i), sunY = 0.7f;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float u = (static_cast<float>(x) + 0.5f) / w,
                                v = (static_cast<float>(y) + 0.5f) / h;
                    engine::Color c = engine::Color::Lerp(l.skyLow, l.skyTop, v);
                    // The horizontal distance is scaled by the 160:90 aspect ratio, which keeps
                    // the sun round instead of stretched.
                    const float dx = (u - sunX) * 16.0f / 9.0f, dy = v - sunY;
                    if (dx * dx + dy * dy < 0.006f) c = l.sun;
                    // Two sine waves, shifted by the picture's index, form the ridge. It stays
                    // between 0.15 and 0.41 of the height, so it never reaches the sun.
                    const float hill = 0.28f + 0.08f * std::sin(u * 9.0f + static_cast<float>(i)) +
                                       0.05f * std::sin(u * 23.0f + 2.0f * static_cast<float>(i));
                    // The ground darkens with depth below the ridge: 0.25 below it the colour is
                    // 0.25 * 1.2 = 0.3 of the way to black.
                    if (v < hill) c = engine::Color::Lerp(l.hills, engine::Color::black(), (hill - v) * 1.2f);
                    pixels[static_cast<size_t>(y * w + x)] = Byte(c);
                }
            }
            out.push_back(
                engine::Sprite::Create("Splash Background " + std::to_string(i), w, h, std::move(pixels)));
        }
        return out;
    }();
    return sprites;
}

std::shared_ptr<engine::Sprite> ArrowSprite() {
    const int w = 64, h = 48;
    std::vector<Color32> pixels(static_cast<size_t>(w * h), Color32(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance from the middle row, which is y = 24, so the shape is symmetrical about it.
            float fy = std::fabs(static_cast<float>(y) - h / 2.0f);
            bool shaft = x < 40 && fy < 7;
            // The head narrows from a half-height of 24 at x = 32 to 0.75 at x = 63, which leaves
            // a one-pixel tip. It starts before the shaft ends, so there is no gap between them.
            bool head = x >= 32 && fy < (w - static_cast<float>(x)) * 0.75f;
            if (shaft || head) pixels[static_cast<size_t>(y * w + x)] = Color32(255, 220, 40, 255);
        }
    }
    return engine::Sprite::Create("Hint Arrow", w, h, std::move(pixels));
}

}  // namespace content
