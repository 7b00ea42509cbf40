#include "platform/sdk/AnalyticsService.h"

namespace busrun {

void AnalyticsService::logEvent(const std::string& name, const Parameters& parameters) {
    // An array keeps the parameters in the order they were given.
    nlohmann::json params = nlohmann::json::array();
    for (const auto& [key, value] : parameters) params.push_back({{"name", key}, {"value", value}});
    journal_.append({{"event", name}, {"parameters", std::move(params)}});
}

void AnalyticsService::logDesignEvent(const std::string& name) { journal_.append({{"design", name}}); }

}  // namespace busrun
