/*
 * Runs one opening of the screen as three routines, started in OnEnable and stopped in OnDisable:
 * one asks for the rectangle, one cycles the sprites, one reveals the next button. A handle slot
 * is non-empty while its routine runs, which is how OnDisable knows what to stop. Both ways of
 * closing just deactivate the object and leave the clean-up to OnDisable.
 */
#include "game/ads/DelayMRec.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "game/ads/Ads_Manager.h"

namespace {

// What a slot holds while its routine's first step runs inside StartRoutine.
constexpr engine::RoutineHandle kStarting{std::numeric_limits<uint64_t>::max()};

}  // namespace

void DelayMRec::Awake() {
    engine::Transform* middle = transform()->Find(kMiddleName);
    if (!targetImage && middle) {
        if (engine::Transform* target = middle->Find(kTargetName))
            targetImage = target->GetComponent<engine::Image>();
    }
    if (!nextButton && middle) {
        if (engine::Transform* next = middle->Find(kNextButtonName)) nextButton = next->gameObject();
    }
    if (nextButton) nextButtonComponent = nextButton->GetComponent<engine::Button>();
    if (nextButtonComponent)
        nextButtonListener = nextButtonComponent->onClick.AddListener(this, &DelayMRec::CompleteScreen);
}

void DelayMRec::OnDestroy() {
    if (nextButtonComponent) nextButtonComponent->onClick.RemoveListener(nextButtonListener);
}

// Every opening starts afresh: the button hidden again, the first sprite, the ad asked for again.
void DelayMRec::OnEnable() {
    if (nextButton) nextButton->SetActive(false);
    Begin(showAdRoutine, ShowMediumRectangle());
    Begin(spriteLoopRoutine, LoopSprites());
    Begin(nextButtonRoutine, RevealNextButton());
}

void DelayMRec::OnDisable() {
    // The routines stop before the rectangle is hidden; a ShowMediumRectangle still waiting for
    // the manager could otherwise show it after the screen has closed.
    for (engine::RoutineHandle* slot : {&spriteLoopRoutine, &nextButtonRoutine, &showAdRoutine}) {
        if (*slot) StopRoutine(*slot);
        *slot = {};
    }
    if (Ads_Manager* ads = Ads_Manager::instance()) ads->HideMRec();
}

void DelayMRec::HideForGameplayReturn() {
    gameObject()->SetActive(false);
}

void DelayMRec::CompleteScreen() {
    gameObject()->SetActive(false);
}

// A routine can end inside StartRoutine, as LoopSprites does with no sprites, and then clears its
// slot before the handle is returned. The marker tells the cases apart: still there, the routine
// is running and its handle is stored; gone, the slot stays empty instead of naming a finished
// routine.
void DelayMRec::Begin(engine::RoutineHandle& slot, engine::Routine routine) {
    slot = kStarting;
    const engine::RoutineHandle handle = StartRoutine(std::move(routine));
    if (slot == kStarting) slot = handle;
}

// A rectangle that has not loaded by then is not shown on this opening.
engine::Routine DelayMRec::ShowMediumRectangle() {
    while (!Ads_Manager::instance())
        co_await engine::NextFrame();
    Ads_Manager::instance()->ShowMediumBanner();
    showAdRoutine = {};
}

engine::Routine DelayMRec::LoopSprites() {
    if (!targetImage || swapSprites.empty()) {
        spriteLoopRoutine = {};
        co_return;
    }
    size_t index = 0;
    while (true) {
        if (const auto& sprite = swapSprites[index]; sprite && targetImage) targetImage->sprite = sprite;
        index = (index + 1) % swapSprites.size();
        // The lower bound keeps a zero or negative interval from swapping sprites without a pause.
        co_await engine::RealSeconds(std::max(0.1f, spriteSwapInterval));
    }
}

engine::Routine DelayMRec::RevealNextButton() {
    co_await engine::RealSeconds(std::max(0.0f, nextButtonDelay));
    if (nextButton) nextButton->SetActive(true);
    nextButtonRoutine = {};
}
