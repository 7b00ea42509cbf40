/*
 * Drives the review flow by hand, with no clock but the amounts passed to update(), so each answer
 * can be pinned to the step that delivers it. A request hands out a ReviewInfo, a launch spends it
 * and raises the sheet, and submitting the sheet queues the launch's answer for the next update().
 * Settings list the request latency, the launch latency, then the forced errors for request and
 * launch. The last test reads those settings from JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/ReviewService.h"

namespace busrun {
namespace {

// A request and its launch answer only from update(), after their latency;
// the launch's sheet ends it when the player closes it, and the rating stays
// with the store.
TEST(ReviewService, StepsAnswerAfterTheirLatencyAndTheSheetEndsTheLaunch) {
    ReviewService store({0.5, 0.25, ReviewError::None, ReviewError::None});
    std::optional<ReviewInfo> info;
    int requestAnswers = 0;
    store.requestReviewFlow([&](ReviewError error, std::optional<ReviewInfo> i) {
        EXPECT_EQ(error, ReviewError::None);
        info = i;
        ++requestAnswers;
    });
    EXPECT_EQ(requestAnswers, 0);
    // 0.4 s is short of the 0.5 s latency; the next 0.1 s completes it, so latency adds up over
    // updates.
    store.update(0.4);
    EXPECT_EQ(requestAnswers, 0);
    store.update(0.1);
    ASSERT_EQ(requestAnswers, 1);
    ASSERT_TRUE(info);

    std::optional<ReviewError> launched;
    store.launchReviewFlow(*info, [&](ReviewError error) { launched = error; });
    store.update(0.25);
    EXPECT_TRUE(store.sheetUp());
    EXPECT_FALSE(launched);
    store.submitSheet();  // no stars chosen: nothing is sent
    EXPECT_TRUE(store.sheetUp());
    store.chooseStars(9);
    // Nine stars are held to the maximum instead of being refused.
    EXPECT_EQ(store.sheetStars(), ReviewService::kMaxStars);
    store.chooseStars(3);
    store.submitSheet();
    EXPECT_FALSE(store.sheetUp());
    EXPECT_FALSE(launched);
    // No time needs to pass here: the call itself delivers the answer left by the closed sheet.
    store.update(0);
    EXPECT_EQ(launched, ReviewError::None);
    EXPECT_EQ(store.ratings(), std::vector<int>{3});

    // The information was used up by its launch.
    std::optional<ReviewError> again;
    store.launchReviewFlow(*info, [&](ReviewError error) { again = error; });
    store.update(0.25);
    EXPECT_EQ(again, ReviewError::InvalidRequest);
    EXPECT_FALSE(store.sheetUp());
    EXPECT_EQ(store.requestCount(), 1u);
    // The refused launch is counted as well, while the single request stays at one.
    EXPECT_EQ(store.launchCount(), 2u);
}

TEST(ReviewService, ForcedErrorsAnswerEveryRequestOrLaunch) {
    ReviewService store({0, 0, ReviewError::ServiceUnavailable, ReviewError::None});
    std::optional<ReviewError> requested;
    store.requestReviewFlow([&](ReviewError error, std::optional<ReviewInfo> info) {
        requested = error;
        EXPECT_FALSE(info);
    });
    store.update(0);
    EXPECT_EQ(requested, ReviewError::ServiceUnavailable);

    store.settings() = {0, 0, ReviewError::None, ReviewError::InternalError};
    std::optional<ReviewError> launched;
    store.requestReviewFlow([&](ReviewError, std::optional<ReviewInfo> info) {
        ASSERT_TRUE(info);
        store.launchReviewFlow(*info, [&](ReviewError error) { launched = error; });
    });
    store.update(0);
    EXPECT_FALSE(launched);
    // The launch was made inside the request's callback, so even at zero latency it waits for
    // another update() and is not answered in the one still running.
    store.update(0);
    EXPECT_EQ(launched, ReviewError::InternalError);
    EXPECT_FALSE(store.sheetUp());
}

TEST(ReviewSettings, ReadFromTheirSectionWithTheRejectedKeysNamed) {
    std::string error;
    const ReviewSettings good = ReviewSettings::fromJson(
        nlohmann::json::parse(R"({"requestLatencySeconds": 2, "failLaunch": "NetworkError"})"), error);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(good.requestLatencySeconds, 2);
    EXPECT_EQ(good.failLaunch, ReviewError::NetworkError);
    EXPECT_EQ(good.failRequest, ReviewError::None);

    const ReviewSettings bad = ReviewSettings::fromJson(
        nlohmann::json::parse(R"({"launchLatencySeconds": -1, "failRequest": "Broken", "bogus": 1})"), error);
    EXPECT_NE(error.find("launchLatencySeconds: expected a number of seconds"), std::string::npos);
    EXPECT_NE(error.find("failRequest: expected an error name"), std::string::npos);
    EXPECT_NE(error.find("bogus: unknown key"), std::string::npos);
    // A rejected value leaves its field at the default, and one pass reports all three faults.
    EXPECT_DOUBLE_EQ(bad.launchLatencySeconds, ReviewSettings::kDefaultLatencySeconds);
    EXPECT_EQ(bad.failRequest, ReviewError::None);
}

}  // namespace
}  // namespace busrun
