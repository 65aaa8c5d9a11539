/*
 * Holds the GLSL text of the built-in shaders together with their properties, default values and
 * pass state, and gathers them into one list. The GL backend puts its prelude in front of both
 * stages; the plexo_ uniforms and plexo_GammaToLinear come from there, so these sources have no
 * #version line and do not compile alone. Most of the definitions are put together from a few
 * shared stages and small helper functions. The brush stamp also has a function on the CPU side
 * that predicts which texels its GLSL will change, and the two must round alike.
 */
#include "engine/render/gl/BuiltinShaders.h"

#include <cmath>
#include <string>

#include "engine/render/Material.h"

namespace engine {

namespace {

// Position, normal, uv and colour to the fragment stage; the common vertex stage of every shader.
const char* kMeshVertex = R"(
out vec3 v_WorldPosition;
out vec3 v_WorldNormal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = plexo_ObjectToWorld * vec4(plexo_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_WorldNormal = mat3(transpose(plexo_WorldToObject)) * plexo_Normal;
    v_UV = plexo_UV0;
    v_Color = vec4(plexo_GammaToLinear(plexo_Color.rgb), plexo_Color.a);
    gl_Position = plexo_MatrixVP * world;
}
)";

// These inputs must match the outputs of kMeshVertex in name and type, or the program does not
// link. The normal is normalised again because interpolation across a triangle shortens it.
// Cutting the dot product at 0 leaves surfaces that face away with ambient light alone.
const char* kFragmentInputs = R"(
in vec3 v_WorldPosition;
in vec3 v_WorldNormal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
float plexo_Diffuse() {
    vec3 n = normalize(v_WorldNormal);
    return max(dot(n, plexo_TowardsLight), 0.0);
}
)";

// The two defines let one body serve shaders with different property names: for "Lit", `uniform
// vec4 BASE_COLOR` becomes `uniform vec4 _BaseColor`, the name the backend looks up. Light scales
// the colour but not the alpha.
std::string LitFragment(const char* color, const char* map) {
    return std::string("#define BASE_COLOR ") + color + "\n#define BASE_MAP " + map + "\n" + kFragmentInputs +
           R"(
uniform vec4 BASE_COLOR;
uniform sampler2D BASE_MAP;
void main() {
    vec4 albedo = BASE_COLOR * texture(BASE_MAP, v_UV) * v_Color;
    vec3 light = plexo_AmbientColor.rgb + plexo_LightColor.rgb * plexo_Diffuse();
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
)";
}

std::string UnlitFragment() {
    return std::string(kFragmentInputs) + R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    fragColor = _Color * texture(_MainTex, v_UV) * v_Color;
}
)";
}

// `gamma` makes the backend convert the colour to linear before upload. "white" is a filler here,
// since the backend reads the default texture name for Texture properties alone.
ShaderProperty ColorProperty(const char* name, Color value, bool gamma = true) {
    ShaderProperty p{name, ShaderPropertyType::Color, static_cast<Vector4>(value), "white", gamma};
    return p;
}
// The number sits in x, the component the backend uploads for a Float.
ShaderProperty FloatProperty(const char* name, float value) {
    return ShaderProperty{name, ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f}, "white", true};
}
ShaderProperty VectorProperty(const char* name, Vector4 value) {
    return ShaderProperty{name, ShaderPropertyType::Vector, value, "white", true};
}
// `fallback` names the solid texture bound when the material has none: "black", "gray", or white
// for other names.
ShaderProperty TextureProperty(const char* name, const char* fallback) {
    return ShaderProperty{name, ShaderPropertyType::Texture, {}, fallback, true};
}

// The same two names go into the GLSL, the property list and the main colour and texture; if they
// differed, the uniform lookup would find nothing and the value would not be sent.
Shader::Definition Lit(const char* name, const char* color, const char* map) {
    Shader::Definition d;
    d.name = name;
    d.source = {kMeshVertex, LitFragment(color, map)};
    d.properties = {ColorProperty(color, Color::white()), TextureProperty(map, "white")};
    d.mainColor = color;
    d.mainTexture = map;
    return d;
}

Shader::Definition Unlit(const char* name, ShaderPassState state) {
    Shader::Definition d;
    d.name = name;
    d.source = {kMeshVertex, UnlitFragment()};
    d.properties = {ColorProperty("_Color", Color::white()), TextureProperty("_MainTex", "white")};
    d.state = state;
    d.mainColor = "_Color";
    d.mainTexture = "_MainTex";
    return d;
}

// The layers go on in order: lit base, paint by its alpha, then solid colour by its coverage.
// Paint with alpha 0.25 leaves three quarters of the lit base showing, and coverage 1 hides both
// layers below. Light is capped at 1, so it cannot push the base above its own colour.
Shader::Definition PaintSurface() {
    Shader::Definition d;
    d.name = "Painting/Paint Surface";
    // The unpainted base takes the light so the body keeps its shape; paint and the solid colour
    // are shown as they are, so a colour picked from the screen comes back out byte for byte.
    d.source = {kMeshVertex, std::string(kFragmentInputs) + R"(
uniform sampler2D _PaintMap;
uniform vec4 _UnpaintedColor;
uniform vec4 _SolidPaintColor;
uniform float _SolidPaintCoverage;
void main() {
    vec4 paint = texture(_PaintMap, v_UV);
    vec3 light = min(plexo_AmbientColor.rgb + plexo_LightColor.rgb * plexo_Diffuse(), vec3(1.0));
    vec3 color = mix(_UnpaintedColor.rgb * light, paint.rgb, clamp(paint.a, 0.0, 1.0));
    color = mix(color, _SolidPaintColor.rgb, clamp(_SolidPaintCoverage, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)"};
    // The "black" fallback has alpha 0, so a body without a paint map shows its unpainted colour.
    d.properties = {TextureProperty("_PaintMap", "black"), ColorProperty("_UnpaintedColor", Color::white()),
                    ColorProperty("_SolidPaintColor", Color::white()),
                    FloatProperty("_SolidPaintCoverage", 0.0f)};
    d.mainColor = "_UnpaintedColor";
    d.mainTexture = "_PaintMap";
    return d;
}

// The texels a stamp can reach: its centre texel plus the radius rounded up on each side, split
// where the stamp wraps across an edge. One texel of margin guards against rounding.
std::vector<RectInt> BrushFootprint(const Material& m, int width, int height) {
    static const int uvId = Shader::PropertyToID("_BrushUV");
    static const int radiusId = Shader::PropertyToID("_BrushRadius");
    Vector4 uv = m.GetVector(uvId);
    // The radius is a fraction of the width, also for the vertical direction, and at least one
    // texel, as in the GLSL. With 0.05 and a width of 256 it is 12.8 texels, which gives a reach
    // of 14 and a span of 29.
    float radius = std::max(1.0f, m.GetFloat(radiusId) * static_cast<float>(width));
    // Converting a NaN or infinite float to int is undefined, so such input falls back to the
    // whole texture.
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(radius))
        return {{0, 0, width, height}};
    int reach = static_cast<int>(std::ceil(radius)) + 1;
    // From this size on, wrapped pieces could meet or overlap, so a single rectangle takes their
    // place.
    if (2 * reach + 1 >= width || 2 * reach + 1 >= height) return {{0, 0, width, height}};
    auto centre = [](float t, int size) {
        // nearbyint in its default mode rounds halves to even, like roundEven in the shader: 0.5
        // across 256 texels is 127.5 and becomes 128 in both.
        return static_cast<int>(std::nearbyint(t * static_cast<float>(size - 1)));
    };
    auto spans = [reach](int c, int size) {
        std::vector<std::pair<int, int>> out;  // (start, length) inside 0..size
        // `hi` is one past the last texel. With size 256, centre 2 and reach 5 the range is -3 to
        // 8, which splits into (253, 3) and (0, 8).
        int lo = c - reach, hi = c + reach + 1;
        if (lo < 0) {
            out.emplace_back(lo + size, -lo);
            lo = 0;
        }
        if (hi > size) {
            out.emplace_back(0, hi - size);
            hi = size;
        }
        if (hi > lo) out.emplace_back(lo, hi - lo);
        return out;
    };
    // The centre may lie outside 0..1; bring it into the texture first.
    int cx = ((centre(uv.x, width) % width) + width) % width;
    int cy = ((centre(uv.y, height) % height) + height) % height;
    std::vector<RectInt> rects;
    // Pairing the spans gives one rectangle in the middle, two at an edge and four at a corner.
    for (auto [x, w] : spans(cx, width)) {
        for (auto [y, h] : spans(cy, height))
            rects.push_back({x, y, w, h});
    }
    return rects;
}

// The shader measures distance to the nearest wrapped copy of the centre: in a width of 256, texel
// 254 and centre 2 differ by 252, which becomes -4. With hardness 0.55, a distance of 0.775 radii
// gives m = 0.5 and half the opacity. An alpha of 0.5 stamped at strength 0.5 rises to 0.75.
Shader::Definition BrushStamp() {
    Shader::Definition d;
    d.name = "Painting/Brush Stamp";
    // One soft round stamp: full strength out to hardness x radius, then one minus smoothstep to
    // nothing at the radius; colour moves towards the brush, coverage only grows. The stamp wraps
    // across the edges. Every texel it does not reach is written back exactly as it was read.
    d.source = {kMeshVertex, R"(
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _BrushUV;
uniform vec4 _BrushColor;
uniform float _BrushRadius;
uniform float _BrushHardness;
uniform float _BrushOpacity;
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 texel = ivec2(gl_FragCoord.xy * plexo_TargetSize.zw * vec2(size));
    vec4 old = texelFetch(_MainTex, texel, 0);
    vec2 centre = roundEven(_BrushUV.xy * vec2(size - 1));
    float radius = max(1.0, _BrushRadius * float(size.x));
    vec2 d = vec2(texel) - centre;
    d -= vec2(size) * round(d / vec2(size));
    float dist = length(d) / radius;
    float h = _BrushHardness;
    float m = h >= 1.0 ? 0.0 : clamp((dist - h) / (1.0 - h), 0.0, 1.0);
    float o = _BrushOpacity * (1.0 - m * m * (3.0 - 2.0 * m));
    if (dist > 1.0 || o <= 0.0) {
        fragColor = old;
        return;
    }
    o = clamp(o, 0.0, 1.0);
    fragColor = vec4(old.rgb + o * (_BrushColor.rgb - old.rgb), old.a + o * (1.0 - old.a));
}
)"};
    d.properties = {TextureProperty("_MainTex", "black"),
                    VectorProperty("_BrushUV", {0.5f, 0.5f, 0.0f, 0.0f}),
                    ColorProperty("_BrushColor", Color::white(), /*gamma*/ false),
                    FloatProperty("_BrushRadius", 0.05f),
                    FloatProperty("_BrushHardness", 0.55f),
                    FloatProperty("_BrushOpacity", 1.0f)};
    d.state.depthWrite = false;
    d.state.depthTest = DepthTest::Always;
    d.state.cull = CullMode::Off;
    d.mainColor = "_BrushColor";
    d.mainTexture = "_MainTex";
    // GLBackend::Blit accepts rectangles like these as its regions. If the GLSL reaches further
    // than this function says, the stamp is cut off at their edges.
    d.footprint = BrushFootprint;
    return d;
}

// Depth is tested but not written, so a transparent surface does not hide others drawn behind it
// later.
ShaderPassState Transparent() {
    ShaderPassState s;
    s.blend = BlendMode::AlphaBlend;
    s.depthWrite = false;
    s.cull = CullMode::Off;
    s.renderQueue = 3000;
    return s;
}

}  // namespace

// Declares no properties, so it draws without needing a value from the material it stands in for.
Shader::Definition BuiltinShaders::ErrorDefinition() {
    Shader::Definition d;
    d.name = kErrorShader;
    d.source = {kMeshVertex, R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)"};
    return d;
}

Shader::Definition BuiltinShaders::BlitCopyDefinition() {
    Shader::Definition d;
    d.name = kBlitCopyShader;
    d.source = {kMeshVertex, R"(
in vec2 v_UV;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() {
    // Same size: texel for texel, so values survive exactly; otherwise filtered.
    ivec2 size = textureSize(_MainTex, 0);
    if (size == ivec2(plexo_TargetSize.xy))
        fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    else
        fragColor = texture(_MainTex, v_UV);
}
)"};
    d.properties = {TextureProperty("_MainTex", "black")};
    // Blit switches depth testing, depth writes and culling off for its passes anyway; these
    // settings count when the shader is used for an ordinary draw.
    d.state.depthWrite = false;
    d.state.depthTest = DepthTest::Always;
    d.state.cull = CullMode::Off;
    return d;
}

std::vector<Shader::Definition> BuiltinShaders::Definitions() {
    ShaderPassState ui = Transparent();
    // UI ignores depth, so scene geometry drawn earlier cannot cover it.
    ui.depthTest = DepthTest::Always;
    std::vector<Shader::Definition> all;
    all.push_back(Lit("Standard", "_Color", "_MainTex"));
    all.push_back(Lit("Lit", "_BaseColor", "_BaseMap"));
    all.push_back(Unlit("Unlit", ShaderPassState{}));
    all.push_back(Unlit("UI/Default", ui));
    all.push_back(Unlit("Particles/Unlit", Transparent()));
    all.push_back(PaintSurface());
    all.push_back(BrushStamp());
    all.push_back(ErrorDefinition());
    all.push_back(BlitCopyDefinition());
    return all;
}

}  // namespace engine
