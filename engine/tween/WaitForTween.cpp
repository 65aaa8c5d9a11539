/*
 * Polls a shared handle to the tween, which keeps it alive for as long as the routine waits.
 */
#include "engine/tween/WaitForTween.h"

#include "engine/tween/Tween.h"

namespace engine {

bool WaitForTween::await_ready() const noexcept {
    return !tween || !tween->IsActive();
}

void WaitForTween::await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Until, 0, [t = tween] { return !t->IsActive(); });
}

}  // namespace engine
