/*
 * Answers the tracking question through the main-thread queue and marks the service initialised
 * once.
 */
#include "platform/sdk/GameAnalyticsService.h"

#include "platform/Log.h"

namespace busrun {

void GameAnalyticsService::requestTrackingAuthorization(std::function<void(TrackingAuthorization)> done) {
    // The answer is settled at the call, so changing trackingAnswer before the queue runs does not
    // alter it.
    const TrackingAuthorization answer = asksTrackingAuthorization ? trackingAnswer : TrackingAuthorization::NotDetermined;
    queue_.post([done = std::move(done), answer] { if (done) done(answer); });
}

void GameAnalyticsService::initialize() {
    if (initialized_) {
        if (log_) log_->line("game analytics: already initialised");
        return;
    }
    initialized_ = true;
    if (log_) log_->line("game analytics: initialised");
}

}  // namespace busrun
