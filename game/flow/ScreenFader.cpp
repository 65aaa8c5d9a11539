/*
 * Builds a black image stretched over the canvas and fades its alpha frame by frame.
 * CreateFadeOverlay has to run first, since FadeTo ends at once while there is no image.
 */
#include "game/flow/ScreenFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameplayNames.h"

using engine::Vector2;

void ScreenFader::CreateFadeOverlay(engine::Transform* canvas) {
    auto* go = engine::GameObject::Create(GameplayNames::kFade);
    auto* rect = go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(canvas, false);
    rect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect->SetOffsetMin(Vector2(0, 0));
    rect->SetOffsetMax(Vector2(0, 0));
    go->transform()->SetAsLastSibling();
    auto* black = go->AddComponent<engine::Image>();
    black->SetColor(engine::Color(0, 0, 0, 1));
    black->raycastTarget = true;
    fadeOverlay = go;
    fadeImage = black;
}

engine::GameObject* ScreenFader::Overlay() const {
    return fadeOverlay.get();
}

engine::Image* ScreenFader::Image() const {
    return fadeImage.get();
}

engine::Routine ScreenFader::FadeTo(float targetAlpha, float duration) {
    if (!fadeImage) co_return;
    fadeImage->transform()->SetAsLastSibling();
    engine::Color color = fadeImage->color();
    // A fade starts from the alpha the image has now, not from a fixed end: from 1 to 0 over 2
    // seconds, it stands at 0.75 after 0.5 seconds.
    const float start = color.a;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::unscaledDeltaTime();
        float progress = duration <= 0.0f ? 1.0f : engine::Mathf::Clamp01(elapsed / duration);
        color.a = start + (targetAlpha - start) * progress;
        // The image is checked again after each wait because it may be gone by the next frame.
        if (fadeImage) fadeImage->SetColor(color);
        co_await engine::NextFrame();
    }
    if (!fadeImage) co_return;
    color.a = targetAlpha;
    fadeImage->SetColor(color);
    // Set only once the fade ends, so a fade to clear keeps blocking taps until its last step.
    fadeImage->raycastTarget = targetAlpha > 0.01f;
}
