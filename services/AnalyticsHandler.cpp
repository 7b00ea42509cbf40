#include "services/AnalyticsHandler.h"

#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

void AnalyticsHandler::start() {
    GameAnalyticsService& service = runtime().sdk().gameAnalytics;
    if (!service.asksTrackingAuthorization) {
        service.initialize();
        return;
    }
    // The service belongs to the run, not to this component: it is there
    // whenever the answer comes.
    service.requestTrackingAuthorization(
        [&service](GameAnalyticsService::TrackingAuthorization) { service.initialize(); });
}

void AnalyticsHandler::describe(Describe<AnalyticsHandler>&) {}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AnalyticsHandler)
