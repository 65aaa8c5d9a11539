/*
 * Holds one ambient colour for the whole program; RenderPipeline reads it for each view.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
Color ambient = RenderSettings::kDefaultAmbient;
}

Color RenderSettings::ambientLight() {
    return ambient;
}

void RenderSettings::SetAmbientLight(Color color) {
    ambient = color;
}

}  // namespace engine
