#pragma once

#include <memory>
#include <string>

namespace engine {

// An offscreen OpenGL 3.3 core context through EGL, for tests and headless screenshots. It needs
// no display server: Mesa's surfaceless platform first, then an EGL device, then the default
// display. The context has no window; the GL backend draws into its own frame.
class EglContext {
public:
    // Null when no context can be made; `error` then says why.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent();
    // Which EGL platform the context came from ("surfaceless", "device" or "default").
    const std::string& platform() const { return platformName; }

private:
    EglContext() = default;
    void* display = nullptr;
    void* context = nullptr;
    void* surface = nullptr;
    std::string platformName;
};

}  // namespace engine
