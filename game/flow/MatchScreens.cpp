/*
 * Switches the match canvas between lobby, hunter, hider and final views. The usual path is
 * SetMainCanvasViews, which hides every direct child not listed apart from the fade overlay and
 * the message, followed by SetIfPresent calls that settle single objects. That order matters,
 * because the general switch would undo the single settings for direct children.
 */
#include "game/flow/MatchScreens.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/flow/GameplaySceneBinding.h"
#include "game/flow/ScreenFader.h"

using engine::GameObject;

MatchScreens::MatchScreens(const engine::Component& canvas, const GameplaySceneBinding& scene,
                           const ScreenFader& fader)
    : canvas(canvas), scene(scene), fader(fader) {}

void MatchScreens::SetIfPresent(GameObject* target, bool active) {
    if (target) target->SetActive(active);
}

void MatchScreens::SetMainCanvasViews(const std::vector<GameObject*>& visibleObjects) {
    engine::Transform* views = canvas.transform();
    for (int i = 0; i < views->childCount(); ++i) {
        GameObject* child = views->GetChild(i)->gameObject();
        // The overlay and the message are driven elsewhere; hiding them here would cut off a fade
        // or a text during a change of view.
        if (child == fader.Overlay() || (scene.messageText && child == scene.messageText->gameObject()))
            continue;
        // A null entry in the list matches no child, so callers can pass scene references that may
        // be empty.
        bool visible = std::find(visibleObjects.begin(), visibleObjects.end(), child) != visibleObjects.end();
        child->SetActive(visible);
    }
}

void MatchScreens::ShowLobby() {
    SetMainCanvasViews({scene.lobbyUi.get()});
    SetIfPresent(scene.touchControlsPanel.get(), false);
    SetIfPresent(scene.overlayImage.get(), false);
    SetIfPresent(scene.spectateButton.get(), false);
}

void MatchScreens::SetHunterMatchUi(bool showHint) {
    GameObject* hint = scene.hintButton ? scene.hintButton->gameObject() : nullptr;
    std::vector<GameObject*> views = {scene.header.get(), scene.shootButton.get(),
                                      scene.shootButtonRight.get(), scene.shootCursor.get()};
    if (showHint) {
        views.push_back(hint);
        views.push_back(scene.indicatorLimit.get());
    }
    SetMainCanvasViews(views);
    SetIfPresent(scene.touchControlsPanel.get(), true);
    // Set directly as well, so the hint follows the flag even if it is not a direct child of the
    // canvas.
    SetIfPresent(hint, showHint);
    SetIfPresent(scene.indicatorLimit.get(), showHint);
    // Without the hint the indicator is forced off; with it, its state is left alone.
    if (!showHint) SetIfPresent(scene.hiderIndicator ? scene.hiderIndicator->gameObject() : nullptr, false);
    SetIfPresent(scene.paintStuff.get(), false);
    SetIfPresent(scene.paintButton.get(), false);
    SetIfPresent(scene.spectateButton.get(), false);
    SetIfPresent(scene.overlayImage.get(), false);
}

void MatchScreens::SetHiderMatchUi() {
    SetMainCanvasViews({scene.header.get()});
    SetIfPresent(scene.touchControlsPanel.get(), true);
    // These two are missing from the list above, so they must be switched on after it.
    SetIfPresent(scene.paintButton.get(), true);
    SetIfPresent(scene.emotesButton.get(), true);
    SetIfPresent(scene.paintStuff.get(), false);
    SetIfPresent(scene.shootButton.get(), false);
    SetIfPresent(scene.shootButtonRight.get(), false);
    SetIfPresent(scene.shootCursor.get(), false);
    SetIfPresent(scene.overlayImage.get(), false);
    SetIfPresent(scene.spectateButton.get(), false);
}

// Unlike the view switches this touches only the controls, so the header stays as it is.
void MatchScreens::HideMatchControls() {
    for (GameObject* go :
         {scene.shootButton.get(), scene.shootButtonRight.get(), scene.shootCursor.get(),
          scene.paintStuff.get(), scene.paintButton.get(), scene.emotesButton.get(),
          scene.spectateButton.get(), scene.overlayImage.get(),
          scene.hintButton ? scene.hintButton->gameObject() : nullptr, scene.indicatorLimit.get()}) {
        SetIfPresent(go, false);
    }
    SetIfPresent(scene.touchControlsPanel.get(), false);
}

void MatchScreens::ShowFinalScreen() {
    SetMainCanvasViews({scene.finalScreen.get()});
    // Needed when the final screen is not a direct child, which the switch above would not reach.
    SetIfPresent(scene.finalScreen.get(), true);
}
