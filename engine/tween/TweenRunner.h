#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Engine;
class Tween;

// The tweens that run on their own, advanced once a frame in the engine's tween phase. It hooks
// itself into the current engine the first time a tween is made there, and again whenever a new
// engine has taken over (each test makes one): the hook holds a token whose expiry tells that the
// engine it was installed on is gone, even if a new engine reuses the old one's address. Tweens
// left over from a previous engine are dropped without callbacks.
class TweenRunner {
public:
    static void Add(std::shared_ptr<Tween> tween);
    static int KillTarget(ObjectHandle target, bool complete);
    static int KillAll(bool complete);
    static bool IsTweening(ObjectHandle target);
    static int RunningCount();

private:
    struct State {
        Engine* engine = nullptr;
        std::weak_ptr<char> hookToken;
        std::vector<std::shared_ptr<Tween>> tweens;
    };

    static State& state();
    // Hooks into the current engine unless already hooked there, dropping what an earlier engine left.
    static void EnsureInstalled();
    // Whether the hook sits on the current engine.
    static bool Installed();
    static void Update();
    static void Compact();
};

}  // namespace engine
