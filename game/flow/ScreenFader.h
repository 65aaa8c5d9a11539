#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// The black overlay over the whole match canvas that the match fades through between its parts.
// It starts opaque and catches pointer events while it is not clear.
class ScreenFader {
public:
    void CreateFadeOverlay(engine::Transform* canvas);
    // Fades the overlay's alpha to `targetAlpha` over `duration` real seconds (at once when the
    // duration is not positive), keeping it in front of the canvas's other children.
    engine::Routine FadeTo(float targetAlpha, float duration);

    engine::GameObject* Overlay() const;
    engine::Image* Image() const;

private:
    engine::Ref<engine::GameObject> fadeOverlay;
    engine::Ref<engine::Image> fadeImage;
};
