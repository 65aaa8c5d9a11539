#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of the 32 object layers as bits (bit n is layer n), as the physics queries take it.
// Layer names are a table shared by the whole game; the first ones are the engine's own.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0;
    }

    // Layer index by name, or -1.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" for an unnamed or invalid one.
    static std::string LayerToName(int layer);
    // Names a user layer (8 to 31 and the unnamed ones below); an invalid index logs an error.
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names are skipped.
    static int GetMask(const std::vector<std::string_view>& names);
};

}  // namespace engine
