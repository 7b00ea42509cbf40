#include "platform/sdk/AttributionService.h"

#include "platform/Log.h"

namespace busrun {

bool AttributionService::trackEvent(const std::string& token, const std::string& transactionId) {
    if (token.size() != kTokenLength) {
        if (log_) log_->line("Attribution event \"" + transactionId + "\" dropped: its token is not 6 characters.");
        return false;
    }
    journal_.append({{"token", token}, {"transactionId", transactionId}});
    return true;
}

}  // namespace busrun
