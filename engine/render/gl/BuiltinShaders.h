#pragma once

#include <vector>

#include "engine/render/Shader.h"

namespace engine {

// The shaders every run has, found by name through Shader::Find.
class BuiltinShaders {
public:
    static std::vector<Shader::Definition> Definitions();
    // Drawn instead of a shader that does not compile, and for a missing shader: plain magenta.
    static Shader::Definition ErrorDefinition();
    // Graphics::Blit without a material: copies the source's values into the destination.
    static Shader::Definition BlitCopyDefinition();

    static constexpr const char* kErrorShader = "Hidden/Error";
    static constexpr const char* kBlitCopyShader = "Hidden/Blit Copy";
};

}  // namespace engine
