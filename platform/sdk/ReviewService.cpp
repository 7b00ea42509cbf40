/*
 * Plays the store's review flow on a clock that moves only in update(). Requests, launches and
 * closing sheets queue their answers through after(), and update() runs those that are due. A
 * successful request hands out an id, a launch spends it, and the sheet then holds the launch's
 * callback until the player submits or dismisses it. Ratings are recorded here, but the callback
 * gets None either way.
 */
#include "platform/sdk/ReviewService.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/sdk/SettingReaders.h"

namespace busrun {
namespace {

struct ErrorName {
    ReviewError error;
    const char* name;
};

// Both name and errorNamed search this table, so a new ReviewError needs a row here; the text in
// readError lists the names separately.
constexpr std::array<ErrorName, 5> kErrorNames = {{
    {ReviewError::None, "None"},
    {ReviewError::ServiceUnavailable, "ServiceUnavailable"},
    {ReviewError::NetworkError, "NetworkError"},
    {ReviewError::InvalidRequest, "InvalidRequest"},
    {ReviewError::InternalError, "InternalError"},
}};

// Returns an empty text on success. Names must match exactly, including case, and out is untouched
// on a rejection.
std::string readError(const nlohmann::json& value, ReviewError& out) {
    if (value.is_string())
        if (const std::optional<ReviewError> e = ReviewService::errorNamed(value.get<std::string>())) {
            out = *e;
            return {};
        }
    return sdk::rejected(value, "an error name (None, ServiceUnavailable, NetworkError, InvalidRequest, InternalError)");
}

}  // namespace

ReviewSettings ReviewSettings::fromJson(const nlohmann::json& section, std::string& error) {
    ReviewSettings s;
    if (!section.is_object()) {
        error = sdk::rejected(section, "an object");
        return s;
    }
    for (const auto& [key, value] : section.items()) {
        std::string problem;
        if (key == "requestLatencySeconds") problem = sdk::readSeconds(value, s.requestLatencySeconds);
        else if (key == "launchLatencySeconds") problem = sdk::readSeconds(value, s.launchLatencySeconds);
        else if (key == "failRequest") problem = readError(value, s.failRequest);
        else if (key == "failLaunch") problem = readError(value, s.failLaunch);
        else problem = "unknown key";
        if (problem.empty()) continue;
        if (!error.empty()) error += "; ";
        // Problems are joined, as in "color: unknown key; size: unknown key", and one bad key
        // doesn't stop the others from being read.
        error += key + ": " + problem;
    }
    return s;
}

const char* ReviewService::name(ReviewError error) {
    for (const ErrorName& e : kErrorNames)
        if (e.error == error) return e.name;
    return "InternalError";
}

std::optional<ReviewError> ReviewService::errorNamed(const std::string& name) {
    for (const ErrorName& e : kErrorNames)
        if (name == e.name) return e.error;
    return std::nullopt;
}

// Even a delay of 0 waits for an update() call.
void ReviewService::after(double seconds, std::function<void()> answer) {
    pending_.push_back({clock_ + seconds, std::move(answer)});
}

void ReviewService::requestReviewFlow(RequestDone done) {
    ++requests_;
    // Copied now, so a change of settings before the answer doesn't affect this request.
    const ReviewError failure = settings_.failRequest;
    after(settings_.requestLatencySeconds, [this, failure, done = std::move(done)] {
        if (failure != ReviewError::None) return done(failure, std::nullopt);
        // Ids start at 1, so a default ReviewInfo, with id 0, is never known to a launch.
        const ReviewInfo info{nextInfo_++};
        unusedInfo_.push_back(info.id);
        done(ReviewError::None, info);
    });
}

void ReviewService::launchReviewFlow(const ReviewInfo& info, LaunchDone done) {
    ++launches_;
    const auto unused = std::find(unusedInfo_.begin(), unusedInfo_.end(), info.id);
    const bool known = unused != unusedInfo_.end();
    // The id is spent at the call, even if the launch then fails; a second launch with it answers
    // InvalidRequest.
    if (known) unusedInfo_.erase(unused);
    const ReviewError failure = known ? settings_.failLaunch : ReviewError::InvalidRequest;
    after(settings_.launchLatencySeconds, [this, failure, done = std::move(done)] {
        if (failure != ReviewError::None) return done(failure);
        // One sheet at a time: the store does not show a second one.
        if (sheet_) return done(ReviewError::None);
        // No answer yet: done is kept with the sheet and called after it closes.
        sheet_ = Sheet{0, done};
    });
}

void ReviewService::update(double realSeconds) {
    clock_ += realSeconds;
    // Answers due now; what they start waits for a later update.
    std::vector<Pending> due;
    // Due answers keep the order they were asked in, not that of their due times: after delays of
    // 0.3 and then 0.1, one update(0.5) runs the 0.3 answer first.
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(), [this](const Pending& p) { return p.dueAt <= clock_; });
    // Moved out before any runs, because an answer may call after() and grow pending_.
    std::move(pending_.begin(), firstLater, std::back_inserter(due));
    pending_.erase(pending_.begin(), firstLater);
    for (Pending& p : due) p.answer();
}

void ReviewService::chooseStars(int stars) {
    // 9 becomes 5 and -1 becomes 0, which clears the choice, so submitSheet then does nothing.
    if (sheet_) sheet_->stars = std::clamp(stars, 0, kMaxStars);
}

void ReviewService::submitSheet() {
    if (!sheet_ || sheet_->stars == 0) return;
    ratings_.push_back(sheet_->stars);
    closeSheet();
}

void ReviewService::dismissSheet() {
    if (sheet_) closeSheet();
}

void ReviewService::closeSheet() {
    // Needs a sheet, which both callers check. The callback is moved out before reset destroys it;
    // sheetUp() is false at once, ahead of the answer.
    LaunchDone done = std::move(sheet_->done);
    sheet_.reset();
    // The launch ends with the sheet, answered in the next update.
    after(0, [done = std::move(done)] {
        if (done) done(ReviewError::None);
    });
}

}  // namespace busrun
