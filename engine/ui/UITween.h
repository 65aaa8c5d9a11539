#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

// Tweens on UI values, built on the tween library's value tweens. The group, graphic or image is
// the target, so Tween::Kill(target) finds them. A graphic's alpha is the alpha of its colour
// (labels included).
class UITween {
public:
    UITween() = delete;

    static TweenHandle Alpha(Ref<CanvasGroup> group, float end, float duration);
    static TweenHandle Alpha(Ref<Graphic> graphic, float end, float duration);
    static TweenHandle GraphicColor(Ref<Graphic> graphic, Color end, float duration);
    static TweenHandle Fill(Ref<Image> image, float end, float duration);
};

}  // namespace engine
