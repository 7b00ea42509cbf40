#include "scenes/AdServicesSetup.h"

#include "ads/AdsForwarder.h"
#include "ads/AppOpenAdManager.h"
#include "ads/NativeAdHolder.h"
#include "ads/NerovaManager.h"
#include "ads/TarvikAdsManager.h"
#include "ads/ZentivoAds.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "scenes/Assets.h"

namespace busrun::scenes {
namespace {

constexpr const char* kConfigFile = "ads_config.json";

std::string text(const nlohmann::json& doc, const std::string& key) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string())
        throw assets::ContentError(std::string(kConfigFile) + ": '" + key + "' must be a text");
    return it->get<std::string>();
}

const nlohmann::json& section(const nlohmann::json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_object())
        throw assets::ContentError(std::string(kConfigFile) + ": '" + key + "' must be an object");
    return *it;
}

// Made inactive, so that in a scene that already runs (the services of a
// run that starts in a level) nothing wakes before it is configured.
Object& inactive(Scene& scene, const char* name) {
    Object& object = scene.create(name);
    object.setActive(false);
    return object;
}

}  // namespace

std::vector<std::string> attributionTokens(const std::vector<std::string>& events) {
    const nlohmann::json config = assets::loadJson(kConfigFile);
    const nlohmann::json& tokens = section(config, "attributionTokens");
    std::vector<std::string> found;
    for (const std::string& event : events) found.push_back(text(tokens, event));
    return found;
}

void addAdServices(Scene& scene) {
    const nlohmann::json config = assets::loadJson(kConfigFile);

    // The second network's manager first: its banner request is the run's
    // first, made as it wakes.
    Object& nerova = inactive(scene, "NerovaManager");
    nerova.add<NerovaManager>();
    nerova.add<NativeAdHolder>();

    Object& forwarding = inactive(scene, "AdsForwarder");
    auto& forwarder = forwarding.add<AdsForwarder>();
    const nlohmann::json& links = section(config, "links");
    forwarder.rateUsLink = text(links, "rateUs");
    forwarder.moreAppsLink = text(links, "moreApps");

    Object& ads = inactive(scene, "TarvikAdsManager");
    // The facade first, so the manager finds it when it wakes.
    ads.add<ZentivoAds>();
    auto& manager = ads.add<TarvikAdsManager>();
    manager.AdsKey = text(config, "mediationAppKey");
    manager.adPlatformName = text(config, "adPlatformName");
    manager.rewardedVideoToken = text(section(config, "attributionTokens"), TarvikAdsManager::kRewardedTransactionId);

    Object& appOpen = inactive(scene, "AppOpenAdManager");
    auto& appOpenManager = appOpen.add<AppOpenAdManager>();
    appOpenManager.AppOpenID = text(config, "appOpenAdUnitId");
    appOpenManager.AppBackgroundID = text(config, "appBackgroundAdUnitId");

    for (Object* service : {&nerova, &forwarding, &ads, &appOpen}) service->setActive(true);
}

}  // namespace busrun::scenes
