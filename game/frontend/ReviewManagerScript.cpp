/*
 * Counts finished matches in the preferences and turns the player's star choice into either a
 * later prompt or a store review. Awake resolves the panel and its stars, binds the clicks and
 * hides the panel; after that the match drives it through NotifyGameFinished. Picking a star sets
 * selectedRating and reveals the submit button, and submitting reads that value. Three stored
 * numbers carry the state between sessions: matches finished, the count at which the next prompt
 * is due, and whether the prompt is closed. While the review coroutine has requestInProgress set,
 * new picks and submits are ignored.
 */
#include "game/frontend/ReviewManagerScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Names.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/ReviewService.h"
#include "engine/tween/Tween.h"
#include "game/flow/AudioManager.h"

using engine::Prefs;
using engine::Tween;

namespace {

// Counts never wrap: a store that reached the largest count keeps it.
int SaturatingAdd(int base, int64_t amount) {
    // The sum is formed in 64 bits, so INT_MAX + 1 is a real value that clamps back to INT_MAX
    // instead of overflowing an int.
    return static_cast<int>(std::clamp<int64_t>(int64_t(base) + amount, INT_MIN, INT_MAX));
}

}  // namespace

// ---- set-up

void ReviewManagerScript::Awake() {
    // Resolving comes first, because binding and resetting work on the lists it fills.
    ResolveHierarchy();
    BindButtons();
    ResetPanelVisuals();
    SetPanelVisible(false, false);
}

void ReviewManagerScript::OnDestroy() {
    if (starSequence) starSequence->Kill();
    for (size_t i = 0; i < starButtons.size(); ++i) {
        if (starButtons[i]) starButtons[i]->onClick.RemoveListener(starListeners[i]);
    }
    if (rateUsButton) rateUsButton->onClick.RemoveListener(submitListener);
}

void ReviewManagerScript::ResolveHierarchy() {
    if (!reviewPanel) {
        if (engine::Transform* panel = FindDescendant(transform(), "Rate Us Panel"))
            reviewPanel = panel->gameObject();
    }
    engine::Transform* middle = reviewPanel ? FindDescendant(reviewPanel->transform(), "Middle BG") : nullptr;
    if (middle && !starsHolder) starsHolder = FindDescendant(middle, "Stars");
    if (middle && !rateUsButton) {
        if (engine::Transform* rate = FindDescendant(middle, "Rate us"))
            rateUsButton = rate->GetComponent<engine::Button>();
    }
    starButtons.clear();
    starFills.clear();
    if (!starsHolder) {
        engine::Log::Error("Rate Us Panel could not find its Stars holder.", this);
        return;
    }
    std::vector<engine::Button*> found;
    for (int i = 0; i < starsHolder->childCount(); ++i) {
        if (auto* button = starsHolder->GetChild(i)->GetComponent<engine::Button>()) found.push_back(button);
    }
    // The children need not be in order, as the number in the name decides. Equal numbers keep
    // their child order, and names without a digit go last because they count as INT_MAX.
    std::stable_sort(found.begin(), found.end(), [](engine::Button* a, engine::Button* b) {
        return ExtractStarNumber(a->gameObject()->name()) < ExtractStarNumber(b->gameObject()->name());
    });
    for (engine::Button* button : found) {
        starButtons.emplace_back(button);
        // A star without a Fill child still gets an empty entry, so that a star and its fill share
        // one index.
        starFills.emplace_back(button->transform()->Find("Fill"));
    }
}

void ReviewManagerScript::BindButtons() {
    starListeners.clear();
    for (size_t i = 0; i < starButtons.size(); ++i) {
        engine::Ref<ReviewManagerScript> self(this);
        // The rating is copied into the handler as index + 1, so the third star gives 3. The
        // handler checks its Ref first, so a click after this object is gone does nothing.
        starListeners.push_back(starButtons[i]->onClick.AddListener([self, rating = static_cast<int>(i) + 1] {
            if (self) self->SelectRating(rating);
        }));
    }
    if (rateUsButton) rateUsButton->onClick.AddListener(this, &ReviewManagerScript::SubmitRating);
}

int ReviewManagerScript::ExtractStarNumber(std::string_view objectName) {
    for (auto it = objectName.rbegin(); it != objectName.rend(); ++it) {
        if (*it >= '0' && *it <= '9') return *it - '0';
    }
    return INT_MAX;
}

// Searches depth-first, ignoring case, and tests the parent itself before its children. The first
// match in that order wins, however deep it lies.
engine::Transform* ReviewManagerScript::FindDescendant(engine::Transform* parent,
                                                       std::string_view objectName) {
    if (!parent) return nullptr;
    if (engine::Names::EqualsIgnoreCase(parent->gameObject()->name(), objectName)) return parent;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (engine::Transform* found = FindDescendant(parent->GetChild(i), objectName)) return found;
    }
    return nullptr;
}

// ---- the prompt

void ReviewManagerScript::NotifyGameFinished() {
    if (Prefs::GetInt(ReviewCompletedKey, 0) == 1) {
        SetPanelVisible(false, false);
        return;
    }
    // The count is saved even if no prompt is due. With no due number stored, the default of 1
    // makes the first finished match prompt. Showing the panel doesn't move the due number, so a
    // prompt left unanswered comes back after the next match.
    const int count = SaturatingAdd(Prefs::GetInt(GamesFinishedKey, 0), 1);
    Prefs::SetInt(GamesFinishedKey, count);
    const int due = Prefs::GetInt(NextPromptGameKey, 1);
    Prefs::Save();
    if (count < due) return;
    ResetPanelVisuals();
    SetPanelVisible(true, true);
}

void ReviewManagerScript::ResetPanelVisuals() {
    selectedRating = 0;
    if (starSequence) starSequence->Kill();
    starSequence.reset();
    for (const engine::Ref<engine::Transform>& fill : starFills) {
        if (!fill) continue;
        Tween::Kill(fill);
        fill->SetLocalScale(engine::Vector3::zero());
    }
    if (rateUsButton) {
        Tween::Kill(rateUsButton->transform());
        rateUsButton->gameObject()->SetActive(false);
        rateUsButton->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void ReviewManagerScript::SetPanelVisible(bool visible, bool animate) {
    if (!reviewPanel) return;
    engine::Transform* panel = reviewPanel->transform();
    // A closing animation still running would otherwise deactivate a panel that has just been
    // reopened.
    Tween::Kill(panel);
    if (visible) {
        reviewPanel->SetActive(true);
        panel->SetLocalScale(animate ? engine::Vector3::zero() : engine::Vector3::one());
        if (animate) {
            Tween::LocalScale(panel, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack).SetUpdate(true);
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
        }
        return;
    }
    if (animate && reviewPanel->activeSelf()) {
        engine::Ref<engine::GameObject> target = reviewPanel;
        Tween::LocalScale(panel, 0.0f, 0.22f)
            ->SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([target] {
                if (target) target->SetActive(false);
            });
        return;
    }
    reviewPanel->SetActive(false);
}

void ReviewManagerScript::SelectRating(int rating) {
    if (requestInProgress) return;
    // With no stars the upper bound is still 1, as std::clamp needs a low bound that is not above
    // the high one. With five stars a rating of 7 becomes 5.
    selectedRating = std::clamp(rating, 1, std::max(1, static_cast<int>(starButtons.size())));
    if (starSequence) starSequence->Kill();
    starSequence = engine::Sequence::Create();
    starSequence->SetUpdate(true);
    for (size_t i = 0; i < starFills.size(); ++i) {
        const engine::Ref<engine::Transform>& fill = starFills[i];
        if (!fill) continue;
        // Every fill present goes back to zero first, so a lower second choice empties the extra
        // stars. For a rating of 4 the fills start at 0, 0.07, 0.14 and 0.21 s, and the last is
        // full at 0.45 s.
        Tween::Kill(fill);
        fill->SetLocalScale(engine::Vector3::zero());
        if (static_cast<int>(i) < selectedRating) {
            starSequence->Insert(static_cast<float>(i) * 0.07f,
                                 Tween::LocalScale(fill, 1.0f, 0.24f)->SetEase(engine::Ease::OutBack));
        }
    }
    if (rateUsButton) {
        rateUsButton->gameObject()->SetActive(true);
        Tween::Kill(rateUsButton->transform());
        rateUsButton->transform()->SetLocalScale(engine::Vector3::zero());
        Tween::LocalScale(rateUsButton->transform(), 1.0f, 0.28f)
            ->SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
}

void ReviewManagerScript::SubmitRating() {
    if (selectedRating == 0 || requestInProgress) return;
    if (selectedRating <= 3) {
        ScheduleNextPrompt();
        SetPanelVisible(false, true);
        return;
    }
    // Completion is saved before the request starts, so a failed review doesn't bring the prompt
    // back.
    Prefs::SetInt(ReviewCompletedKey, 1);
    Prefs::Save();
    SetPanelVisible(false, true);
    StartRoutine(RequestGooglePlayReview());
}

void ReviewManagerScript::ScheduleNextPrompt() {
    // The gap counts from the matches finished so far, not from the old due number. After 4
    // matches a gap of 1 gives 5, and the default range of 3 to 5 gives 7 to 9. A minimum below 1
    // becomes 1, and a maximum below the minimum is raised to it.
    const int base = Prefs::GetInt(GamesFinishedKey, 0);
    int gap = 1;
    if (!showEveryGameAfterLowRating) {
        const int low = std::max(minimumGamesBeforeRetry, 1);
        const int high = std::max(maximumGamesBeforeRetry, low);
        gap = engine::Random::RangeInclusive(low, high);
    }
    Prefs::SetInt(NextPromptGameKey, SaturatingAdd(base, gap));
    Prefs::Save();
}

engine::Routine ReviewManagerScript::RequestGooglePlayReview() {
    requestInProgress = true;
    engine::ReviewService& store = engine::ReviewService::Current();
    std::shared_ptr<engine::ReviewOperation> request = store.RequestReviewFlow();
    co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    if (request->error != engine::ReviewErrorCode::NoError) {
        engine::Log::Warning(fmt::format("Google Play review request failed: {0}",
                                         engine::ReviewErrorCodeName(request->error)),
                             this);
    } else {
        const engine::ReviewInfo info = request->info;
        co_await engine::RealSeconds(0.1);
        std::shared_ptr<engine::ReviewOperation> launch =
            engine::ReviewService::Current().LaunchReviewFlow(info);
        co_await std::static_pointer_cast<engine::AsyncOperation>(launch);
        if (launch->error != engine::ReviewErrorCode::NoError) {
            engine::Log::Warning(fmt::format("Google Play review launch failed: {0}",
                                             engine::ReviewErrorCodeName(launch->error)),
                                 this);
        }
    }
    // A failed request or launch is only logged and still reaches this line, so ratings are
    // accepted again.
    requestInProgress = false;
}
