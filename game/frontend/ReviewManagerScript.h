#pragma once

#include <climits>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"

// The rate-us prompt on the match's final screen: it counts finished matches and, when a prompt
// is due, pops up star buttons and "Rate us". One to three stars put the next prompt off; four or
// five close it for good and start the store's review flow.
class ReviewManagerScript final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(ReviewManagerScript, 0)

    static constexpr const char* GamesFinishedKey = "Review.GamesFinished";
    static constexpr const char* NextPromptGameKey = "Review.NextPromptGame";
    static constexpr const char* ReviewCompletedKey = "Review.Completed";

    // Called by the match once per finished match, after it shows the final screen.
    void NotifyGameFinished();
    // The k-th star in star order (1-based).
    void SelectRating(int rating);
    void SubmitRating();

    // The last decimal digit of a name ("Star 10" is 0); INT_MAX for none.
    static int ExtractStarNumber(std::string_view objectName);
    int SelectedRating() const { return selectedRating; }
    bool RequestInProgress() const { return requestInProgress; }
    const std::vector<engine::Ref<engine::Button>>& StarButtons() const { return starButtons; }

    // Set with the scene; looked up below this object when not set.
    engine::Ref<engine::GameObject> reviewPanel;
    engine::Ref<engine::Transform> starsHolder;
    engine::Ref<engine::Button> rateUsButton;
    bool showEveryGameAfterLowRating = true;
    int minimumGamesBeforeRetry = 3;  // at least 1
    int maximumGamesBeforeRetry = 5;  // at least 1

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveHierarchy();
    void BindButtons();
    void ResetPanelVisuals();
    void SetPanelVisible(bool visible, bool animate);
    void ScheduleNextPrompt();
    engine::Routine RequestGooglePlayReview();
    static engine::Transform* FindDescendant(engine::Transform* parent, std::string_view objectName);

    std::vector<engine::Ref<engine::Button>> starButtons;
    std::vector<engine::Ref<engine::Transform>> starFills;  // same index; entries may be empty
    std::vector<engine::ListenerHandle> starListeners;      // same index
    engine::ListenerHandle submitListener;
    int selectedRating = 0;
    bool requestInProgress = false;
    engine::SequenceHandle starSequence;
};
