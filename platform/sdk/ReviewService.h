#pragma once
// The store's in-app review interface, as our local stand-in. A review goes
// in two steps: a request that answers with the information a launch needs,
// and a launch that puts the store's review sheet in front of the player.
// Both answer after their latency, from update(), never inside the call.
//
// The sheet is the store's own: the player may give it a rating of one to
// five stars or dismiss it, and the launch ends when the sheet goes. What
// the player did stays with the store; the caller learns only whether the
// step failed, and why. Failures are forced through the settings (or by a
// test): a request or a launch then answers with that error.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace busrun {

enum class ReviewError { None, ServiceUnavailable, NetworkError, InvalidRequest, InternalError };

// How the review interface behaves.
//
// Keys of its JSON section:
//   requestLatencySeconds  seconds from a request to its answer
//   launchLatencySeconds   seconds from a launch to the sheet (or its error)
//   failRequest            an error name (see ReviewService::name): every
//                          request fails with it; "None" or absent: none fails
//   failLaunch             the same for every launch
struct ReviewSettings {
    static constexpr double kDefaultLatencySeconds = 0.3;

    double requestLatencySeconds = kDefaultLatencySeconds;
    double launchLatencySeconds = kDefaultLatencySeconds;
    ReviewError failRequest = ReviewError::None;
    ReviewError failLaunch = ReviewError::None;

    // The settings of a JSON object; error names what was rejected (those
    // members keep their defaults).
    static ReviewSettings fromJson(const nlohmann::json& section, std::string& error);
};

// What a request hands to the launch; good for one launch.
struct ReviewInfo {
    std::uint64_t id = 0;
};

class ReviewService {
public:
    static constexpr int kMaxStars = 5;

    using RequestDone = std::function<void(ReviewError, std::optional<ReviewInfo>)>;
    using LaunchDone = std::function<void(ReviewError)>;

    explicit ReviewService(ReviewSettings settings = {}) : settings_(settings) {}

    ReviewSettings& settings() { return settings_; }
    const ReviewSettings& settings() const { return settings_; }

    void requestReviewFlow(RequestDone done);
    // A launch with information that is unknown or used already fails with
    // InvalidRequest.
    void launchReviewFlow(const ReviewInfo& info, LaunchDone done);

    void update(double realSeconds);

    // The sheet in front of the player.
    bool sheetUp() const { return sheet_.has_value(); }
    // The stars chosen on the sheet so far (0 for none).
    int sheetStars() const { return sheet_ ? sheet_->stars : 0; }
    void chooseStars(int stars);
    // Sends the chosen stars (none chosen: nothing happens) and closes the sheet.
    void submitSheet();
    void dismissSheet();

    std::size_t requestCount() const { return requests_; }
    std::size_t launchCount() const { return launches_; }
    // The ratings the store received.
    const std::vector<int>& ratings() const { return ratings_; }

    static const char* name(ReviewError error);
    static std::optional<ReviewError> errorNamed(const std::string& name);

private:
    struct Pending {
        double dueAt;
        std::function<void()> answer;
    };
    struct Sheet {
        int stars = 0;
        LaunchDone done;
    };
    void after(double seconds, std::function<void()> answer);
    void closeSheet();

    ReviewSettings settings_;
    double clock_ = 0;
    std::vector<Pending> pending_;
    std::optional<Sheet> sheet_;
    std::vector<std::uint64_t> unusedInfo_;
    std::uint64_t nextInfo_ = 1;
    std::size_t requests_ = 0;
    std::size_t launches_ = 0;
    std::vector<int> ratings_;
};

}  // namespace busrun
