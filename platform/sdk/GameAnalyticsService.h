#pragma once
// Our stand-in for the game-analytics service. The game initialises it once
// as it starts; on a platform that asks the player before apps may track
// them, the game first asks for that authorization through the service. The
// desktop has no such prompt: it answers "not determined" when asked.

#include <functional>

#include "platform/sdk/MainThreadQueue.h"

namespace busrun {

class Log;

class GameAnalyticsService {
public:
    enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

    GameAnalyticsService(MainThreadQueue& queue, Log* log) : queue_(queue), log_(log) {}

    // Whether this platform asks the player for tracking authorization.
    bool asksTrackingAuthorization = false;
    // What the prompt answers, where there is one.
    TrackingAuthorization trackingAnswer = TrackingAuthorization::NotDetermined;

    // The answer arrives on the main thread at the next service update.
    void requestTrackingAuthorization(std::function<void(TrackingAuthorization)> done);
    void initialize();
    bool initialized() const { return initialized_; }

private:
    MainThreadQueue& queue_;
    Log* log_;
    bool initialized_ = false;
};

}  // namespace busrun
