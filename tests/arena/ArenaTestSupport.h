#pragma once

#include <cctype>
#include <string>

#include "content/arena/Arena.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

// A world with the arena built as a loaded scene, its colliders in the physics world.
struct ArenaWorld {
    TestWorld world;
    engine::Ref<engine::GameObject> arena;

    ArenaWorld() {
        world.LoadScene("Arena", [this](engine::Scene&) { arena = content::BuildArena(); });
    }
};

// Whether the object or one of its first five ancestors carries "wall" in its name, in any case:
// what wall climbing accepts.
inline bool NamedAsWall(const engine::GameObject* go) {
    const engine::Transform* t = go->transform();
    for (int depth = 0; t && depth < 6; ++depth, t = t->parent()) {
        std::string name = t->gameObject()->name();
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name.find("wall") != std::string::npos) return true;
    }
    return false;
}
