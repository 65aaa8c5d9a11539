#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/PropertySheet.h"

namespace engine {

class Texture;

// Values that override a renderer's materials for that renderer alone, without copying them.
// Read and written through Renderer::GetPropertyBlock / SetPropertyBlock.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetColor(std::string_view name, Color value);
    void SetColor(int id, Color value);
    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int id, Vector4 value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);

    // Values not in the block read as zero (a null texture).
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool HasProperty(int id) const { return sheet.Find(id) != nullptr; }

    void Clear() { sheet.Clear(); }
    bool isEmpty() const { return sheet.empty(); }
    const PropertySheet& values() const { return sheet; }

private:
    PropertySheet sheet;
};

}  // namespace engine
