/*
 * Makes an OpenGL context without a window by trying several EGL displays in turn. For each
 * candidate, Create initialises the display, binds the OpenGL API, looks for a configuration,
 * makes a context and makes it current; the first candidate to pass all steps wins. A failed step
 * stores its reason and moves on, so after a complete failure `error` tells about the last
 * candidate tried. The object then owns the context and the optional pbuffer, but not the display.
 */
#include "engine/render/gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        // The hit must be a whole word of the list. A search for "EGL_EXT_device" finds the start
        // of "EGL_EXT_device_base", but the next character is '_', so the search goes on behind
        // it.
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

std::string ErrorText(const char* what) {
    char code[16];
    // eglGetError also resets the stored code, so this must run straight after the failed call,
    // before other EGL calls.
    std::snprintf(code, sizeof code, "0x%04X", eglGetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Candidate displays in order of preference, each with the name of its platform.
std::vector<std::pair<EGLDisplay, const char*>> CandidateDisplays() {
    std::vector<std::pair<EGLDisplay, const char*>> out;
    // Asking without a display gives the client extensions, or null where EGL does not support
    // that; HasExtension then answers false and the default display remains.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) out.emplace_back(d, "surfaceless");
    }
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // At most eight devices are asked for; `count` is the number actually written.
        if (queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY) out.emplace_back(d, "device");
            }
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY) out.emplace_back(d, "default");
    return out;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    // This text survives only when there is no candidate at all.
    error = "no EGL display";
    for (auto [display, platform] : CandidateDisplays()) {
        if (!eglInitialize(display, nullptr, nullptr)) {
            error = ErrorText("eglInitialize");
            continue;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = ErrorText("eglBindAPI(OpenGL)");
            continue;
        }
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        eglChooseConfig(display, configAttributes, &config, 1, &configs);
        // A context may be made without a configuration if the display supports it, so finding
        // none is not yet a failure.
        const bool configless = HasExtension(extensions, "EGL_KHR_no_config_context") ||
                                HasExtension(extensions, "EGL_MESA_configless_context");
        if (configs < 1 && !configless) {
            error = "no EGL configuration for OpenGL on the " + std::string(platform) + " platform";
            continue;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                            3,
                                            EGL_CONTEXT_MINOR_VERSION,
                                            3,
                                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                            EGL_NONE};
        EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR,
                                              EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            error = ErrorText("eglCreateContext(OpenGL 3.3 core)");
            continue;
        }
        EGLSurface surface = EGL_NO_SURFACE;
        // A pbuffer needs a configuration, so without one the surface stays empty and
        // eglMakeCurrent decides whether this display will do.
        if (!surfaceless && configs > 0) {
            // Without surfaceless contexts a tiny pbuffer makes the context current; drawing
            // still goes into the backend's own frame.
            const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        }
        if (!eglMakeCurrent(display, surface, surface, context)) {
            // The error text is taken before the clean-up calls, which would replace the code.
            error = ErrorText("eglMakeCurrent");
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            continue;
        }
        // The constructor is private, so std::make_unique cannot call it.
        std::unique_ptr<EglContext> made(new EglContext());
        made->display = display;
        made->context = context;
        made->surface = surface;
        made->platformName = platform;
        error.clear();
        return made;
    }
    return nullptr;
}

EglContext::~EglContext() {
    auto d = static_cast<EGLDisplay>(display);
    // EGL puts off destroying a context while it is current, so it is released first. The calling
    // thread has no current context afterwards.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface) eglDestroySurface(d, static_cast<EGLSurface>(surface));
    eglDestroyContext(d, static_cast<EGLContext>(context));
    // The display stays initialised: EGL shares it per process, and terminating it under
    // another live context of the same display would pull that one away too.
}

bool EglContext::MakeCurrent() {
    auto d = static_cast<EGLDisplay>(display);
    auto s = static_cast<EGLSurface>(surface);
    // A null surface equals EGL_NO_SURFACE, which is how a surfaceless context is bound.
    return eglMakeCurrent(d, s, s, static_cast<EGLContext>(context)) == EGL_TRUE;
}

}  // namespace engine
