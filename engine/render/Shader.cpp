/*
 * Keeps two process-wide tables, one mapping property names to ids and one mapping shader names to
 * shaders. The first lookup or registration fills the shader table with the built-ins, and
 * building each of those shaders in turn hands out ids from the name table. Neither table is ever
 * freed, so ids stay valid for the whole run.
 */
#include "engine/render/Shader.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/gl/BuiltinShaders.h"

namespace engine {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    // The placeholder keeps a name's id equal to its index here, so the first real property gets
    // id 1 and the second id 2.
    std::vector<std::string> names{""};  // id 0 is no property
};

PropertyNames& Names() {
    static auto* names = new PropertyNames();
    return *names;
}

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static auto* registry = [] {
        auto* r = new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
        for (Shader::Definition& d : BuiltinShaders::Definitions()) {
            // The key is copied out first because the definition, name included, is moved into the
            // shader on the next line.
            std::string key = d.name;
            (*r)[key] = std::make_shared<Shader>(std::move(d));
        }
        return r;
    }();
    return *registry;
}
}  // namespace

Shader::Shader(Definition definition) : def(std::move(definition)) {
    // Filled in the order of def.properties, so an index found in one is valid in the other.
    ids.reserve(def.properties.size());
    for (const ShaderProperty& p : def.properties)
        ids.push_back(PropertyToID(p.name));
    if (!def.mainColor.empty()) mainColor = PropertyToID(def.mainColor);
    if (!def.mainTexture.empty()) mainTexture = PropertyToID(def.mainTexture);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end()) return it->second;
    Log::Warning("Shader \"" + std::string(name) + "\" not found.");
    return nullptr;
}

std::shared_ptr<Shader> Shader::Register(Definition definition) {
    std::string key = definition.name;
    auto shader = std::make_shared<Shader>(std::move(definition));
    // Registry() seeds the built-ins before this assignment, so registering a built-in's name
    // replaces the built-in. Holders of the old shader's pointer keep it.
    Registry()[key] = shader;
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& names = Names();
    auto it = names.ids.find(std::string(name));
    if (it != names.ids.end()) return it->second;
    int id = static_cast<int>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IdToName(int id) {
    PropertyNames& names = Names();
    if (id <= 0 || id >= static_cast<int>(names.names.size())) return names.names[0];
    return names.names[static_cast<size_t>(id)];
}

// A linear scan; if a property is declared twice, the first declaration wins.
int Shader::FindPropertyIndex(int id) const {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) return static_cast<int>(i);
    }
    return -1;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    int i = FindPropertyIndex(id);
    return i < 0 ? nullptr : &def.properties[static_cast<size_t>(i)];
}

bool Shader::isSupported() const {
    return RenderBackend::Current().PrepareShader(*this);
}

}  // namespace engine
