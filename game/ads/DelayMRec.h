#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

// The main menu's medium-rectangle screen ("First M-Rec Screen"): while it is open it shows the
// ad manager's medium rectangle, animates a picture by cycling sprites and reveals its next button
// only after a delay; the button closes it. Closing or hiding the screen hides the rectangle.
// Its timings run on real time, so the screen behaves the same while the game is paused.
class DelayMRec final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(DelayMRec, 0)
    PLEXO_SINGLE_INSTANCE()

    // The main menu's way back from a match hides the screen.
    void HideForGameplayReturn();
    // The next button's action.
    void CompleteScreen();

    // Set with the scene; empty references are found below "Middle" by name.
    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::GameObject> nextButton;
    std::vector<std::shared_ptr<engine::Sprite>> swapSprites;
    float spriteSwapInterval = 0.75f;  // real seconds each sprite stays, at least 0.1
    float nextButtonDelay = 3.0f;      // real seconds before the next button shows, at least 0

    static constexpr const char* kMiddleName = "Middle";
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kNextButtonName = "Next button";

    // Read by tests.
    bool WaitingForAdManager() const { return static_cast<bool>(showAdRoutine); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Starts a routine whose handle lives in `slot`; the routine clears the slot when it ends
    // (within the call too, when it ends at once).
    void Begin(engine::RoutineHandle& slot, engine::Routine routine);
    engine::Routine ShowMediumRectangle();
    engine::Routine LoopSprites();
    engine::Routine RevealNextButton();

    engine::RoutineHandle spriteLoopRoutine;
    engine::RoutineHandle nextButtonRoutine;
    engine::RoutineHandle showAdRoutine;
    engine::Ref<engine::Button> nextButtonComponent;
    engine::ListenerHandle nextButtonListener;
};
