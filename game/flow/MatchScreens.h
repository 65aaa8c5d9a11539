#pragma once

#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class GameplaySceneBinding;
class ScreenFader;

// Switches what the match canvas shows. The canvas's direct children are its views (the lobby,
// the header, the controls, the final screen); the fade overlay and the message stay out of the
// switch. Each side of the match has its own set of controls, and the end takes them all away.
class MatchScreens {
public:
    // `canvas` is the component on the match canvas.
    MatchScreens(const engine::Component& canvas, const GameplaySceneBinding& scene,
                 const ScreenFader& fader);
    MatchScreens(const MatchScreens&) = delete;
    MatchScreens& operator=(const MatchScreens&) = delete;

    // The canvas's children listed are shown, the others hidden.
    void SetMainCanvasViews(const std::vector<engine::GameObject*>& visibleObjects);

    void ShowLobby();
    // The hunter's shooting controls; the hint button and its arrow's bounds once the hunt is on.
    void SetHunterMatchUi(bool showHint);
    void SetHiderMatchUi();
    // Once the match ends no control is left to use.
    void HideMatchControls();
    void ShowFinalScreen();

    static void SetIfPresent(engine::GameObject* target, bool active);

private:
    const engine::Component& canvas;
    const GameplaySceneBinding& scene;
    const ScreenFader& fader;
};
