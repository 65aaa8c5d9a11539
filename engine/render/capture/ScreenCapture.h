#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Reads the finished frame: what cameras and canvases drew this frame, before it is shown. Call
// it after rendering (from a routine waiting for the end of the frame); earlier in a frame it
// reads the previous frame's state of the target.
class ScreenCapture {
public:
    // The frame at its drawable size, origin bottom-left, as an sRGB texture whose pixels hold
    // the bytes shown on screen.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // The same as a PNG file; false (with an error logged, and its reason in `why`) when it
    // cannot be written.
    static bool CaptureScreenshot(const std::string& path, std::string* why = nullptr);

    // Says that the frame under way will be captured once it is finished (call it before the
    // render phase, and before waiting for the end of the frame). Runs that draw only some
    // frames, such as headless ones, draw this one, so a capture reads what a window shows.
    static void RequestFrame();
    // Whether the frame under way was asked for.
    static bool FrameRequested();
};

}  // namespace engine
