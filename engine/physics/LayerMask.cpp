/*
 * Translates between layer names and indices through one table of 32 names and builds bit masks
 * from it.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::array<std::string, 32>& Names() {
    // Built on the first call, so static initialisers elsewhere can already use the names.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers are passed over, so an empty name cannot match one of them. If two layers
        // share a name, the lower index wins.
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31.");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(const std::vector<std::string_view>& names) {
    int mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // "Default" and "Water" are layers 0 and 4, which gives 1 | 16 = 17.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
