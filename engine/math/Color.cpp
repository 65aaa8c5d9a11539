/*
 * Converts colours between gamma and linear space, channel by channel with alpha untouched, and
 * between RGB and HSV, where the hue circle is split into six sectors.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {

// Negative input takes the straight segment, so pow never gets a negative base.
float GammaToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Color Color::linear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::gamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = rgb.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = max - min;
    v = max;
    // Greys and black have no hue; returning here also avoids dividing by zero below.
    if (delta <= 0.0f || max <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / max;
    float sector;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    // Wraps negative sectors: (1, 0, 0.5) gives -0.5, and so a hue of 11/12. A tiny negative value
    // can round up to 1, which the next line turns into 0.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result = white() * v;
    result.a = 1.0f;
    if (s > 0.0f) {
        float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
        // Hue 0.25 with s and v at 1 gives sector 1.5, index 1 and f 0.5, so q is 0.5 and the
        // colour is (0.5, 1, 0).
        int index = Mathf::FloorToInt(sector);
        float f = sector - static_cast<float>(index);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (index % 6) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

}  // namespace engine
