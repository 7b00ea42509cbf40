/*
 * Runs the review as a chain of callbacks: request, answer, launch, answer. IsTryingToAskForReview
 * goes up at the start, and each way out of the chain has to take it down again. Each callback
 * holds a Ref and does nothing if the component has gone by then.
 */
#include "promo/InAppReview.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

void InAppReview::onEnable() { requestFlowOperation(); }

void InAppReview::requestFlowOperation() {
    IsTryingToAskForReview = true;
    runtime().log().line("requestFlowOperationRoutine");
    Ref<InAppReview> self(this);
    runtime().sdk().review.requestReviewFlow([self](ReviewError error, std::optional<ReviewInfo> info) {
        if (InAppReview* me = self.get()) me->requestAnswered(error, info ? &*info : nullptr);
    });
}

void InAppReview::requestAnswered(ReviewError error, const ReviewInfo* info) {
    // An answer without an error but also without information ends the chain here too, as there is
    // nothing to launch with.
    if (error != ReviewError::None || !info) {
        runtime().log().line(std::string("review info error: ") + ReviewService::name(error));
        IsTryingToAskForReview = false;
        return;
    }
    runtime().log().line("launchFlowOperationRoutine");
    Ref<InAppReview> self(this);
    // The information is the launch's own from here on.
    runtime().sdk().review.launchReviewFlow(*info, [self](ReviewError launchError) {
        if (InAppReview* me = self.get()) me->launchAnswered(launchError);
    });
}

void InAppReview::launchAnswered(ReviewError error) {
    if (error != ReviewError::None) {
        runtime().log().line(std::string("review launch error: ") + ReviewService::name(error));
        // This early return skips the posted step below, so the flag is cleared at once.
        IsTryingToAskForReview = false;
        return;
    }
    // One more frame before the request counts as over.
    Ref<InAppReview> self(this);
    // Posting leaves the flag true until the continuation runs, after this callback has returned.
    runtime().sdk().continuations.post([self] {
        if (InAppReview* me = self.get()) me->IsTryingToAskForReview = false;
    });
}

void InAppReview::describe(Describe<InAppReview>& d) {
    d.field("IsTryingToAskForReview", &InAppReview::IsTryingToAskForReview);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(InAppReview)
