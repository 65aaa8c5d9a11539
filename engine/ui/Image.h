#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture (or a plain coloured rectangle when it has no sprite) stretched over its rectangle.
// A filled image shows only the `fillAmount` part of it, growing from `fillOrigin` along its fill
// method: Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top) or Radial360 (origin
// 0 bottom, 1 right, 2 top, 3 left; clockwise or not).
class Image : public Graphic {
public:
    PLEXO_COMPONENT(Image, 0)
    Image();

    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Set with the scene.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0..1; values outside are clamped.
    float fillAmount() const { return fill; }
    void SetFillAmount(float value) { fill = Mathf::Clamp01(value); }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

private:
    float fill = 1.0f;
};

}  // namespace engine
