/*
 * Lets whoever does the work report progress and completion on a shared object, while a routine
 * that awaits it is suspended until it is done.
 */
#pragma once

#include <memory>

#include "engine/core/Routine.h"

namespace engine {

// Progress of work that completes over several frames (a scene load). Routines can await it.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }

    // Reaching 1 here does not finish the operation; only Complete sets `done`.
    void SetProgress(float p) { progressValue = p; }
    void Complete() {
        progressValue = 1.0f;
        done = true;
    }

private:
    float progressValue = 0.0f;
    bool done = false;
};

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    // A null or finished operation does not suspend the routine at all.
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Operation, 0, {}, operation); }
    void await_resume() const noexcept {}
};

// Taken by value, so the awaiter holds its own share and the operation outlives the wait even if
// the caller passed a temporary.
inline OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return OperationAwaiter{std::move(operation)};
}

}  // namespace engine
