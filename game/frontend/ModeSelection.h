#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

// The side-selection screen of the main menu: a hider and a hunter button with highlights, a Next
// button that shows once a side is chosen, and an entrance animation each time it is shown.
// Choosing a side stores it in the profile at once.
class ModeSelection final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ModeSelection, 0)

    void SelectHiderMode();
    void SelectHunterMode();
    void SetSelection(bool hiderSelected);
    void ClearSelection();
    void PlayEntranceAnimation();

    // Set with the scene; empty ones are looked up below this object when it is created.
    engine::Ref<engine::Button> hiderMode;
    engine::Ref<engine::Button> HunterMode;
    engine::Ref<engine::GameObject> hiderHighlight;
    engine::Ref<engine::GameObject> hunterHighlight;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::Transform> panelName;
    float animationDelay = 2.0f;  // unscaled seconds before the entrance starts

    // The running entrance, or none (tests and tools).
    const engine::SequenceHandle& EntranceSequence() const { return entranceSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::CanvasGroup* GetOrAddCanvasGroup(engine::Transform* target);
    static void SetVisualState(engine::Transform* target, engine::CanvasGroup* canvasGroup, float scale,
                               float rotation, float alpha);
    void AppendEntrance(engine::Transform* target, engine::CanvasGroup* canvasGroup, float duration,
                        engine::Ease ease);
    void KillEntrance();
    void SetRestPose();

    engine::SequenceHandle entranceSequence;
    engine::Ref<engine::Transform> hiderRect, hunterRect;
    engine::Ref<engine::CanvasGroup> panelNameCanvas, hiderCanvas, hunterCanvas;
    engine::ListenerHandle hiderListener, hunterListener;
};
