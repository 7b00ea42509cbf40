#pragma once
// Brings the game-analytics service up as the start-up scene starts. Where
// the platform asks the player before apps may track them, it asks first
// and initialises the service whatever the answer; elsewhere it initialises
// the service at once.

#include "platform/Reflect.h"

namespace busrun {

class AnalyticsHandler : public Behaviour<AnalyticsHandler> {
public:
    static constexpr const char* kClassName = "AnalyticsHandler";

    void start() override;

    static void describe(Describe<AnalyticsHandler>& d);
};

}  // namespace busrun
