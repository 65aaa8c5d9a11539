/*
 * Builds the rating prompt as a small tree under the final screen: a panel, a stretched
 * background, a title, a row of star buttons and the "Rate us" button. It wires no click handlers
 * and returns nothing, so other code has to reach the parts by their object names.
 */
#include "content/gameplay/RateUsPanel.h"

#include <string>

#include "content/kit/UiKit.h"
#include "content/pictures/Pictures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace content {

using engine::Color;
using engine::Transform;
using engine::Vector2;

void BuildRateUsPanel(Transform* finalScreen) {
    auto* panel =
        UiObject("Rate Us Panel", finalScreen, Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(640, 330));
    auto* middle = Stretched("Middle BG", panel);
    AddImage(middle->gameObject(), Color(0.1f, 0.13f, 0.22f, 0.97f));
    auto* title = UiObject("Title", middle, Vector2(0.5f, 1), Vector2(0, -20), Vector2(600, 56));
    AddText(title->gameObject(), "Enjoying the game? Rate us!", 34, Color::white())->raycastTarget = false;

    auto* stars = UiObject("Stars", middle, Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(560, 110));
    const Color empty(0.35f, 0.38f, 0.45f, 1);
    const Color gold(1, 0.82f, 0.2f, 1);
    for (int i = 0; i < 5; ++i) {
        // Stars sit 110 apart, at x = -220, -110, 0, 110 and 220; at 96 wide they leave gaps of
        // 14.
        engine::Button* star =
            MakeButton("Star " + std::to_string(i + 1), stars, Vector2(0.5f, 0.5f),
                       Vector2(-220.0f + 110.0f * static_cast<float>(i), 0), Vector2(96, 96), "", empty);
        // The gold disc covers the whole star, so its raycasts are off to let clicks reach the
        // button.
        auto* fill = Stretched("Fill", star->transform());
        AddImage(fill->gameObject(), Color::white(), CircleSprite("Star Fill", gold, 64))->raycastTarget =
            false;
    }
    MakeButton("Rate us", middle, Vector2(0.5f, 0), Vector2(0, 24), Vector2(240, 70), "Rate us",
               Color(0.95f, 0.62f, 0.15f, 1));
    panel->gameObject()->SetActive(false);
}

}  // namespace content
