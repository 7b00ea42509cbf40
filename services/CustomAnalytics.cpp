/*
 * Sends one event by name and logs the name as sent; a standard exception becomes a log line and
 * does not reach the caller.
 */
#include "services/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

void CustomAnalytics::logDesignEvent(Runtime& runtime, const std::string& eventName) {
    if (!canSend_) return;
    try {
        std::string name = eventName;
        // "level 3 won" is sent as "level_3_won".
        std::replace(name.begin(), name.end(), ' ', '_');
        runtime.sdk().analytics.logDesignEvent(name);
        runtime.log().line("Analytics: " + name);
    } catch (const std::exception& error) {
        runtime.log().line(std::string("Analytics: Error in Analytics: ") + error.what());
    }
}

}  // namespace busrun
