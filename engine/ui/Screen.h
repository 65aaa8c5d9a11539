#pragma once

namespace engine {

// The drawable area in pixels. A headless run has a 1280x720 screen unless a run option or the
// window says otherwise; each new Engine starts from that default again.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width();
    static int height();
    // Resizes the screen; overlay canvases follow at once.
    static void SetSize(int width, int height);
};

}  // namespace engine
