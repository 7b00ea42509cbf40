/*
 * Builds the service's settings from the build type and a token, then starts the service with them
 * in one call. The builder is static and takes both as arguments, so it gives its result without a
 * scene or a runtime.
 */
#include "services/AttributionManager.h"

#include "platform/Runtime.h"
#include "platform/sdk/SdkServices.h"

namespace busrun {

AttributionService::Config AttributionManager::configuration(const std::string& appToken, bool developmentBuild) {
    AttributionService::Config config;
    config.appToken = appToken;
    config.environment = developmentBuild ? AttributionService::Environment::Sandbox : AttributionService::Environment::Production;
    // Otherwise the level stays at the default of Config.
    if (developmentBuild) config.logLevel = AttributionService::LogLevel::Verbose;
    return config;
}

void AttributionManager::start() { runtime().sdk().attribution.start(configuration(androidAppToken, kDevelopmentBuild)); }

void AttributionManager::describe(Describe<AttributionManager>& d) {
    d.field("androidAppToken", &AttributionManager::androidAppToken)
        .field("otherPlatformAppToken", &AttributionManager::otherPlatformAppToken);
}

}  // namespace busrun

BUSRUN_REGISTER_CLASS(AttributionManager)
