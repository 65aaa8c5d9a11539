#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

// Remembers which engine a module has set itself up in. Every test makes a fresh engine, often at
// the address of the last one, so the check rests on a token that lives in the module's hooks:
// when the engine goes, its hooks go, and the token expires with them.
class EngineBinding {
public:
    // Null while the current engine is the bound one. Otherwise binds it and returns a fresh token
    // that the caller captures in the hooks it adds to that engine (after resetting its state).
    std::shared_ptr<const int> Rebind() {
        Engine* now = &Engine::Current();
        if (now == engine && !token.expired()) return nullptr;
        engine = now;
        auto fresh = std::make_shared<const int>(0);
        token = fresh;
        return fresh;
    }

    bool IsBound() const {
        return engine && !token.expired() && Engine::Exists() && engine == &Engine::Current();
    }

private:
    Engine* engine = nullptr;
    std::weak_ptr<const int> token;
};

}  // namespace engine
