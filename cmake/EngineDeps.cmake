# Third-party libraries that the engine wraps. Game code never includes their headers: the physics
# and navigation libraries are linked privately, so their include paths stay inside engine/.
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

# Rigid bodies, collision shapes and sweeps (Bullet 3, single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(engine PRIVATE PkgConfig::BULLET)

# Navigation mesh bake and queries (Recast/Detour ship no CMake or pkg-config file).
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(plexo_recast INTERFACE)
target_include_directories(plexo_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(plexo_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
target_link_libraries(engine PRIVATE plexo_recast)

# --- Audio (engine/audio) -----------------------------------------------------------------------
# OpenAL Soft plays the voices of the audio model when a sound device opens; its headers stay
# inside engine/audio.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
target_link_libraries(engine PRIVATE PkgConfig::OPENAL)
# --- end of audio -------------------------------------------------------------------------------
