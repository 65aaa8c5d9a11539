#pragma once

#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Tween;

// Awaits a tween from a routine: `co_await engine::WaitForTween(tween);` resumes once the tween is
// no longer active, whether it completed, was killed or lost its target. A tween that already
// ended (or no tween) does not wait at all; otherwise the routine resumes in the frame the tween
// ends, right after the tween phase.
struct WaitForTween {
    explicit WaitForTween(std::shared_ptr<Tween> tween) : tween(std::move(tween)) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

    std::shared_ptr<Tween> tween;
};

}  // namespace engine
