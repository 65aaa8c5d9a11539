/*
 * Collects override values in a property sheet, using the same layout as Material: numbers as a
 * Vector4, textures as shared pointers. Setters by name resolve the id and forward; getters take
 * ids and look only in the sheet, never at a shader's defaults.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetFloat(int id, float value) {
    // Stored in x with the rest zero, so GetFloat can read it from there.
    sheet.Set(id, ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f});
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    SetColor(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetColor(int id, Color value) {
    sheet.Set(id, ShaderPropertyType::Color, static_cast<Vector4>(value));
}
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
    SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(int id, Vector4 value) {
    sheet.Set(id, ShaderPropertyType::Vector, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
}
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Texture> texture) {
    sheet.SetTexture(id, std::move(texture));
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const PropertyValue* v = sheet.Find(id);
    // The stored type is not checked, so an id last set with SetVector gives that vector's x.
    return v ? v->value.x : 0.0f;
}
Color MaterialPropertyBlock::GetColor(int id) const {
    const PropertyValue* v = sheet.Find(id);
    // A missing colour reads as clear, so a caller that must tell it from one set to clear should
    // ask HasProperty.
    return v ? Color(v->value) : Color::clear();
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
    const PropertyValue* v = sheet.Find(id);
    return v ? v->value : Vector4::zero();
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
    const PropertyValue* v = sheet.Find(id);
    // Null can mean a missing entry or a null texture that was set.
    return v ? v->texture : nullptr;
}

}  // namespace engine
