#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Transform;

// Name matching as the game's scene lookups do it: names trimmed of surrounding white space,
// compared ordinally without regard to (ASCII) case.
class Names {
public:
    static std::string_view Trimmed(std::string_view text);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static bool ContainsIgnoreCase(std::string_view text, std::string_view part);
    // Trimmed and case-insensitive.
    static bool Matches(std::string_view objectName, std::string_view wanted);
    // A hash that agrees with EqualsIgnoreCase: names equal but for case hash alike.
    static size_t HashIgnoreCase(std::string_view text);

    // The first object, depth-first from `root` (itself included), whose name matches; inactive
    // objects included. nullptr when none does.
    static Transform* FindDeep(Transform* root, std::string_view wanted);
    // The first object below `parent` (itself left out), depth-first in child order, inactive ones
    // included, whose name holds `part` in any case. nullptr when none does.
    static Transform* FindDeepContaining(Transform* parent, std::string_view part);
    // Same over every loaded scene (and the persistent one), in their order.
    static Transform* FindInLoadedScenes(std::string_view wanted);
};

}  // namespace engine
