#pragma once

namespace engine {

// The application's state as the platform reports it. Losing focus raises OnApplicationFocus(false)
// and then, when the app also goes to the background, OnApplicationPause(true); coming back raises
// OnApplicationPause(false) and then OnApplicationFocus(true). Each goes to every behaviour on an
// active object, in execution order.
class Application {
public:
    static bool isFocused();
    static bool isPaused();
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);
    // Going to the background and back, in the order a phone reports it.
    static void EnterBackground();
    static void ReturnFromBackground();

    // Asks the app to stop at the end of this frame.
    static void Quit();
    static bool QuitRequested();

    static bool isMobilePlatform();
    static void SetMobilePlatform(bool mobile);
};

}  // namespace engine
