/*
 * Builds the splash screen as live objects: a camera, then one canvas that holds a stretched
 * background, a title, a subtitle and a progress line. The loader component is added last because
 * it is handed the progress label and the background image, which must exist by then.
 */
#include "content/menu/SplashScene.h"

#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "engine/render/Camera.h"
#include "game/frontend/SplashLoader.h"

namespace content {

using engine::Color;
using engine::Vector2;

void BuildSplashScene(engine::Scene&) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    auto* canvas = MakeCanvas("Splash Canvas", 0);
    auto* background = Stretched("Background", canvas->transform());
    engine::Image* picture = AddImage(background->gameObject(), Color::white(), SplashBackgrounds()[0]);
    // The picture is decoration that fills the canvas, so it stays out of pointer hit tests.
    picture->raycastTarget = false;

    auto* title =
        UiObject("Title", canvas->transform(), Vector2(0.5f, 0.7f), Vector2(0, 0), Vector2(900, 120));
    AddText(title->gameObject(), "PLEXO", 96, Color::white());
    auto* subtitle =
        UiObject("Subtitle", canvas->transform(), Vector2(0.5f, 0.6f), Vector2(0, 0), Vector2(900, 50));
    AddText(subtitle->gameObject(), "Hide. Paint. Seek.", 32, Color(1, 1, 1, 0.85f));
    auto* percentage =
        UiObject("Loading Text", canvas->transform(), Vector2(0.5f, 0.12f), Vector2(0, 0), Vector2(800, 60));
    engine::RichText* label = AddRichText(percentage->gameObject(), "Loading Game in 0%", 36, Color::white());

    auto* loader = canvas->gameObject()->AddComponent<SplashLoader>();
    loader->progressText = label;
    loader->mainBgImage = picture;
    // The image already shows entry 0 of this same list, so a background is up before the loader
    // has done anything.
    loader->bgSprites = SplashBackgrounds();
}

}  // namespace content
