/*
 * Reads and changes the application state held by the current engine, so the state belongs to that
 * engine and not to the process. SetFocused and SetPaused also broadcast, but only on a real
 * change.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

bool Application::isFocused() {
    return Engine::Current().focused;
}
bool Application::isPaused() {
    return Engine::Current().paused;
}

void Application::SetFocused(bool focused) {
    Engine& e = Engine::Current();
    if (e.focused == focused) return;
    // Stored before the broadcast, so a handler that asks isFocused sees the new value.
    e.focused = focused;
    e.BroadcastFocus(focused);
}

void Application::SetPaused(bool paused) {
    Engine& e = Engine::Current();
    if (e.paused == paused) return;
    e.paused = paused;
    e.BroadcastPause(paused);
}

void Application::EnterBackground() {
    // A step already taken is skipped: an app that has lost focus before gets only the pause here.
    SetFocused(false);
    SetPaused(true);
}

void Application::ReturnFromBackground() {
    SetPaused(false);
    SetFocused(true);
}

void Application::Quit() {
    Engine::Current().quitRequested = true;
}
bool Application::QuitRequested() {
    return Engine::Current().quitRequested;
}

bool Application::isMobilePlatform() {
    return Engine::Current().mobilePlatform;
}
void Application::SetMobilePlatform(bool mobile) {
    Engine::Current().mobilePlatform = mobile;
}

}  // namespace engine
