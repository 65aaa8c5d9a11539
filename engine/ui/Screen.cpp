/*
 * Reads and writes the screen size kept in UISystem, holding no state of its own.
 */
#include "engine/ui/Screen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"

namespace engine {

int Screen::width() {
    return UISystem::Get().screenWidth;
}

int Screen::height() {
    return UISystem::Get().screenHeight;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("A screen must be at least one pixel wide and high, not " + std::to_string(width) + "x" +
                   std::to_string(height) + ".");
        return;
    }
    UISystem& ui = UISystem::Get();
    // Both fields are set before the canvases are driven, so no new width meets an old height.
    ui.screenWidth = width;
    ui.screenHeight = height;
    ui.DriveCanvases();
}

}  // namespace engine
