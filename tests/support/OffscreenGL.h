#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GLBackend.h"

// An offscreen OpenGL context with the GL backend installed for one test, its frame
// `width` x `height`. Where no context can be made the test skips, except under CI (CI set in
// the environment), where the renderer's tests must run and a missing context fails them.
class OffscreenGL {
public:
    explicit OffscreenGL(int width = 64, int height = 64);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool ok() const { return backendOwner != nullptr; }
    const std::string& error() const { return why; }
    engine::GLBackend& backend() { return *backendOwner; }
    static bool RequiredHere();

private:
    std::unique_ptr<engine::EglContext> context;
    std::unique_ptr<engine::GLBackend> backendOwner;
    std::string why;
};

#define PLEXO_REQUIRE_GL(gl)                                                                  \
    do {                                                                                      \
        if (!(gl).ok()) {                                                                     \
            if (OffscreenGL::RequiredHere()) FAIL() << "No OpenGL context: " << (gl).error(); \
            GTEST_SKIP() << "No OpenGL context: " << (gl).error();                            \
        }                                                                                     \
    } while (false)
