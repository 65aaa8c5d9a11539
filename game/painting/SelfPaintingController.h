#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/touch/LookTrackpad.h"

// The player hider's camouflage painting. For now it keeps the pointer flags that locomotion,
// climbing and the camera read (no paint mode yet, so only the look trackpad's flag ever turns
// on) and gives the caught hider its all-white look.
class SelfPaintingController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(SelfPaintingController, -100)

    // Paint mode is on: the pointer paints instead of moving and looking.
    static inline bool PointerModeActive = false;
    // A paint gesture, an orbit gesture or the colour picker owns the pointer this frame.
    static inline bool BlockCameraLook = false;
    // A pointer is held inside the look trackpad.
    static inline bool LookTrackpadPressed = false;

    // The caught look: the whole body white.
    void SetEliminatedWhite();
    bool IsPointerInsideLookTrackpad() const;

    // Set with the scene.
    engine::Ref<engine::LookTrackpad> lookTrackpad;
    engine::Ref<engine::SkinnedMeshRenderer> playerRenderer;

protected:
    void Update() override;
    void OnDisable() override;
};
