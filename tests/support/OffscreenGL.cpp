/*
 * Sets up the context first, then the backend, and stops at the first failure with the reason kept
 * in `why`; teardown runs in reverse.
 */
#include "tests/support/OffscreenGL.h"

#include <cstdlib>
#include <cstring>

#include "engine/render/backend/RenderBackend.h"

OffscreenGL::OffscreenGL(int width, int height) {
    context = engine::EglContext::Create(why);
    if (!context) return;
    backendOwner = engine::GLBackend::Create(why);
    if (!backendOwner) return;
    backendOwner->SetDrawableSize(width, height);
    engine::RenderBackend::SetCurrent(backendOwner.get());
}

OffscreenGL::~OffscreenGL() {
    engine::RenderBackend::SetCurrent(nullptr);
    backendOwner.reset();  // deletes its GL objects while the context is still current
    context.reset();
}

// Unset, empty, "0" and "false" mean no; "1" or "true" means yes.
bool OffscreenGL::RequiredHere() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}
