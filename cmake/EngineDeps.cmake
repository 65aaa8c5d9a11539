# Third-party libraries that the engine wraps. Game code never includes their headers.
find_package(glm REQUIRED)
target_link_libraries(engine PUBLIC glm::glm)

# --- Rendering (engine/render) ------------------------------------------------------------------
# OpenGL 3.3 core through glvnd: libOpenGL dispatches to whichever context is current, so the same
# calls serve the SDL2 window's context and the offscreen EGL one. stb (header only) writes PNGs.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(SDL2 REQUIRED)
target_link_libraries(engine PUBLIC OpenGL::OpenGL OpenGL::EGL SDL2::SDL2)
# --- end of rendering ---------------------------------------------------------------------------
