/*
 * Passes control between nested routines: awaiting one stores the outer handle as its continuation
 * and jumps straight into it, and its end jumps back. The record is shared down the chain, and its
 * current follows the innermost routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        // The awaiting routine goes on in this same frame.
        if (promise.record) {
            // The continuation has lost its promise type; casting back is valid because
            // await_suspend stores a Handle there.
            promise.record->current = Handle::from_address(promise.continuation.address());
        }
        return promise.continuation;
    }
    if (promise.record) promise.record->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Exception("A routine stopped on an exception.");
    }
    if (record) record->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    // Locals of the frame die with it, including an inner Routine it is awaiting.
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& promise = handle.promise();
    promise.record = parent.promise().record;
    promise.continuation = parent;
    // The inner routine starts suspended; returning its handle runs it at once.
    if (promise.record) promise.record->current = handle;
    return handle;
}

}  // namespace engine
