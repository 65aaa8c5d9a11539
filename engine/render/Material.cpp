/*
 * Stores property values by id in a sheet and falls back to the shader's defaults when reading.
 * The name overloads turn the name into an id through Shader::PropertyToID and forward to the id
 * overloads. Float, colour and vector values all travel as a Vector4 and come back through Read,
 * while textures take their own path.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shaderRef(std::move(shader)) {}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(Shader::PropertyToID(name));
}

bool Material::HasProperty(int id) const {
    // Asks the shader alone: a value set under an undeclared id is stored, yet this stays false.
    return shaderRef && shaderRef->FindPropertyIndex(id) >= 0;
}

Vector4 Material::Read(int id, ShaderPropertyType type) const {
    // The stored type need not match the requested one, as long as it is not a texture: after
    // SetVector with x = 3, GetFloat on that id gives 3.
    if (const PropertyValue* v = sheet.Find(id); v && v->type != ShaderPropertyType::Texture) return v->value;
    if (shaderRef) {
        // The default does need the exact type. A property declared as a colour and never set
        // gives GetVector the empty Vector4 below, not the colour's default.
        if (const ShaderProperty* p = shaderRef->FindProperty(id); p && p->type == type)
            return p->defaultValue;
    }
    return {};
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void Material::SetFloat(int id, float value) {
    // A float occupies x, which is the component GetFloat reads back.
    sheet.Set(id, ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f});
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
float Material::GetFloat(int id) const {
    return Read(id, ShaderPropertyType::Float).x;
}

void Material::SetColor(std::string_view name, Color value) {
    SetColor(Shader::PropertyToID(name), value);
}
void Material::SetColor(int id, Color value) {
    sheet.Set(id, ShaderPropertyType::Color, static_cast<Vector4>(value));
}
Color Material::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
Color Material::GetColor(int id) const {
    return Color(Read(id, ShaderPropertyType::Color));
}

void Material::SetVector(std::string_view name, Vector4 value) {
    SetVector(Shader::PropertyToID(name), value);
}
void Material::SetVector(int id, Vector4 value) {
    sheet.Set(id, ShaderPropertyType::Vector, value);
}
Vector4 Material::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}
Vector4 Material::GetVector(int id) const {
    return Read(id, ShaderPropertyType::Vector);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    sheet.SetTexture(id, std::move(texture));
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const PropertyValue* v = sheet.Find(id);
    // There is no fallback to the shader here: an unset texture, or an id holding a number, reads
    // as null.
    return v && v->type == ShaderPropertyType::Texture ? v->texture : nullptr;
}

int Material::MainColorId() const {
    static const int colorId = Shader::PropertyToID("_Color");
    // Id 0 from the shader means it names no main colour, so the common id is used. The static
    // keeps the name lookup to one call.
    return shaderRef && shaderRef->mainColorId() ? shaderRef->mainColorId() : colorId;
}
int Material::MainTextureId() const {
    static const int mainTexId = Shader::PropertyToID("_MainTex");
    return shaderRef && shaderRef->mainTextureId() ? shaderRef->mainTextureId() : mainTexId;
}

Color Material::color() const {
    return GetColor(MainColorId());
}
void Material::SetColor(Color value) {
    SetColor(MainColorId(), value);
}
std::shared_ptr<Texture> Material::mainTexture() const {
    return GetTexture(MainTextureId());
}
void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(MainTextureId(), std::move(texture));
}

int Material::renderQueue() const {
    // Any negative value counts as unset, while 0 is a real override. Without a shader the queue
    // is 2000.
    if (queueOverride >= 0) return queueOverride;
    return shaderRef ? shaderRef->renderQueue() : 2000;
}

}  // namespace engine
