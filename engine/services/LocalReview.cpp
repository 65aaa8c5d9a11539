/*
 * Simulates a two-step review flow in which a request hands out a token and a launch must present
 * one. Both steps go through Answer, which settles the result at the call but delivers it in a
 * posted task, so the caller can attach to the operation first.
 */
#include "engine/services/LocalReview.h"

#include <utility>

#include "engine/core/Trace.h"
#include "engine/services/ApplicationServices.h"

namespace engine {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::NetworkError:
            return "NetworkError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "InternalError";
}

ReviewService& ReviewService::Current() {
    return Engine::Current().Module<LocalReview>();
}

LocalReview::LocalReview(Engine&) {}

LocalReview& LocalReview::Current() {
    return Engine::Current().Module<LocalReview>();
}

std::shared_ptr<ReviewOperation> LocalReview::RequestReviewFlow() {
    ++requestCount;
    auto operation = Answer("request", failNextRequest);
    // Answer has only posted its task, so the token is in place before the operation completes. A
    // request that will fail gets one too.
    operation->info.token = nextToken++;
    return operation;
}

std::shared_ptr<ReviewOperation> LocalReview::LaunchReviewFlow(const ReviewInfo& info) {
    ++launchCount;
    if (info.token <= 0) {
        // A local optional stands in for failNextLaunch, so a launch with a bad token does not use
        // up the failure set for the next one.
        std::optional<ReviewErrorCode> invalid = ReviewErrorCode::InvalidRequest;
        return Answer("launch", invalid);
    }
    return Answer("launch", failNextLaunch);
}

std::shared_ptr<ReviewOperation> LocalReview::Answer(const char* step,
                                                     std::optional<ReviewErrorCode>& failure) {
    // The exchange clears the failure as it reads it, which makes it work once. A set failure wins
    // over the network check and is consumed even when offline.
    ReviewErrorCode code = std::exchange(failure, std::nullopt).value_or(ReviewErrorCode::NoError);
    if (code == ReviewErrorCode::NoError &&
        ApplicationServices::internetReachability() == NetworkReachability::NotReachable)
        code = ReviewErrorCode::NetworkError;
    auto operation = std::make_shared<ReviewOperation>();
    // The task keeps the step pointer, not a copy of the text, so callers must pass a string
    // literal.
    Engine::Current().Post([operation, code, step] {
        // The error is set before Complete() so that whoever is told of completion can read it.
        operation->error = code;
        if (Trace::On())
            Trace::Emit("review",
                        {{"step", step},
                         {"result", code == ReviewErrorCode::NoError ? "ok" : ReviewErrorCodeName(code)}});
        operation->Complete();
    });
    return operation;
}

}  // namespace engine
