#pragma once
// Asks the store for its review sheet each time the component is enabled:
// one request per enabling, then, if the request brings the review
// information, one launch with it. Whether the sheet shows is the store's
// decision; the game learns only the errors, which it logs.

#include "platform/Reflect.h"

namespace busrun {

enum class ReviewError;
struct ReviewInfo;

class InAppReview : public Behaviour<InAppReview> {
public:
    static constexpr const char* kClassName = "InAppReview";

    // True while a request (and its launch) is on its way.
    bool IsTryingToAskForReview = false;

    void onEnable() override;
    unsigned framePhases() const override { return 0; }

    static void describe(Describe<InAppReview>& d);

private:
    void requestFlowOperation();
    void requestAnswered(ReviewError error, const ReviewInfo* info);
    void launchAnswered(ReviewError error);
};

}  // namespace busrun
