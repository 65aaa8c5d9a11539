/*
 * Fills the first scene with a camera and a plain captioned screen, then creates the
 * remote-settings handler and after it the ad manager.
 */
#include "content/boot/BootScene.h"

#include "content/boot/AdsObjects.h"
#include "content/kit/UiKit.h"
#include "engine/render/Camera.h"

namespace content {

using engine::Color;
using engine::Vector2;

namespace {

void Backdrop(const char* caption) {
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    // Order 0 keeps this canvas below the ad manager's, which is made at 20000 and has to cover
    // it.
    auto* canvas = MakeCanvas("Boot Canvas", 0);
    auto* back = Stretched("Backdrop", canvas->transform());
    AddImage(back->gameObject(), Color(0.06f, 0.07f, 0.1f, 1));
    auto* label =
        UiObject("Caption", canvas->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(800, 80));
    AddText(label->gameObject(), caption, 40, Color::white());
}

}  // namespace

void BuildBootScene(engine::Scene&) {
    Backdrop("Plexo");
    MakeFirebaseHandler();
    MakeAdsManager();
}

}  // namespace content
