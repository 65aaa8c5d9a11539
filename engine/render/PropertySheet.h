#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

enum class ShaderPropertyType { Float, Color, Vector, Texture };

// One named shader value (the name as Shader::PropertyToID gives it).
struct PropertyValue {
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 value;  // a float in x; a colour as (r, g, b, a)
    std::shared_ptr<Texture> texture;
};

// The values a material or a property block holds, by property id. Small: searched in order.
class PropertySheet {
public:
    const PropertyValue* Find(int id) const;
    void Set(int id, ShaderPropertyType type, Vector4 value);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void Remove(int id);
    void Clear() { entries.clear(); }
    bool empty() const { return entries.empty(); }
    const std::vector<PropertyValue>& values() const { return entries; }

private:
    PropertyValue& Slot(int id);
    std::vector<PropertyValue> entries;
};

}  // namespace engine
