#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/GpuResource.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RectInt.h"

namespace engine {

class Material;

// A property a shader reads, with the value a material has until it sets its own.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;
    // Texture properties: the texture used when none is set: "white", "black" (transparent black)
    // or "gray".
    std::string defaultTexture = "white";
    // Colour properties are authored in gamma and reach the shader converted to linear; false
    // passes the value through as it is (a colour the caller has already made linear).
    bool gammaColor = true;
};

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Off, Back, Front };
enum class DepthTest { LessEqual, Always };

// Fixed-function state of a shader's one pass.
struct ShaderPassState {
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    DepthTest depthTest = DepthTest::LessEqual;
    CullMode cull = CullMode::Back;
    int renderQueue = 2000;  // 2000 opaque geometry, 3000 and above transparent (drawn back to front)
};

// GLSL 3.30 bodies without the #version line. The renderer prepends its own declarations:
// attributes plexo_Position, plexo_Normal, plexo_UV0, plexo_Color (vertex stage); uniforms
// plexo_ObjectToWorld, plexo_WorldToObject, plexo_MatrixV, plexo_MatrixP, plexo_MatrixVP,
// plexo_CameraPosition, plexo_TowardsLight, plexo_LightColor, plexo_AmbientColor and
// plexo_TargetSize (width, height, 1/width, 1/height); and helpers plexo_GammaToLinear.
// Every declared property is a uniform of the same name; a texture property also gets
// `<name>_TexelSize` (1/width, 1/height, width, height) when the source declares it.
struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// The texel rectangles of a destination that a pass with this material can change; all other
// texels must come out equal to the source. Lets a small brush skip the rest of a big texture.
using ShaderFootprint = std::function<std::vector<RectInt>(const Material&, int width, int height)>;

// A named program with its declared properties and pass state. Built-in shaders are found by
// name: "Standard" (lit; "_Color", "_MainTex"), "Lit" (lit; "_BaseColor", "_BaseMap"), "Unlit",
// "UI/Default", "Particles/Unlit", "Painting/Paint Surface", "Painting/Brush Stamp". A shader
// that fails to compile logs its name and the driver's message and draws in magenta.
class Shader : public GpuResource {
public:
    struct Definition {
        std::string name;
        ShaderSource source;
        std::vector<ShaderProperty> properties;
        ShaderPassState state;
        std::string mainColor;    // the property behind Material::color(), if any
        std::string mainTexture;  // the property behind Material::mainTexture(), if any
        ShaderFootprint footprint;
    };

    explicit Shader(Definition definition);

    // A built-in or registered shader; null (and a warning) when there is none of that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Makes a shader findable by its name (replacing one of the same name).
    static std::shared_ptr<Shader> Register(Definition definition);
    // A stable id for a property name, the same for every shader and material.
    static int PropertyToID(std::string_view name);
    static const std::string& IdToName(int id);

    const std::string& name() const { return def.name; }
    const ShaderSource& source() const { return def.source; }
    const std::vector<ShaderProperty>& properties() const { return def.properties; }
    const ShaderPassState& state() const { return def.state; }
    const ShaderFootprint& footprint() const { return def.footprint; }
    // Index into properties(), or -1.
    int FindPropertyIndex(int id) const;
    const ShaderProperty* FindProperty(int id) const;
    int mainColorId() const { return mainColor; }      // 0 when none
    int mainTextureId() const { return mainTexture; }  // 0 when none
    int renderQueue() const { return def.state.renderQueue; }
    int propertyId(size_t index) const { return ids[index]; }

    // Whether the shader compiles and links on the current backend.
    bool isSupported() const;

private:
    Definition def;
    std::vector<int> ids;
    int mainColor = 0;
    int mainTexture = 0;
};

}  // namespace engine
