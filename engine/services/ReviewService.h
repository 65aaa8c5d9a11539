#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

// How a step of the store's review flow ended.
enum class ReviewErrorCode {
    NoError,
    NetworkError,
    PlayStoreNotFound,
    InvalidRequest,
    InternalError,
};
const char* ReviewErrorCodeName(ReviewErrorCode code);

// What a successful request hands to the launch.
struct ReviewInfo {
    int64_t token = 0;
};

// One step of the review flow: done when it has ended, with its error code (and, for a request
// that succeeded, the review information).
class ReviewOperation : public AsyncOperation {
public:
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;
};

// The store's in-app review: request the review information, then launch the review with it.
// Each step ends through the main-thread queue, never inside the call that started it.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    static ReviewService& Current();

    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine
