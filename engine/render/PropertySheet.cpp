/*
 * Keeps shader values in a flat list with at most one entry an id; setting goes through Slot,
 * which finds the entry or appends one.
 */
#include "engine/render/PropertySheet.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// entries.
const PropertyValue* PropertySheet::Find(int id) const {
    for (const PropertyValue& v : entries) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

PropertyValue& PropertySheet::Slot(int id) {
    for (PropertyValue& v : entries) {
        if (v.id == id) return v;
    }
    entries.push_back(PropertyValue{id, ShaderPropertyType::Float, {}, nullptr});
    return entries.back();
}

void PropertySheet::Set(int id, ShaderPropertyType type, Vector4 value) {
    PropertyValue& slot = Slot(id);
    slot.type = type;
    slot.value = value;
    // Lets go of a texture held under this id before.
    slot.texture = nullptr;
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    PropertyValue& slot = Slot(id);
    slot.type = ShaderPropertyType::Texture;
    slot.value = {};
    slot.texture = std::move(texture);
}

void PropertySheet::Remove(int id) {
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [id](const PropertyValue& v) { return v.id == id; }),
        entries.end());
}

}  // namespace engine
