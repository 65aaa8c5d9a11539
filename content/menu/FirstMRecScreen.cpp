/*
 * Builds a full-screen panel with a caption, a picture and a Next button, adds the DelayMRec
 * component with its pictures and returns the screen switched off. The Next button gets no handler
 * here; BuildMainMenuScene looks it up by path and connects it.
 */
#include "content/menu/FirstMRecScreen.h"

#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "game/ads/DelayMRec.h"

namespace content {

using engine::Color;
using engine::Vector2;

engine::GameObject* BuildFirstMRecScreen(engine::Transform* canvas) {
    auto* screen = Stretched("First M-Rec Screen", canvas);
    AddImage(screen->gameObject(), Color(0.05f, 0.07f, 0.12f, 0.92f));
    // The names come from DelayMRec's constants, so the component and this layout agree on them;
    // the menu scene, though, spells out "Middle/Next button" itself, and a renamed constant would
    // leave that lookup empty.
    auto* middle =
        UiObject(DelayMRec::kMiddleName, screen, Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(600, 420));
    auto* caption = UiObject("Caption", middle, Vector2(0.5f, 1), Vector2(0, 0), Vector2(600, 60));
    AddText(caption->gameObject(), "Get ready!", 40, Color::white());
    // Room for the medium rectangle at the bottom left; the picture stands to its right.
    auto* target =
        UiObject(DelayMRec::kTargetName, middle, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(180, 180));
    AddImage(target->gameObject(), Color::white())->raycastTarget = false;
    MakeButton(DelayMRec::kNextButtonName, middle, Vector2(0.5f, 0), Vector2(0, 0), Vector2(260, 70), "Next",
               Color(0.95f, 0.62f, 0.15f, 1));

    auto* mrec = screen->gameObject()->AddComponent<DelayMRec>();
    mrec->swapSprites = {CircleSprite("M-Rec Loop 1", Color(0.95f, 0.35f, 0.3f, 1), 96),
                         CircleSprite("M-Rec Loop 2", Color(0.35f, 0.8f, 0.4f, 1), 96),
                         CircleSprite("M-Rec Loop 3", Color(0.3f, 0.5f, 0.95f, 1), 96)};
    screen->gameObject()->SetActive(false);
    return screen->gameObject();
}

}  // namespace content
