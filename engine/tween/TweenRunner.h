#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Tween;

// The tweens that run on their own, advanced once a frame in the engine's tween phase. They belong
// to the engine they were made in: its runner (an engine module) is made with the first tween, and
// tweens still running when that engine goes are dropped with it, without callbacks.
class TweenRunner {
public:
    static void Add(std::shared_ptr<Tween> tween);
    static int KillTarget(ObjectHandle target, bool complete);
    static int KillAll(bool complete);
    static bool IsTweening(ObjectHandle target);
    static int RunningCount();

private:
    struct State final : EngineModule {
        explicit State(Engine& engine);
        ~State() override;

        std::vector<std::shared_ptr<Tween>> tweens;
    };

    // The current engine's runner, null while no tween has been made there.
    static State* Find();
    static void Update(State& s);
    static void Compact(State& s);
    // Drops what is left when the engine goes.
    static void DropAll(State& s);
};

}  // namespace engine
