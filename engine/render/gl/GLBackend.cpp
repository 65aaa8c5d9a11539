/*
 * Draws the engine's meshes and full-texture passes with OpenGL 3.3 core into an offscreen frame
 * or a render texture. Textures, meshes and programs are made on first use and kept in maps by
 * resource id; textures and meshes are uploaded again when their content version changes.
 * BeginFrame clears the frame, BeginPass picks target and viewport, Draw and Blit work inside that
 * pass, and PresentTo copies the frame to a given framebuffer. The shared state remembers the pass
 * so that copies and reads can restore it. The same GL context must be current for all calls,
 * teardown included.
 */
#include "engine/render/gl/GLBackend.h"

// The header declares the GL functions themselves only when this is defined, so it has to come
// before the include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/BuiltinShaders.h"

namespace engine {

namespace {

// Marked as possibly unused because its one caller, CheckErrors, has an empty body in release
// builds.
[[maybe_unused]] const char* ErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown";
    }
}

// Debug builds check the error flag at the end of every path that calls GL; release builds
// leave the driver alone.
void CheckErrors(const char* where) {
#ifndef NDEBUG
    // Each call of glGetError returns one recorded error, so several may need fetching. The limit
    // of 8 ends the loop if errors keep coming.
    for (int i = 0; i < 8; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", e);
        Log::Error(std::string("OpenGL error ") + code + " (" + ErrorName(e) + ") in " + where + ".");
    }
#else
    (void)where;
#endif
}

// Goes in front of both stages, which puts #version at the top where GLSL wants it. The function
// decodes sRGB channel by channel: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214, while
// values up to 0.04045 are divided by 12.92.
const char* kPrelude = R"(#version 330 core
uniform mat4 plexo_ObjectToWorld;
uniform mat4 plexo_WorldToObject;
uniform mat4 plexo_MatrixV;
uniform mat4 plexo_MatrixP;
uniform mat4 plexo_MatrixVP;
uniform vec3 plexo_CameraPosition;
uniform vec3 plexo_TowardsLight;
uniform vec4 plexo_LightColor;
uniform vec4 plexo_AmbientColor;
uniform vec4 plexo_TargetSize;
vec3 plexo_GammaToLinear(vec3 c) {
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(high, low, vec3(lessThanEqual(c, vec3(0.04045))));
}
)";

// The locations 0 to 3 are also written as plain numbers in Create, EnsureMesh, Draw and Blit, so
// a change here must be made there too.
const char* kVertexAttributes = R"(
layout(location = 0) in vec3 plexo_Position;
layout(location = 1) in vec3 plexo_Normal;
layout(location = 2) in vec2 plexo_UV0;
layout(location = 3) in vec4 plexo_Color;
)";

enum Builtin {
    kObjectToWorld,
    kWorldToObject,
    kMatrixV,
    kMatrixP,
    kMatrixVP,
    kCameraPosition,
    kTowardsLight,
    kLightColor,
    kAmbientColor,
    kTargetSize,
    kBuiltinCount
};
// Indexed by Builtin, so the names must stay in the order of the enum; a swap would send one value
// to another uniform.
const char* kBuiltinNames[kBuiltinCount] = {
    "plexo_ObjectToWorld", "plexo_WorldToObject",  "plexo_MatrixV",      "plexo_MatrixP",
    "plexo_MatrixVP",      "plexo_CameraPosition", "plexo_TowardsLight", "plexo_LightColor",
    "plexo_AmbientColor",  "plexo_TargetSize"};

// Serves plain textures, render textures and the frame alike; `framebuffer` and `depth` stay 0 for
// a Texture2D. `version` and `sampler` are the numbers seen at the last upload and are compared
// with the texture's own to detect changes.
struct TextureObject {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    uint64_t version = 0;
    uint64_t sampler = 0;
    int width = 0;
    int height = 0;
    bool mipmapped = false;
};

struct MeshObject {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint64_t version = 0;
    // False for a mesh without vertices or with indices out of range; it is kept with `version` so
    // the indices are not checked again on each draw.
    bool drawable = false;
    std::vector<std::pair<size_t, GLsizei>> parts;  // byte offset and index count a sub-mesh
};

// `locations` and `texelSizes` run parallel to the shader's property list, so entry i belongs to
// property i. A location of -1 means the linked program does not use that uniform.
struct ProgramObject {
    GLuint program = 0;
    bool ok = false;
    GLint builtins[kBuiltinCount] = {};
    std::vector<GLint> locations;   // one a declared property
    std::vector<GLint> texelSizes;  // `<name>_TexelSize` of texture properties
    GLint mainTex = -1;             // `_MainTex` for blits, declared or not
    GLint mainTexTexelSize = -1;
};

void SetMatrix(GLint location, const Matrix4x4& m) {
    // The matrix is sent in memory order without transposing, so GL reads m.m[0] as the first
    // column.
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, &m.m[0][0]);
}

// `ok` is cleared on failure and otherwise left alone, so one flag can collect the result of both
// stages. The shader object is returned even after a failure, and the caller deletes it either
// way.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName, bool& ok) {
    GLuint object = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    GLint status = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the closing null, which the loop below trims together with
        // line ends. At least one character is kept so that the buffer exists when the driver
        // reports no log.
        std::string message(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(object, length, nullptr, message.data());
        while (!message.empty() && (message.back() == '\0' || message.back() == '\n'))
            message.pop_back();
        Log::Error("Shader \"" + shaderName + "\" failed to compile its " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + message);
        ok = false;
    }
    return object;
}

}  // namespace

// Elements of an unordered_map stay at their address while others are inserted, so the pointers
// handed out by the Ensure functions survive later uploads. They end when Forget erases the entry.
struct GLBackend::State {
    std::string renderer;
    std::unordered_map<uint64_t, TextureObject> textures;
    std::unordered_map<uint64_t, MeshObject> meshes;
    std::unordered_map<uint64_t, ProgramObject> programs;
    std::unordered_set<uint64_t> reportedMeshes;  // bad meshes already logged, by resource and version
    TextureObject frame;
    // Lent to the source of a texture copy, since a plain texture has no framebuffer of its own.
    GLuint copyReadFramebuffer = 0;
    GLuint quadVao = 0;
    GLuint quadVbo = 0;
    GLuint white = 0;
    GLuint black = 0;
    GLuint gray = 0;
    std::shared_ptr<Shader> errorShader;
    std::shared_ptr<Shader> blitCopyShader;
    Material blitCopyMaterial{nullptr};
    // The pass being drawn.
    RenderTexture* passTarget = nullptr;
    // Already clamped to the target. Clear uses it as its scissor, and Blit saves and restores it
    // together with passTarget.
    RectInt passViewport;
    int targetWidth = 0;
    int targetHeight = 0;
};

GLBackend::GLBackend() : state(std::make_unique<State>()) {}

std::unique_ptr<GLBackend> GLBackend::Create(std::string& error) {
    // glGetString returns null when no context is current on this thread.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "no current OpenGL context";
        return nullptr;
    }
    // These queries came with OpenGL 3.0; an older context leaves the zeros in place and fails the
    // test below. 3.2 is refused, 3.3 and 4.0 pass.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        error =
            std::string("OpenGL 3.3 is needed, the context has ") + reinterpret_cast<const char*>(version);
        return nullptr;
    }
    std::unique_ptr<GLBackend> backend(new GLBackend());
    State& s = *backend->state;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    s.renderer = renderer ? reinterpret_cast<const char*>(renderer) : "";

    auto solid = [](Color32 c) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        // The default minifying filter wants mip levels. With a single level the texture would be
        // incomplete and would not give its colour when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    };
    s.white = solid({255, 255, 255, 255});
    // Alpha is 0 here, so a missing paint map reads as "no paint" and not as black paint.
    s.black = solid({0, 0, 0, 0});
    s.gray = solid({128, 128, 128, 255});

    // A quad covering clip space, drawn with identity matrices for full-texture passes.
    const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
    // Each corner has five floats, three for position and two for uv, so the stride is 20 bytes
    // and the uv starts at byte 12. Normal and colour have no array; Blit supplies constants for
    // them.
    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    glGenFramebuffers(1, &s.copyReadFramebuffer);
    // Both shaders are held directly, without a lookup by name, and are compiled by EnsureProgram
    // on first use.
    s.errorShader = std::make_shared<Shader>(BuiltinShaders::ErrorDefinition());
    s.blitCopyShader = std::make_shared<Shader>(BuiltinShaders::BlitCopyDefinition());
    s.blitCopyMaterial.SetShader(s.blitCopyShader);

    // Shaders put out linear values, and GL encodes them when the target is sRGB: 0.5 is stored as
    // about 188. Plain RGBA8 targets take the values as they are. The copy functions switch this
    // off for a moment and must switch it on again.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glFrontFace(GL_CW);  // the engine's meshes wind front faces clockwise
    CheckErrors("GLBackend::Create");
    return backend;
}

GLBackend::~GLBackend() {
    State& s = *state;
    // Deletes the framebuffer, depth and colour names that are set, then clears the struct so that
    // none of them can be deleted twice.
    auto dropTexture = [](TextureObject& t) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t = TextureObject();
    };
    for (auto& [id, t] : s.textures)
        dropTexture(t);
    dropTexture(s.frame);
    for (auto& [id, m] : s.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, p] : s.programs) {
        if (p.program) glDeleteProgram(p.program);
    }
    glDeleteFramebuffers(1, &s.copyReadFramebuffer);
    glDeleteVertexArrays(1, &s.quadVao);
    glDeleteBuffers(1, &s.quadVbo);
    GLuint solids[] = {s.white, s.black, s.gray};
    glDeleteTextures(3, solids);
    CheckErrors("GLBackend teardown");
}

const std::string& GLBackend::rendererName() const {
    return state->renderer;
}

// ---- resources -------------------------------------------------------------------------------

namespace {

// Trilinear falls back to plain linear when there are no mip levels to blend. With mip levels,
// Trilinear blends two of them, while the remaining smooth mode takes the nearest level.
GLint MinFilter(FilterMode f, bool mipmapped) {
    if (f == FilterMode::Point) return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (f == FilterMode::Trilinear && mipmapped) return GL_LINEAR_MIPMAP_LINEAR;
    return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}

GLint Wrap(TextureWrapMode w) {
    switch (w) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

void ApplySampler(const Texture& texture, TextureObject& object) {
    // The parameters below go to whichever texture is bound on the active unit, so the caller must
    // have bound this one first. The version test skips the calls while nothing has changed.
    if (object.sampler == texture.samplerVersion()) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(texture.filterMode(), object.mipmapped));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(texture.wrapMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(texture.wrapMode()));
    object.sampler = texture.samplerVersion();
}

bool MakeTarget(TextureObject& t, int width, int height, bool srgb, bool depth, const std::string& name) {
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // An sRGB format makes GL decode on sampling and encode on drawing; RGBA8 leaves values alone.
    // No data is given, so the storage has to be cleared or drawn before its pixels mean anything.
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &t.framebuffer);
    // This framebuffer is still bound on return, so callers bind the one they need afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    // Without a depth attachment GL lets the depth test pass for everything drawn into the target.
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    t.width = width;
    t.height = height;
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", status);
        Log::Error("Render target \"" + name + "\" is incomplete (status " + code + ").");
        return false;
    }
    return true;
}

}  // namespace

// The GL texture of any texture, made or refreshed as needed; 0 when it cannot be made.
static TextureObject* EnsureTexture(GLBackend::State& s, const Texture& texture) {
    auto it = s.textures.find(texture.resourceId());
    // Callers count on the texture being bound to the active unit on return, so this shortcut
    // binds it as well, and a changed filter or wrap mode is still picked up.
    if (it != s.textures.end() && it->second.version == texture.contentVersion()) {
        glBindTexture(GL_TEXTURE_2D, it->second.texture);
        ApplySampler(texture, it->second);
        return &it->second;
    }
    TextureObject& t = s.textures[texture.resourceId()];
    if (texture.isRenderTexture()) {
        const auto& rt = static_cast<const RenderTexture&>(texture);
        // A render texture with a new version is thrown away and made again, so its earlier pixels
        // are not carried over.
        if (t.texture) {
            glDeleteFramebuffers(1, &t.framebuffer);
            if (t.depth) glDeleteRenderbuffers(1, &t.depth);
            glDeleteTextures(1, &t.texture);
            t = TextureObject();
        }
        MakeTarget(t, rt.width(), rt.height(), rt.isSRGB(), rt.depth() > 0, rt.name());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        const auto& t2 = static_cast<const Texture2D&>(texture);
        // The GL name is kept over re-uploads; glTexImage2D replaces the storage, so a changed
        // size needs no extra step.
        if (!t.texture) glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, t2.isSRGB() ? GL_SRGB8_ALPHA8 : GL_RGBA8, t2.width(), t2.height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, t2.pixels().empty() ? nullptr : t2.pixels().data());
        t.mipmapped = t2.mipChain();
        if (t.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        // 1000 is GL's own default and means no limit; 0 says that the base level is the whole
        // texture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t.mipmapped ? 1000 : 0);
        t.width = t2.width();
        t.height = t2.height();
    }
    glBindTexture(GL_TEXTURE_2D, t.texture);
    t.version = texture.contentVersion();
    // The minifying filter depends on `mipmapped`, which may just have changed, so the remembered
    // sampler version is dropped to have the parameters compared afresh.
    t.sampler = 0;
    ApplySampler(texture, t);
    CheckErrors("texture upload");
    return &t;
}

static MeshObject* EnsureMesh(GLBackend::State& s, const Mesh& mesh) {
    MeshObject& m = s.meshes[mesh.resourceId()];
    // An unchanged mesh ends here, also one known to be undrawable, which gives null.
    if (m.vao && m.version == mesh.contentVersion()) return m.drawable ? &m : nullptr;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // Stored before the checks, so a bad mesh is examined once for each version.
    m.version = mesh.contentVersion();
    m.parts.clear();
    m.drawable = mesh.vertexCount() > 0 && mesh.IndicesInRange();
    if (!m.drawable) {
        // A mesh without vertices is skipped silently. A bad index is logged, and the set keeps
        // the same id and version from being logged again, even after Forget has dropped the mesh
        // entry.
        if (mesh.vertexCount() > 0 && s.reportedMeshes.insert(mesh.resourceId() ^ (m.version << 40)).second) {
            Log::Error("Mesh \"" + mesh.name() + "\" has triangle indices outside its " +
                       std::to_string(mesh.vertexCount()) + " vertices; it is not drawn.");
        }
        return nullptr;
    }
    const size_t n = static_cast<size_t>(mesh.vertexCount());
    // An optional attribute counts only when it has one entry for each vertex; otherwise it is
    // treated as absent and Draw's constant value takes its place.
    const bool normals = mesh.normals().size() == n;
    const bool uvs = mesh.uv().size() == n;
    const bool colors = mesh.colors32().size() == n;
    const size_t positionBytes = n * sizeof(Vector3);
    const size_t normalBytes = normals ? n * sizeof(Vector3) : 0;
    const size_t uvBytes = uvs ? n * sizeof(Vector2) : 0;
    const size_t colorBytes = colors ? n * sizeof(Color32) : 0;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // One buffer holds the attributes as blocks, one after another. Four vertices with uv and
    // colour but no normals take 48 bytes of positions, 32 of uv from byte 48 and 16 of colours
    // from byte 80, 96 in all.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes + normalBytes + uvBytes + colorBytes),
                 nullptr, usage);
    size_t offset = 0;
    auto attribute = [&](GLuint index, bool present, const void* data, size_t bytes, GLint components,
                         GLenum type, GLboolean normalise) {
        // The array must be switched off explicitly, as the vertex array may still have it on from
        // an earlier version of the mesh that had this attribute.
        if (!present) {
            glDisableVertexAttribArray(index);
            return;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, type, normalise, 0, reinterpret_cast<const void*>(offset));
        offset += bytes;
    };
    attribute(0, true, mesh.vertices().data(), positionBytes, 3, GL_FLOAT, GL_FALSE);
    attribute(1, normals, mesh.normals().data(), normalBytes, 3, GL_FLOAT, GL_FALSE);
    attribute(2, uvs, mesh.uv().data(), uvBytes, 2, GL_FLOAT, GL_FALSE);
    // Normalising maps the bytes 0 to 255 onto 0 to 1 for the shader.
    attribute(3, colors, mesh.colors32().data(), colorBytes, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    std::vector<uint32_t> indices;
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        const auto& list = mesh.GetTriangles(i);
        // The offset is taken before this sub-mesh is appended. Sub-meshes of 6 and 12 indices
        // give (0, 6) and (24, 12), the offsets being in bytes.
        m.parts.emplace_back(indices.size() * sizeof(uint32_t), static_cast<GLsizei>(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // The index buffer binding is recorded in the bound vertex array, so this has to happen before
    // the array is unbound; Draw then only binds the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), usage);
    glBindVertexArray(0);
    CheckErrors("mesh upload");
    return &m;
}

static ProgramObject& EnsureProgram(GLBackend::State& s, const Shader& shader) {
    auto it = s.programs.find(shader.resourceId());
    // Programs are kept by id with no version check, and a failed one stays in the map too. So the
    // error is logged once, and a shader is compiled again only after Forget.
    if (it != s.programs.end()) return it->second;
    ProgramObject& p = s.programs[shader.resourceId()];
    bool ok = true;
    std::string vertexSource = std::string(kPrelude) + kVertexAttributes + shader.source().vertex;
    std::string fragmentSource = std::string(kPrelude) + shader.source().fragment;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, shader.name(), ok);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, shader.name(), ok);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Linking is skipped after a failed stage, since it would only add a second error message for
    // the same cause.
    if (ok) {
        glLinkProgram(program);
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (status != GL_TRUE) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string message(static_cast<size_t>(length > 1 ? length : 1), '\0');
            glGetProgramInfoLog(program, length, nullptr, message.data());
            while (!message.empty() && (message.back() == '\0' || message.back() == '\n'))
                message.pop_back();
            Log::Error("Shader \"" + shader.name() + "\" failed to link: " + message);
            ok = false;
        }
    }
    // GL keeps attached shader objects alive until the program goes, so they can be given up here
    // whether or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) {
        glDeleteProgram(program);
        CheckErrors("shader compile");
        return p;  // p.ok stays false: draws use the error shader
    }
    p.program = program;
    p.ok = true;
    // Uniforms that the linked program does not use come back as -1, and the code that sends
    // values tests for that.
    for (int b = 0; b < kBuiltinCount; ++b)
        p.builtins[b] = glGetUniformLocation(program, kBuiltinNames[b]);
    for (const ShaderProperty& prop : shader.properties()) {
        p.locations.push_back(glGetUniformLocation(program, prop.name.c_str()));
        // Non-texture properties get -1 so that the two vectors keep the same length and index.
        p.texelSizes.push_back(prop.type == ShaderPropertyType::Texture
                                   ? glGetUniformLocation(program, (prop.name + "_TexelSize").c_str())
                                   : -1);
    }
    p.mainTex = glGetUniformLocation(program, "_MainTex");
    p.mainTexTexelSize = glGetUniformLocation(program, "_MainTex_TexelSize");
    CheckErrors("shader compile");
    return p;
}

bool GLBackend::PrepareShader(const Shader& shader) {
    // Compiles ahead of the first draw. On false the error has been logged, and draws with this
    // shader use the error shader.
    return EnsureProgram(*state, shader).ok;
}

bool GLBackend::CreateRenderTexture(RenderTexture& texture) {
    TextureObject* t = EnsureTexture(*state, texture);
    return t && t->framebuffer != 0;
}

void GLBackend::Forget(uint64_t resourceId) {
    State& s = *state;
    // The caller does not say what kind of resource the id belongs to, so all three maps are
    // searched; an id that none of them holds changes nothing.
    if (auto it = s.textures.find(resourceId); it != s.textures.end()) {
        TextureObject& t = it->second;
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.texture) glDeleteTextures(1, &t.texture);
        s.textures.erase(it);
    }
    if (auto it = s.meshes.find(resourceId); it != s.meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        s.meshes.erase(it);
    }
    if (auto it = s.programs.find(resourceId); it != s.programs.end()) {
        if (it->second.program) glDeleteProgram(it->second.program);
        s.programs.erase(it);
    }
}

// ---- frame and passes ------------------------------------------------------------------------

static void BindTarget(GLBackend::State& s, RenderTexture* target, int frameWidth, int frameHeight) {
    if (target) {
        // EnsureTexture comes before the binding because it may create the framebuffer and changes
        // the binding when it does.
        TextureObject* t = EnsureTexture(s, *target);
        glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
        s.targetWidth = target->width();
        s.targetHeight = target->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, s.frame.framebuffer);
        s.targetWidth = frameWidth;
        s.targetHeight = frameHeight;
    }
}

void GLBackend::BeginFrame() {
    State& s = *state;
    // The frame is kept from one frame to the next and made again only when the drawable size has
    // changed.
    if (!s.frame.framebuffer || s.frame.width != frameWidth || s.frame.height != frameHeight) {
        if (s.frame.framebuffer) {
            glDeleteFramebuffers(1, &s.frame.framebuffer);
            glDeleteRenderbuffers(1, &s.frame.depth);
            glDeleteTextures(1, &s.frame.texture);
            s.frame = TextureObject();
        }
        MakeTarget(s.frame, frameWidth, frameHeight, /*srgb*/ true, /*depth*/ true, "frame");
    }
    finished = false;
    // The pass has to be set first, because Clear works on the pass's viewport.
    BeginPass(nullptr, {0, 0, frameWidth, frameHeight});
    Clear(true, true, Color::black());
    CheckErrors("BeginFrame");
}

void GLBackend::EndFrame() {
    // Hands the queued commands to the driver without waiting for them to finish.
    glFlush();
    finished = true;
    CheckErrors("EndFrame");
}

void GLBackend::BeginPass(RenderTexture* target, RectInt viewport) {
    State& s = *state;
    // Drawing to the frame before the first BeginFrame starts one here. BeginFrame calls back into
    // this method, but by then the framebuffer exists, so the recursion ends; the viewport asked
    // for is set afterwards.
    if (!target && !s.frame.framebuffer) BeginFrame();
    BindTarget(s, target, frameWidth, frameHeight);
    s.passTarget = target;
    s.passViewport = viewport.ClampedTo({0, 0, s.targetWidth, s.targetHeight});
    glViewport(s.passViewport.x, s.passViewport.y, s.passViewport.width, s.passViewport.height);
    CheckErrors("BeginPass");
}

void GLBackend::Clear(bool color, bool depth, Color linearColor) {
    State& s = *state;
    GLbitfield mask = 0;
    if (color) {
        // glClear obeys the write masks. A transparent draw leaves depth writes off, and without
        // turning them on the depth clear below would do nothing.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(linearColor.r, linearColor.g, linearColor.b, linearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (!mask) return;
    // glClear ignores the viewport but respects the scissor, so the scissor keeps the clear inside
    // the pass's part of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.passViewport.x, s.passViewport.y, s.passViewport.width, s.passViewport.height);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    CheckErrors("Clear");
}

// ---- drawing ---------------------------------------------------------------------------------

static void ApplyState(const ShaderPassState& st, bool forPass) {
    // Alpha blending uses its own factors for the alpha channel: a source alpha of 0.5 over an
    // opaque target gives 0.5 + 1 x 0.5 = 1, so the target stays opaque. The remaining mode adds
    // the colour weighted by its alpha and leaves the target's alpha unchanged.
    if (st.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (st.blend == BlendMode::AlphaBlend)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    // `forPass` is set for Blit, whose quad must reach every texel whatever the depth buffer
    // holds.
    if (forPass || st.depthTest == DepthTest::Always) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(!forPass && st.depthWrite ? GL_TRUE : GL_FALSE);
    // The full-texture quad winds counter-clockwise while front faces are set to clockwise, so
    // back-face culling would remove it; passes turn culling off.
    if (forPass || st.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(st.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Sets every declared property from the block, the material or the shader's default, binding
// textures to units in order. `passSource` (a blit's source) goes to `_MainTex`.
static void ApplyProperties(GLBackend::State& s, const Shader& shader, const ProgramObject& p,
                            const Material& material, const MaterialPropertyBlock* block,
                            const Texture* passSource) {
    static const int mainTexId = Shader::PropertyToID("_MainTex");
    GLint unit = 0;
    const auto& props = shader.properties();
    for (size_t i = 0; i < props.size(); ++i) {
        const ShaderProperty& prop = props[i];
        const int id = shader.propertyId(i);
        const GLint loc = p.locations[i];
        // The pass source replaces the material's own `_MainTex`, and it is bound after the loop.
        if (prop.type == ShaderPropertyType::Texture && id == mainTexId && passSource) continue;
        // A value in the block wins over the material's, which lets one draw differ without
        // changing the material.
        const PropertyValue* v = block ? block->values().Find(id) : nullptr;
        if (!v) v = material.values().Find(id);
        if (prop.type == ShaderPropertyType::Texture) {
            // A texture the program neither samples nor measures takes up no unit.
            if (loc < 0 && p.texelSizes[i] < 0) continue;
            const Texture* texture = v && v->type == ShaderPropertyType::Texture ? v->texture.get() : nullptr;
            // The unit must be selected before EnsureTexture, which binds to whichever unit is
            // active and may upload there too.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            if (texture && texture->width() > 0 && EnsureTexture(s, *texture)) {
                if (p.texelSizes[i] >= 0)
                    glUniform4f(p.texelSizes[i], 1.0f / float(texture->width()),
                                1.0f / float(texture->height()), float(texture->width()),
                                float(texture->height()));
            } else {
                GLuint fallback = prop.defaultTexture == "black"  ? s.black
                                  : prop.defaultTexture == "gray" ? s.gray
                                                                  : s.white;
                glBindTexture(GL_TEXTURE_2D, fallback);
                // Matches the 1 x 1 size of the fallback textures.
                if (p.texelSizes[i] >= 0) glUniform4f(p.texelSizes[i], 1.0f, 1.0f, 1.0f, 1.0f);
            }
            if (loc >= 0) glUniform1i(loc, unit);
            ++unit;
            continue;
        }
        if (loc < 0) continue;
        // A texture stored under this id cannot fill a number, so the shader's default is used
        // then.
        Vector4 value = v && v->type != ShaderPropertyType::Texture ? v->value : prop.defaultValue;
        switch (prop.type) {
            case ShaderPropertyType::Float:
                glUniform1f(loc, value.x);
                break;
            case ShaderPropertyType::Color: {
                Color c(value);
                // Lighting and blending work on linear values, so colours written in gamma space
                // are converted here. Alpha comes from the converted colour as well.
                if (prop.gammaColor) c = c.linear();
                glUniform4f(loc, c.r, c.g, c.b, c.a);
                break;
            }
            default:
                glUniform4f(loc, value.x, value.y, value.z, value.w);
                break;
        }
    }
    // Uses the locations looked up by name, so a blit shader receives its source even if it does
    // not declare `_MainTex` as a property.
    if (passSource && (p.mainTex >= 0 || p.mainTexTexelSize >= 0)) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        EnsureTexture(s, *passSource);
        if (p.mainTex >= 0) glUniform1i(p.mainTex, unit);
        if (p.mainTexTexelSize >= 0)
            glUniform4f(p.mainTexTexelSize, 1.0f / float(passSource->width()),
                        1.0f / float(passSource->height()), float(passSource->width()),
                        float(passSource->height()));
        ++unit;
    }
    // Back to unit 0, so later binds outside this function do not disturb the last texture set
    // here.
    glActiveTexture(GL_TEXTURE0);
}

// The program a material draws with: its shader's, or the error shader's when that fails.
static std::pair<const Shader*, const ProgramObject*> ProgramFor(GLBackend::State& s,
                                                                 const Material& material) {
    // A missing shader ends at the error shader too. Shader and program are returned as a pair
    // because ApplyProperties pairs the locations of one with the properties of the other by
    // index.
    const Shader* shader = material.shader().get();
    if (shader) {
        const ProgramObject& p = EnsureProgram(s, *shader);
        if (p.ok) return {shader, &p};
    }
    return {s.errorShader.get(), &EnsureProgram(s, *s.errorShader)};
}

void GLBackend::Draw(const FrameConstants& frame, const DrawCommand& command) {
    State& s = *state;
    if (!command.mesh || !command.material) return;
    MeshObject* m = EnsureMesh(s, *command.mesh);
    // A sub-mesh number outside the mesh is skipped without a message.
    if (!m || command.subMesh < 0 || command.subMesh >= static_cast<int>(m->parts.size())) return;
    auto [offset, count] = m->parts[static_cast<size_t>(command.subMesh)];
    // Fewer than three indices make no triangle.
    if (count < 3) return;
    auto [shader, program] = ProgramFor(s, *command.material);
    glUseProgram(program->program);
    const GLint* b = program->builtins;
    SetMatrix(b[kObjectToWorld], command.objectToWorld);
    // The vertex stage uses the transpose of this inverse for normals, which keeps them
    // perpendicular to the surface under uneven scaling.
    SetMatrix(b[kWorldToObject], command.objectToWorld.inverse());
    SetMatrix(b[kMatrixV], frame.worldToView);
    SetMatrix(b[kMatrixP], frame.projection);
    // The view matrix is applied first, so it stands on the right.
    SetMatrix(b[kMatrixVP], frame.projection * frame.worldToView);
    if (b[kCameraPosition] >= 0)
        glUniform3f(b[kCameraPosition], frame.cameraPosition.x, frame.cameraPosition.y,
                    frame.cameraPosition.z);
    if (b[kTowardsLight] >= 0)
        glUniform3f(b[kTowardsLight], frame.towardsLight.x, frame.towardsLight.y, frame.towardsLight.z);
    if (b[kLightColor] >= 0)
        glUniform4f(b[kLightColor], frame.lightColor.r, frame.lightColor.g, frame.lightColor.b,
                    frame.lightColor.a);
    if (b[kAmbientColor] >= 0)
        glUniform4f(b[kAmbientColor], frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b,
                    frame.ambientColor.a);
    // z and w hold the reciprocals, so a shader can turn pixel positions into 0..1 by multiplying:
    // a 200 x 100 target gives (200, 100, 0.005, 0.01).
    if (b[kTargetSize] >= 0)
        glUniform4f(b[kTargetSize], float(s.targetWidth), float(s.targetHeight), 1.0f / float(s.targetWidth),
                    1.0f / float(s.targetHeight));
    ApplyProperties(s, *shader, *program, *command.material, command.properties, nullptr);
    // This must follow EnsureProgram's choice of shader: after a fallback it is the error shader's
    // state that applies, not the material's.
    ApplyState(shader->state(), false);
    glBindVertexArray(m->vao);
    // Constant values for the attributes a mesh does not have.
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    // These values belong to the context and not to the vertex array, and Blit leaves other ones
    // behind, so each draw sets them. White leaves the material's colour unchanged.
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    glBindVertexArray(0);
    CheckErrors("Draw");
}

void GLBackend::Blit(const Texture* source, RenderTexture* destination, const Material& material,
                     std::span<const RectInt> regions, bool copyOutside) {
    State& s = *state;
    // Sampling a texture while drawing into it has no defined result in GL, so this is refused.
    if (source && destination && source->resourceId() == destination->resourceId()) {
        Log::Error("Blit needs different source and destination textures (\"" + destination->name() + "\").");
        return;
    }
    const int width = destination ? destination->width() : frameWidth;
    const int height = destination ? destination->height() : frameHeight;
    // Regions are used only if source and destination have the same size, since one set of texel
    // coordinates must fit both. In a 256 x 256 texture, a 29 x 29 region shades 841 texels in
    // place of 65536.
    bool partial = !regions.empty() && source && source->width() == width && source->height() == height;
    if (partial) {
        if (destination) {
            // Fills the whole destination with the source before the regions are drawn over it.
            // Without copyOutside, texels outside the regions keep what the destination already
            // held.
            if (copyOutside) CopyTexture(*source, *destination);
        } else {
            // A blit to the frame draws the full quad and ignores the regions.
            partial = false;
        }
    }
    // Saved before BeginPass overwrites them, so that a blit in the middle of a pass can return to
    // it.
    RenderTexture* previousTarget = s.passTarget;
    RectInt previousViewport = s.passViewport;
    BeginPass(destination, {0, 0, width, height});
    auto [shader, program] = ProgramFor(s, material);
    glUseProgram(program->program);
    const GLint* b = program->builtins;
    const Matrix4x4 identity = Matrix4x4::identity();
    // With identity matrices the quad's corners are already clip-space positions and cover the
    // whole target.
    for (int m : {kObjectToWorld, kWorldToObject, kMatrixV, kMatrixP, kMatrixVP})
        SetMatrix(b[m], identity);
    if (b[kTargetSize] >= 0)
        glUniform4f(b[kTargetSize], float(width), float(height), 1.0f / float(width), 1.0f / float(height));
    ApplyProperties(s, *shader, *program, material, nullptr, source);
    ApplyState(shader->state(), true);
    glBindVertexArray(s.quadVao);
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        for (const RectInt& r : regions) {
            // Regions may reach past the edges, and glScissor raises an error on a negative size,
            // so they are clamped and empty ones skipped.
            RectInt clipped = r.ClampedTo({0, 0, width, height});
            if (clipped.empty()) continue;
            glScissor(clipped.x, clipped.y, clipped.width, clipped.height);
            glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    BeginPass(previousTarget, previousViewport);
    CheckErrors("Blit");
}

void GLBackend::CopyTexture(const Texture& source, RenderTexture& destination) {
    CopyTextureRegion(source, {0, 0, source.width(), source.height()}, destination);
}

void GLBackend::CopyTextureRegion(const Texture& source, RectInt rect, RenderTexture& destination) {
    State& s = *state;
    if (source.width() != destination.width() || source.height() != destination.height()) {
        Log::Error("CopyTexture needs textures of one size (\"" + destination.name() + "\").");
        return;
    }
    // The same rectangle serves both textures, so clamping to the source's size is enough once the
    // sizes are known to match.
    rect = rect.ClampedTo({0, 0, source.width(), source.height()});
    if (rect.empty()) return;
    TextureObject* from = EnsureTexture(s, source);
    // This call may add to the map, but `from` stays valid because the elements do not move.
    TextureObject* to = EnsureTexture(s, destination);
    if (!from || !to || !to->framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.copyReadFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from->texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->framebuffer);
    // With sRGB writes off the copy moves bytes: no decode, no encode.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glBlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, rect.x, rect.y,
                      rect.x + rect.width, rect.y + rect.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    // Detached again, because a texture still attached to an unbound framebuffer would keep its
    // memory after being deleted.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Puts the framebuffer of the running pass back. The viewport needs no restoring, as the copy
    // did not touch it.
    BindTarget(s, s.passTarget, frameWidth, frameHeight);
    CheckErrors("CopyTexture");
}

void GLBackend::ReadPixels(const RenderTexture* source, RectInt rect, Color32* out) {
    State& s = *state;
    if (rect.empty()) return;
    GLuint framebuffer = s.frame.framebuffer;
    if (source) {
        TextureObject* t = EnsureTexture(s, *source);
        framebuffer = t ? t->framebuffer : 0;
    }
    // With no frame drawn yet, or no framebuffer for the source, the caller gets transparent black
    // and not unset memory.
    if (!framebuffer) {
        std::memset(static_cast<void*>(out), 0, sizeof(Color32) * size_t(rect.width) * size_t(rect.height));
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows arrive bottom first and the bytes are those stored, so an sRGB target yields its
    // encoded values. GL waits here until the drawing is finished.
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Reading changed a framebuffer binding, so the target of the running pass is bound again for
    // draws that follow.
    BindTarget(s, s.passTarget, frameWidth, frameHeight);
    CheckErrors("ReadPixels");
}

void GLBackend::PresentTo(unsigned framebuffer, int width, int height) {
    State& s = *state;
    if (!s.frame.framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The frame already holds encoded bytes; with the conversion off they reach the given
    // framebuffer without being encoded a second time.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // At equal size the texels are copied one to one; otherwise the frame is stretched to the
    // given size with smoothing, without keeping its proportions.
    const bool same = width == s.frame.width && height == s.frame.height;
    glBlitFramebuffer(0, 0, s.frame.width, s.frame.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors("PresentTo");
}

}  // namespace engine
