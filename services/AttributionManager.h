#pragma once
// Starts the install-attribution service as the start-up scene starts: with
// the app token of the game's platform and the production environment, or,
// in a development build, the sandbox environment with verbose logging.

#include <string>

#include "platform/Reflect.h"
#include "platform/sdk/AttributionService.h"

namespace busrun {

class AttributionManager : public Behaviour<AttributionManager> {
public:
    static constexpr const char* kClassName = "AttributionManager";
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif

    // Scene data: the app tokens the attribution service issued for each
    // mobile platform. This game runs with the first one.
    std::string androidAppToken;
    std::string otherPlatformAppToken;

    void start() override;

    // The configuration the service starts with.
    static AttributionService::Config configuration(const std::string& appToken, bool developmentBuild);

    static void describe(Describe<AttributionManager>& d);
};

}  // namespace busrun
