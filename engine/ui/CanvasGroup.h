#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Fades and switches a whole part of the UI: its alpha multiplies the alpha of every graphic
// below it, and switching off `interactable` or `blocksRaycasts` does so for everything below it
// too. Groups nest: the values multiply (alpha) or must all be on (the switches), up to a group
// that ignores the ones above it. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    PLEXO_COMPONENT(CanvasGroup, 0)
    CanvasGroup();

    float alpha() const { return alphaValue; }
    void SetAlpha(float value) { alphaValue = Mathf::Clamp01(value); }

    // Set with the scene.
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups at and above `object` make of it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* object);

private:
    float alphaValue = 1.0f;
};

}  // namespace engine
