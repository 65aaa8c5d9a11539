#pragma once

#include <memory>

#include "engine/input/InputScript.h"

namespace engine {

class Engine;

// Plays an input script in the current engine. Each command runs at the Input phase of the first
// frame whose scaled time has reached the command's time, so what it feeds is that frame's input;
// holds, drags and sticks then carry on frame by frame until their time is up.
//
// - click: the first active object of that name. A control of the touch-controls kit gets a left
//   press (a touch on a mobile platform) at the centre of its rectangle, released the next frame;
//   any other UI object is clicked through EventSystem::ClickObject. A missing object, or a click
//   that lands elsewhere, is logged as an error with the script line and skipped.
// - press: key down, and up the next frame. hold: key down, up once the time is up.
// - drag: down at the start point, moved along the line each frame by elapsed time, at the end point
//   when the time is up and released the frame after. On a mobile platform clicks and drags are
//   touches with finger ids from kScriptFingerBase up (one per command).
// - stick: VirtualInput::HoldStick for the time given.
// - background / foreground / focus / quit: Application::EnterBackground / ReturnFromBackground /
//   SetFocused / Quit.
class InputScriptPlayer {
public:
    static constexpr int kScriptFingerBase = 1000;

    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Every command has run and every key, pointer and stick it held has been let go.
    bool finished() const;
    // Commands run so far.
    int commandsRun() const;

    struct State;

private:
    std::shared_ptr<State> state;
    Engine* engine = nullptr;
    std::weak_ptr<const int> token;
    int hook = 0;
};

}  // namespace engine
