/*
 * Keeps one list of named hooks for all stages; Run calls those of one stage in the order they
 * were first registered.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

namespace engine {

namespace {
struct HookEntry {
    StartupStage stage;
    std::string name;
    std::function<void()> fn;
};
std::vector<HookEntry>& Hooks() {
    static auto* hooks = new std::vector<HookEntry>();
    return *hooks;
}
}  // namespace

void StartupHooks::Register(StartupStage stage, std::string name, std::function<void()> hook) {
    // Registering again under the same name replaces the hook, so set-up code can run twice.
    for (auto& h : Hooks()) {
        if (h.stage == stage && h.name == name) {
            // The replaced hook keeps its place in the order.
            h.fn = std::move(hook);
            return;
        }
    }
    Hooks().push_back(HookEntry{stage, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupStage stage) {
    auto& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].stage == stage) {
            // A hook may register others, which can reallocate the list, so the loop uses an index
            // and calls a copy. A hook added for the same stage runs in this pass.
            auto fn = hooks[i].fn;
            fn();
        }
    }
}

void StartupHooks::Clear() {
    Hooks().clear();
}

}  // namespace engine
