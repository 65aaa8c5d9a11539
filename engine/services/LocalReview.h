#pragma once

#include <optional>

#include "engine/core/Engine.h"
#include "engine/services/ReviewService.h"

namespace engine {

// The review flow on this desktop: nothing is shown; each step succeeds on the next frame, fails
// with a network error while the internet is unreachable, or fails with the code a test set for
// it. Every step ends with a "review" trace event.
class LocalReview final : public ReviewService, public EngineModule {
public:
    explicit LocalReview(Engine& engine);
    static LocalReview& Current();

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

    // Set by tests: the next request or launch fails with this code (once).
    std::optional<ReviewErrorCode> failNextRequest;
    std::optional<ReviewErrorCode> failNextLaunch;
    int requests() const { return requestCount; }
    int launches() const { return launchCount; }

private:
    std::shared_ptr<ReviewOperation> Answer(const char* step, std::optional<ReviewErrorCode>& failure);

    int requestCount = 0;
    int launchCount = 0;
    int64_t nextToken = 1;
};

}  // namespace engine
