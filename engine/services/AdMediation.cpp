/*
 * Resolves the SDK interface to the current engine's LocalAdMediation module.
 */
#include "engine/services/AdMediation.h"

#include "engine/services/LocalAdMediation.h"

namespace engine {

AdMediation& AdMediation::Current() {
    return Engine::Current().Module<LocalAdMediation>();
}

}  // namespace engine
