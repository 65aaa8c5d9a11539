#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// A colour with one byte a channel, as textures and vertex colours store it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to 0..1, scaled to 0..255 and rounded half to even.
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr explicit operator Color() const { return ToColor(); }

    constexpr bool operator==(const Color32&) const = default;

    // Interpolates each channel and rounds half to even; t clamped.
    static Color32 Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(Color32 a, Color32 b, float t) {
        return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
    }

private:
    // 0..255 rounded half to even; NaN becomes 0.
    static uint8_t ClampToByte(float value) {
        float clamped = value > 0.0f ? Mathf::Min(value, 255.0f) : 0.0f;
        return static_cast<uint8_t>(Mathf::RoundHalfToEven(clamped));
    }
    static uint8_t ToByte(float channel) { return ClampToByte(channel * 255.0f); }
    static uint8_t Mix(uint8_t from, uint8_t to, float t) {
        return ClampToByte(Mathf::LerpUnclamped(from, to, t));
    }
};

}  // namespace engine
