#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/PropertySheet.h"

namespace engine {

class Shader;
class Texture;

// A shader with values for its named properties. Values are kept by property id whether or not
// the current shader declares them, so changing the shader keeps every value; a property that
// was never set reads as the shader's default.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy with the same shader, name and every property value.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& name() const { return materialName; }
    void SetName(std::string value) { materialName = std::move(value); }

    const std::shared_ptr<Shader>& shader() const { return shaderRef; }
    void SetShader(std::shared_ptr<Shader> shader) { shaderRef = std::move(shader); }

    // Whether the shader declares the property.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }

    void SetColor(std::string_view name, Color value);
    void SetColor(int id, Color value);
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;

    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int id, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const;

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(int id) const;

    // The shader's main colour and texture ("_BaseColor"/"_BaseMap" or "_Color"/"_MainTex"); with
    // a shader that names none, "_Color" and "_MainTex".
    Color color() const;
    void SetColor(Color value);
    std::shared_ptr<Texture> mainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);

    // The shader's queue unless set (-1 goes back to the shader's).
    int renderQueue() const;
    void SetRenderQueue(int queue) { queueOverride = queue; }

    // Takes every property value of `other` (this material's shader and name stay).
    void CopyPropertiesFromMaterial(const Material& other) { sheet = other.sheet; }

    // The values set on this material (not the shader defaults).
    const PropertySheet& values() const { return sheet; }

private:
    int MainColorId() const;
    int MainTextureId() const;
    Vector4 Read(int id, ShaderPropertyType type) const;

    std::string materialName;
    std::shared_ptr<Shader> shaderRef;
    PropertySheet sheet;
    int queueOverride = -1;
};

}  // namespace engine
